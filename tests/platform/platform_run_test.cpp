// The layer's edges seen from outside, on whole-program runs: no display for
// a wanted window, signals in a headless run, test-support settings it
// refuses, and a click whose press and release come together.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "tests/shell/shell_run.h"

namespace {

using PlatformRunTest = ShellRunTest;

// The frontend screens a run's log says it opened.
std::vector<std::string> screens_entered(const std::filesystem::path& log) {
    std::vector<std::string> entered;
    for (const std::string& line : split_lines(read_text(log)))
        if (line.rfind("Initiailising frontend with ", 0) == 0) entered.push_back(line.substr(28));
    return entered;
}

// The program started in dir with exactly these changes to the environment
// (name=value sets, a bare name unsets); standard output and error go to
// files there.
pid_t start_program(const std::filesystem::path& dir, const std::string& program,
                    const std::vector<std::string>& env, const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(dir.c_str()) != 0) _exit(127);
    for (const std::string& e : env) {
        const size_t eq = e.find('=');
        if (eq == std::string::npos)
            unsetenv(e.c_str());
        else
            setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    const int in = open("/dev/null", O_RDONLY);
    const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

// The exit code, or -1 for a death by signal, or -2 when it did not end
// within the time (it is then killed).
int wait_program(pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A window asked for where nothing can show one ends at once, with one line
// of the layer's and its own exit code, before anything of the game's.
TEST_F(PlatformRunTest, NoDisplayForAWantedWindowEndsWithItsCode) {
    const struct Case {
        const char* what;
        std::vector<std::string> env;
    } cases[] = {
        {"no display at all", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}},
        {"the offscreen driver", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen"}},
        {"the dummy driver", {"SDL_VIDEODRIVER=dummy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> env = c.env;
        env.push_back("ORBITANE_VIDEO=sdl");
        const pid_t pid = start_program(dir, program, env, {});
        ASSERT_GT(pid, 0);
        EXPECT_EQ(wait_program(pid, std::chrono::seconds(60)), PLAT_EXIT_NO_DISPLAY);
        const std::vector<std::string> lines = split_lines(read_text(dir / "stderr.txt"));
        ASSERT_EQ(lines.size(), 1u) << read_text(dir / "stderr.txt");
        EXPECT_EQ(lines[0].rfind("No display: ORBITANE_VIDEO=sdl asked for a window, but ", 0), 0u)
            << lines[0];
        EXPECT_NE(lines[0].find("ORBITANE_VIDEO=headless runs without a window."),
                  std::string::npos)
            << lines[0];
    }
}

// SIGTERM and SIGINT end a headless run as closing the window does: the
// orderly shutdown, exit code 0.
TEST_F(PlatformRunTest, SignalsEndAHeadlessRunInOrder) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        std::filesystem::remove(dir / "debug.txt");
        // No script: the run would go on for ever on the title.
        const pid_t pid =
            start_program(dir, program, {"ORBITANE_VIDEO=headless", "ORBITANE_INPUT"}, {"/D2"});
        ASSERT_GT(pid, 0);
        // Up to the title: the log shows the start-up completed.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (read_text(dir / "debug.txt").find("init() completed") == std::string::npos &&
               std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(pid, sig);
        EXPECT_EQ(wait_program(pid, std::chrono::seconds(60)), 0) << read_text(dir / "stderr.txt");
        const std::vector<std::string> log = split_lines(read_text(dir / "debug.txt"));
        EXPECT_EQ(std::count(log.begin(), log.end(), "-- Game shutting down --"), 1)
            << read_text(dir / "debug.txt");
    }
}

// Frame dumps that cannot be written, a dump rate that is not a number, a
// trace that cannot be written and an input script that is a directory
// stop the start with the reason, as a bad script line does.
TEST_F(PlatformRunTest, BadDumpSettingsAreRefused) {
    std::ofstream(dir / "a_file") << "not a directory";
    std::filesystem::create_directories(dir / "a_dir");
    const struct Case {
        const char* env;
        const char* message;
    } cases[] = {
        {"ORBITANE_DUMP=a_file/frames",
         "ORBITANE_DUMP=a_file/frames: cannot create that directory"},
        {"ORBITANE_DUMP=a_file", "ORBITANE_DUMP=a_file: cannot create that directory"},
        // A directory that takes no file, whatever the permission bits say.
        {"ORBITANE_DUMP=/proc", "ORBITANE_DUMP=/proc: cannot write into that directory"},
        {"ORBITANE_DUMP=frames ORBITANE_DUMP_EVERY=abc",
         "ORBITANE_DUMP_EVERY=abc: not a whole number of refreshes"},
        {"ORBITANE_DUMP_EVERY=-5", "ORBITANE_DUMP_EVERY=-5: not a whole number of refreshes"},
        {"ORBITANE_TRACE=a_file/trace.txt",
         "ORBITANE_TRACE=a_file/trace.txt: cannot write that file"},
        {"ORBITANE_TRACE=a_dir", "ORBITANE_TRACE=a_dir: that is a directory"},
        {"ORBITANE_INPUT=a_dir", "ORBITANE_INPUT: a_dir is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        const RunResult r = run("", "1000 key Q\n", c.env);
        EXPECT_EQ(r.code, 1);
        const std::vector<std::string> lines = split_lines(r.err);
        ASSERT_EQ(lines.size(), 2u) << r.err;
        EXPECT_EQ(lines[0].rfind(c.message, 0), 0u) << lines[0];
        EXPECT_EQ(lines[1], "The platform could not start.");
    }
}

// A click whose press and release arrive in the same millisecond, so that
// no read of the buttons ever sees it held, still chooses the band: N opens
// the new game's first screen.
TEST_F(PlatformRunTest, APressAndReleaseInOnePollChooseATitleBand) {
    const RunResult r = run("/D2",
                            "1000 mouse 500 300\n"
                            "1000 down left\n"
                            "1000 up left\n"
                            "+1500 key ESC\n"
                            "+1000 key Q\n"
                            "+5000 end\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(screens_entered(dir / "debug.txt"), std::vector<std::string>{"11"});
}

}  // namespace
