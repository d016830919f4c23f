// The launcher program in a data directory of its own. A recorder program
// stands for the game (ORBITANE_GAME) and, copied as player.exe, for the
// introduction player; each start it sees leaves one line in the log, so the
// lines' order shows that each start was waited for.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/platform_png.h"
#include "tools/databuild/sample.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string LAUNCHER = std::string(ORBITANE_BIN_DIR) + "/launcher";
const std::string RECORDER = std::string(ORBITANE_BIN_DIR) + "/../tests/launcher_recorder";

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One recorder line split into its fields.
std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> f;
    std::istringstream in(line);
    for (std::string part; std::getline(in, part, '\t');) {
        const size_t eq = part.find('=');
        f[part.substr(0, eq)] = eq == std::string::npos ? "" : part.substr(eq + 1);
    }
    return f;
}

struct Result {
    int code = -1;
    std::string out, err;
    std::vector<std::map<std::string, std::string>> starts;  // the recorder's lines
};

class LauncherRun : public ::testing::Test {
   protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::current_path() / (std::string("launcher_run_") + info->name());
        fs::remove_all(root);
        data = root / "data";
        fs::create_directories(data);
        ASSERT_TRUE(fs::exists(LAUNCHER)) << LAUNCHER << " is not built";
        ASSERT_TRUE(fs::exists(RECORDER)) << RECORDER << " is not built";
        env["ORBITANE_GAME"] = RECORDER;
        env["RECORDER_LOG"] = (root / "log").string();
    }
    void TearDown() override {
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(root, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        if (!HasFailure()) fs::remove_all(root, ec);
    }

    void install_player(const fs::path& where) {
        fs::create_directories(where.parent_path());
        fs::copy_file(RECORDER, where, fs::copy_options::overwrite_existing);
    }
    void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    // Starts the launcher in the data directory with these arguments. Its
    // environment is the test's without the display, the extender variables
    // and the recorder's, then env on top.
    pid_t start(const std::vector<std::string>& args, long descriptor_limit = -1) {
        std::vector<std::string> envs;
        for (char** e = environ; *e; ++e) {
            const std::string s = *e;
            const std::string name = s.substr(0, s.find('='));
            if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "DOS4G" ||
                name == "DOS4GVM" || name.rfind("RECORDER_", 0) == 0 || name == "ORBITANE_GAME" ||
                name == "ORBITANE_VIDEO" || env.count(name))
                continue;
            envs.push_back(s);
        }
        if (!env.count("ORBITANE_VIDEO")) envs.push_back("ORBITANE_VIDEO=headless");
        for (const auto& [k, v] : env) envs.push_back(k + "=" + v);
        std::vector<char*> envp;
        for (auto& s : envs) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::vector<std::string> argv_s{LAUNCHER};
        argv_s.insert(argv_s.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& s : argv_s) argv.push_back(s.data());
        argv.push_back(nullptr);
        const std::string out = (root / "stdout").string(), err = (root / "stderr").string();
        const std::string dir = data.string();

        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(120);
            if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr))
                _exit(121);
            if (descriptor_limit >= 0) {
                rlimit r{rlim_t(descriptor_limit), rlim_t(descriptor_limit)};
                setrlimit(RLIMIT_NOFILE, &r);
            }
            execve(argv[0], argv.data(), envp.data());
            _exit(122);
        }
        return pid;
    }

    Result finish(pid_t pid) {
        Result r;
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        r.out = read_file(root / "stdout");
        r.err = read_file(root / "stderr");
        for (const std::string& line : lines_of(read_file(root / "log")))
            r.starts.push_back(fields(line));
        fs::remove(root / "log");
        for (const char* fault : {"AddressSanitizer", "runtime error:"})
            EXPECT_EQ(r.err.find(fault), std::string::npos) << r.err;
        return r;
    }

    Result run(const std::vector<std::string>& args, long descriptor_limit = -1) {
        return finish(start(args, descriptor_limit));
    }

    // Waits for the held recorder to have started.
    bool wait_for(const fs::path& path) {
        for (int i = 0; i < 3000; ++i) {
            if (fs::exists(path)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    fs::path root, data;
    std::map<std::string, std::string> env;
};

const char* const PLAYER_WORDS =
    "[/ihmiset.cfg][/h4][/m3072][anim/vxlogo.ani][anim/sbintro.ani][anim/credits.ani]";
const char* const VM_DEFAULT = "VirtualMemory:On,PhysMin:4M,VirtualSize:20M,SwapInc:8M:20M";

TEST_F(LauncherRun, PlayerFirstThenTheGameWithTheArgumentsUnchanged) {
    install_player(data / "player.exe");
    for (const char* a : {"anim/vxlogo.ani", "anim/sbintro.ani", "anim/credits.ani"})
        write(data / a, "");
    env["ORBITANE_VIDEO"] = "sdl";
    env["RECORDER_EXIT"] = "3";
    env["RECORDER_PAUSE_MS"] = "300";
    Result r = run({"/D2", "two words", ":16M", ":32M"});
    EXPECT_EQ(r.code, 3) << r.err;
    ASSERT_EQ(r.starts.size(), 2u);
    // The game started only once the paused player had ended.
    EXPECT_GE(std::stoll(r.starts[1]["began"]), std::stoll(r.starts[0]["ended"]));
    // The launcher ignores Ctrl+C and Ctrl+\ while it waits; its programs
    // get them.
    for (auto& start : r.starts) {
        EXPECT_EQ(start["sigint"], "default") << start["argv0"];
        EXPECT_EQ(start["sigquit"], "default") << start["argv0"];
    }
    EXPECT_EQ(r.starts[0]["argv0"], (data / "player.exe").string());
    EXPECT_EQ(r.starts[0]["args"], PLAYER_WORDS);
    EXPECT_EQ(r.starts[0]["DOS4G"], "-");
    EXPECT_EQ(r.starts[0]["DOS4GVM"], "-");
    EXPECT_EQ(r.starts[1]["argv0"], RECORDER);
    EXPECT_EQ(r.starts[1]["args"], "[/D2][two words][:16M][:32M]");
    EXPECT_EQ(r.starts[1]["DOS4G"], "StartupBanner:off");
    EXPECT_EQ(r.starts[1]["DOS4GVM"], "VirtualMemory:On,PhysMin:4M,VirtualSize:20M,SwapInc:8M:16M");
}

TEST_F(LauncherRun, PlayerFromTheCdDriveWithTheAnimationsThere) {
    // Only the logo is here: it keeps its relative name; the player and the
    // other two come from the CD drive, mapped by its variable.
    install_player(root / "cd" / "PLAYER.EXE");
    write(data / "ANIM" / "VXLOGO.ANI", "");
    write(data / "orbitane.ini", "home=.\r\ncdrom=D:\\\r\n");
    env["ORBITANE_DRIVE_D"] = (root / "cd").string();
    env["ORBITANE_VIDEO"] = "sdl";
    Result r = run({});
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.starts.size(), 2u);
    EXPECT_EQ(r.starts[0]["argv0"], (root / "cd" / "PLAYER.EXE").string());
    EXPECT_EQ(r.starts[0]["args"],
              "[/ihmiset.cfg][/h4][/m3072][anim/vxlogo.ani][D:anim/sbintro.ani][D:anim/"
              "credits.ani]");
    EXPECT_EQ(r.starts[1]["args"], "");
    EXPECT_EQ(r.starts[1]["DOS4G"], "StartupBanner:off");
    EXPECT_EQ(r.starts[1]["DOS4GVM"], VM_DEFAULT);
}

// When the introduction is not played, or its player cannot be started, the
// game runs alone and DOS4G stays unset.
TEST_F(LauncherRun, NoBannerSettingWithoutAStartedPlayer) {
    struct Case {
        const char* what;
        const char* video;
        std::vector<std::string> args;
        const char* setup;   // nullptr: none; "25", "0", "1", "ro0": its bytes
        const char* player;  // "recorder", "plain" (not executable), "dos", nullptr: none
        bool played;
    } cases[] = {
        {"played", "sdl", {}, nullptr, "recorder", true},
        {"/n", "sdl", {"/n"}, nullptr, "recorder", false},
        {"-Nx", "sdl", {"/D2", "-Nx"}, nullptr, "recorder", false},
        {"headless", "headless", {}, nullptr, "recorder", false},
        {"no display", nullptr, {}, nullptr, "recorder", false},
        {"setup 25 bytes", "sdl", {}, "25", "recorder", true},
        {"setup word 0", "sdl", {}, "0", "recorder", false},
        {"setup word 1", "sdl", {}, "1", "recorder", true},
        {"read-only setup word 0", "sdl", {}, "ro0", "recorder", false},
        {"player not executable", "sdl", {}, nullptr, "plain", false},
        {"DOS player", "sdl", {}, nullptr, "dos", false},
        {"no player", "sdl", {}, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        fs::create_directories(data);
        if (c.video)
            env["ORBITANE_VIDEO"] = c.video;
        else
            env["ORBITANE_VIDEO"] = "";
        if (c.setup) {
            const std::string which = c.setup;
            std::string bytes(which == "25" ? 25 : 66, '\0');
            if (which == "1") bytes[24] = 1;
            write(data / "SETUP.CFG", bytes);
            if (which == "ro0") fs::permissions(data / "SETUP.CFG", fs::perms::owner_read);
        }
        if (c.player) {
            const std::string kind = c.player;
            if (kind == "recorder") {
                install_player(data / "player.exe");
            } else {
                write(data / "player.exe",
                      kind == "dos" ? std::string("MZ\x90\0\x03\0\0\0", 8) : "not a program\n");
                if (kind == "dos") fs::permissions(data / "player.exe", fs::perms::owner_all);
            }
        }
        Result r = run(c.args);
        EXPECT_EQ(r.code, 0) << r.err;
        ASSERT_EQ(r.starts.size(), c.played ? 2u : 1u);
        EXPECT_EQ(r.starts.back()["argv0"], RECORDER);
        EXPECT_EQ(r.starts.back()["DOS4G"], c.played ? "StartupBanner:off" : "-");
        EXPECT_EQ(r.starts.back()["DOS4GVM"], VM_DEFAULT);
        if (c.played) {
            // No animations here: all three from the CD drive.
            EXPECT_EQ(r.starts[0]["args"],
                      "[/ihmiset.cfg][/h4][/m3072][D:anim/vxlogo.ani][D:anim/sbintro.ani][D:anim/"
                      "credits.ani]");
        }
        fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
        std::error_code ec;
        fs::permissions(data / "SETUP.CFG", fs::perms::owner_all, fs::perm_options::add, ec);
    }
}

TEST_F(LauncherRun, SwapFilesBeforeAndAfterTheGame) {
    for (const char* name : {"a.swp", "B.SWP", ".c.swp", "d.swp", "keep.txt"})
        write(data / name, "x");
    fs::permissions(data / "d.swp", fs::perms::owner_read);
    fs::create_directories(data / "e.swp");
    env["RECORDER_HOLD"] = (root / "go").string();
    const pid_t pid = start({});
    ASSERT_TRUE(wait_for(root / "go.up"));
    write(data / "late.swp", "x");  // made while the game runs
    write(root / "go", "");
    Result r = finish(pid);
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.starts.size(), 1u);
    // The recorder lists the directory when it ends, after late.swp was made.
    EXPECT_EQ(r.starts[0]["dir"], ".c.swp,d.swp,e.swp,keep.txt,late.swp");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(data)) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".c.swp", "d.swp", "e.swp", "keep.txt"}));
}

TEST_F(LauncherRun, GameThatCannotBeStarted) {
    write(data / "a.swp", "x");
    env["ORBITANE_GAME"] = "no-such-game";
    Result r = run({});
    EXPECT_EQ(r.code, 127);
    EXPECT_EQ(r.err, "launcher: cannot start no-such-game: No such file or directory\n");
    EXPECT_TRUE(r.starts.empty());
    EXPECT_FALSE(fs::exists(data / "a.swp"));
}

TEST_F(LauncherRun, TooFewFileHandles) {
    write(data / "a.swp", "x");
    Result r = run({}, 10);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(r.out,
              "You don't have enough file handles available.  You can either:\n\t1.  Edit your "
              "CONFIG.SYS file and add the line \"FILES=30\"\t2.  Create a bootdisk to use to "
              "play Starbastion.\n");
    EXPECT_TRUE(r.starts.empty());
    EXPECT_FALSE(fs::exists(data / "a.swp"));  // deleted before the test
}

TEST_F(LauncherRun, SignalsWhileTheGameRuns) {
    // SIGINT: the launcher keeps waiting and ends with the game's code.
    env["RECORDER_HOLD"] = (root / "go").string();
    env["RECORDER_EXIT"] = "5";
    pid_t pid = start({});
    ASSERT_TRUE(wait_for(root / "go.up"));
    kill(pid, SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    write(root / "go", "");
    Result r = finish(pid);
    EXPECT_EQ(r.code, 5) << r.err;
    EXPECT_EQ(r.starts.size(), 1u);

    // SIGTERM: passed on; the game ends by it, the launcher cleans up and
    // exits as the game did.
    fs::remove(root / "go");
    fs::remove(root / "go.up");
    pid = start({});
    ASSERT_TRUE(wait_for(root / "go.up"));
    write(data / "late.swp", "x");
    kill(pid, SIGTERM);
    r = finish(pid);
    EXPECT_EQ(r.code, 143) << r.err;
    EXPECT_TRUE(r.starts.empty());
    EXPECT_FALSE(fs::exists(data / "late.swp")) << "the clean-up ran";
}

// A SIGTERM while the introduction plays ends the player, and the game is
// not started after it; the clean-up runs and the code is the signal's.
TEST_F(LauncherRun, SigtermDuringTheIntroductionEndsTheRun) {
    install_player(data / "player.exe");
    write(data / "a.swp", "x");
    env["ORBITANE_VIDEO"] = "sdl";
    env["RECORDER_HOLD"] = (root / "go").string();
    const pid_t pid = start({});
    ASSERT_TRUE(wait_for(root / "go.up"));
    kill(pid, SIGTERM);
    // A game started all the same would not be held: it leaves its line.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    write(root / "go", "");
    Result r = finish(pid);
    EXPECT_EQ(r.code, 143) << r.err;
    EXPECT_TRUE(r.starts.empty()) << r.starts.size() << " starts recorded";
    EXPECT_FALSE(fs::exists(data / "a.swp")) << "the clean-up ran";
}

// The real game found beside the launcher, headless, on the sample data.
TEST_F(LauncherRun, EndToEndTheTitleThenQ) {
    ASSERT_TRUE(databuild::write_sample_data(data.string()));
    write(data / "input.txt", "1500 key Q\n+5000 end\n");
    env.erase("ORBITANE_GAME");
    env["ORBITANE_INPUT"] = "input.txt";
    env["ORBITANE_DUMP"] = "frames";
    env["ORBITANE_DUMP_EVERY"] = "70";
    Result r = run({"/D2"});
    EXPECT_EQ(r.code, 0) << r.err;
    TestPicture title;
    ASSERT_TRUE(test_png_read((data / "frames" / "refresh-000070.png").string(), &title));
    // FNV-1a over the shown colours, row by row: the title picture of the
    // sample data, as the game shows it when started directly.
    uint32_t h = 2166136261u;
    for (uint32_t rgb : title.pixels)
        for (int shift = 0; shift < 24; shift += 8) h = (h ^ ((rgb >> shift) & 0xFF)) * 16777619u;
    EXPECT_EQ(h, 0x4c039ad6u) << std::hex << h;
    EXPECT_FALSE(fs::exists(data / "frames" / "refresh-000280.png")) << "Q ended it";
    const std::vector<std::string> log = lines_of(read_file(data / "debug.txt"));
    ASSERT_GE(log.size(), 29u);
    EXPECT_EQ(log[28], "init() completed");
}

}  // namespace
