// A save cut short by the power going: the game is killed (SIGKILL, nothing
// flushed or cleaned) at every write and rename of a save in turn, started
// again, and every file of its directory is then the whole old version or
// the whole new one, the files saved together from one version, and nothing
// else is lost. Two programs saving in one directory at once leave one
// whole version too.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/joystick.h"
#include "platform/files.h"
#include "tests/shell/shell_run.h"

namespace {

// Path in the directory -> bytes; a directory has a trailing slash and no bytes.
using Files = std::map<std::string, std::string>;

// What a run leaves that is not the game's data: its own output, the debug
// log, and the temporary files a killed write leaves (garbage, never read).
bool ignored(const std::string& name) {
    return name == "input.txt" || name == "stdout.txt" || name == "stderr.txt" ||
           name == "debug.txt" || name.find(".~tmp") != std::string::npos;
}

Files snapshot(const std::filesystem::path& dir) {
    Files files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = std::filesystem::relative(e.path(), dir).string();
        if (e.is_directory()) {
            if (name.rfind("frames", 0) != 0) files[name + "/"] = "";
            continue;
        }
        if (!ignored(e.path().filename().string())) files[name] = read_text(e.path());
    }
    return files;
}

void restore(const std::filesystem::path& dir, const Files& files) {
    std::filesystem::remove_all(dir);
    for (const auto& [name, bytes] : files) {
        std::filesystem::create_directories((dir / name).parent_path());
        if (name.back() == '/') continue;
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
}

// A log between the old version and the new: the old one with some of the
// entries the run added, each whole (an entry ends with its blank line).
bool log_between(const std::string* b, const std::string* a, const std::string* n) {
    if (!a || !n || n->size() > a->size() || a->compare(0, n->size(), *n) != 0) return false;
    if (b && (n->size() < b->size() || n->compare(0, b->size(), *b) != 0)) return false;
    static const std::string blank(" \0", 2);
    return n->size() >= 2 && n->compare(n->size() - 2, 2, blank) == 0;
}

// The version a file is in: 0 old, 1 new, 2 both (unchanged by the save),
// 1 too for a log with some of the new entries; -1 a mix or a loss.
int version_of(const Files& before, const Files& after, const Files& now, const std::string& name) {
    auto at = [&](const Files& f) -> const std::string* {
        const auto it = f.find(name);
        return it == f.end() ? nullptr : &it->second;
    };
    const std::string *b = at(before), *a = at(after), *n = at(now);
    const bool old_one = (b == nullptr && n == nullptr) || (b && n && *b == *n);
    const bool new_one = (a == nullptr && n == nullptr) || (a && n && *a == *n);
    if (!old_one && !new_one && name.size() > 4 && name.substr(name.size() - 4) == ".LOG" &&
        log_between(b, a, n))
        return 1;
    return old_one && new_one ? 2 : old_one ? 0 : new_one ? 1 : -1;
}

class CrashSafety : public ShellRunTest {
   protected:
    // Runs the script from `before` once whole (the new versions), then
    // kills it at each write or rename call in turn. After each kill the
    // game starts again on what is left; then every file must be old or new,
    // and each group of files saved together must be of one version.
    // Returns the number of calls the save made.
    long kill_at_every_call(const Files& before, const std::string& script,
                            const std::string& again_script,
                            const std::vector<std::vector<std::string>>& together) {
        restore(dir, before);
        const RunResult whole = run("/D2", script);
        EXPECT_EQ(whole.code, 0) << whole.err;
        const Files after = snapshot(dir);
        for (const auto& group : together) {
            bool saved = false;
            for (const std::string& name : group)
                saved = saved || version_of(before, after, after, name) != 2;
            EXPECT_TRUE(saved) << group[0] << " and the rest are not saved";
        }

        long call = 1;
        for (;; ++call) {
            SCOPED_TRACE("killed at call " + std::to_string(call));
            restore(dir, before);
            const RunResult killed =
                run("/D2", script, "ORBITANE_KILL_AT_FILE_CALL=" + std::to_string(call));
            if (killed.code == 0) break;  // the save has fewer calls
            EXPECT_EQ(killed.code, 128 + SIGKILL) << killed.err;
            if (killed.code != 128 + SIGKILL || call > 2000) return call;

            // What is left, as the game's readers take it: a pair's reader
            // first finishes a replacement that the kill interrupted.
            std::filesystem::current_path(dir);
            for (const auto& group : together) plat_pair_settle(group.back().c_str());
            std::filesystem::current_path(dir.parent_path());
            const Files now = snapshot(dir);
            std::set<std::string> names;
            for (const Files* f : {&before, &after, &now})
                for (const auto& kv : *f) names.insert(kv.first);
            bool whole = true;
            for (const std::string& name : names) {
                const int v = version_of(before, after, now, name);
                EXPECT_NE(v, -1) << name;
                whole = whole && v != -1;
            }
            for (const auto& group : together) {
                std::set<int> versions;
                for (const std::string& name : group) {
                    const int v = version_of(before, after, now, name);
                    if (v != 2) versions.insert(v);
                }
                EXPECT_LE(versions.size(), 1u) << group[0] << " and the rest are a mix";
                whole = whole && versions.size() <= 1;
            }
            // Started again: the game reads what it finds and closes in order.
            const RunResult again = run("/D2", again_script);
            EXPECT_EQ(again.code, 0) << again.err;
            if (!whole || again.code != 0) return call;
        }
        return call - 1;
    }

    // The sample data with a career in slot 0, as a save finds it.
    Files with_career() {
        std::filesystem::remove(dir / "SETUP.CFG");
        std::filesystem::create_directories(dir / "save");
        save_new_career(5, [](PLAYER* p) { player_set_text(p->commander_name, "KEPT"); });
        std::ofstream(dir / "PLAYER0.LOG", std::ios::binary)
            << std::string("[01/01/2200]\0 \0", 16);
        std::ofstream(dir / "save" / "player0.sav", std::ios::binary) << "an older world";
        return snapshot(dir);
    }
};

TEST_F(CrashSafety, ANewCareerKilledAtEveryWrite) {
    // N: a new game on an empty profile, its names, mission control's
    // scenario, the roster, flight: SETUP.CFG, the log and the player files
    // are written.
    std::filesystem::remove(dir / "SETUP.CFG");
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("PLAYER", 0) == 0) std::filesystem::remove(e);
    std::filesystem::create_directories(dir / "save");
    const Files before = snapshot(dir);
    const std::string script = NEW_CAREER_SCRIPT + "+2000 end\n";
    // Started again: R, the restore screen, shows the careers on the disk.
    const long calls = kill_at_every_call(before, script, "1500 key R\n+1500 end\n", {});
    EXPECT_GE(calls, 6) << "SETUP.CFG, the log's start and its first entry";
    const Files after = snapshot(dir);
    EXPECT_TRUE(after.count("SETUP.CFG") && after.count("PLAYER0.LOG"));
}

TEST_F(CrashSafety, ASaveIntoASlotKilledAtEveryWrite) {
    // S: the save screen, slot 2, its name: the player files, the save
    // game, the slot file and the slot names are written; the log must
    // survive.
    const Files before = with_career();
    const std::string script =
        "1500 key S\n3000 click 470 153\n4000 type FIRST\n+600 key ENTER\n+1500 end\n";
    // Started again: R, the restore screen, row 0: the slots and their names.
    const long calls = kill_at_every_call(
        before, script, "1500 key R\n3000 click 165 93\n+1500 end\n",
        {{"PLAYER0.CML", "PLAYER0.CMD"}, {"save/player0.sg2", "save/player0.pro"}});
    EXPECT_GT(calls, 2);
}

TEST_F(CrashSafety, ARestoreKilledAtEveryWrite) {
    // A slot saved first; then R: the restore screen, row 0, slot 2,
    // Restore: the log and the save game are put back from the slot.
    Files before = with_career();
    restore(dir, before);
    ASSERT_EQ(
        run("/D2", "1500 key S\n3000 click 470 153\n4000 type FIRST\n+600 key ENTER\n+1500 end\n")
            .code,
        0);
    std::ofstream(dir / "save" / "player0.sav", std::ios::binary) << "flown on since";
    before = snapshot(dir);
    const std::string script =
        "1500 key R\n3000 click 165 93\n4000 click 470 153\n5000 click 105 452\n+1500 end\n";
    kill_at_every_call(before, script, "1500 end\n",
                       {{"PLAYER0.CML", "PLAYER0.CMD"}, {"PLAYER0.LOG", "save/player0.sav"}});
}

TEST_F(CrashSafety, JoystickSettingsKilledAtEveryWrite) {
    // The settings the joystick screen keeps, through their writer in a
    // child killed at each call in turn: the old settings whole until the
    // rename, the new ones after it.
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    JoystickSettings kept{}, saved{};
    kept.hat[0] = 11;
    saved.hat[0] = 22;
    ASSERT_TRUE(joystick_settings_save(kept));
    bool ended = false;
    for (long call = 1; call < 10 && !ended; ++call) {
        SCOPED_TRACE(call);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            plat_files_kill_at(plat_files_call_count() + call);
            _exit(joystick_settings_save(saved) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ended = WIFEXITED(status);
        if (!ended) {
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
        }
        JoystickSettings now{};
        ASSERT_TRUE(joystick_settings_load(&now));
        EXPECT_EQ(now.hat[0], ended ? 22 : 11);
    }
    EXPECT_TRUE(ended);
    std::filesystem::current_path(old);
}

// Pair `i` of program `k` in the test below: its two files tell which.
std::string pair_first(int k, int i) {
    return std::string(5000 + k * 100 + i, char('a' + k));
}
std::string pair_second(int k, int i) {
    return std::string(300 + k * 10 + i, char('A' + k));
}
bool whole_pair(const std::string& a, const std::string& b) {
    if (a.size() < 5000 || b.size() < 300) return false;
    const int k = a[0] - 'a';
    const size_t i = a.size() - 5000 - size_t(k) * 100;
    return (k == 0 || k == 1) && a == pair_first(k, int(i)) && b == pair_second(k, int(i));
}

TEST_F(CrashSafety, TwoProgramsSavingOnePairAtOnce) {
    // Two children replace one pair of files 60 times each, at once; every
    // pair read meanwhile, and the last, is whole and from one save.
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
        children[k] = fork();
        ASSERT_GE(children[k], 0);
        if (children[k] == 0) {
            for (int i = 0; i < 60; ++i) {
                const std::string a = pair_first(k, i), b = pair_second(k, i);
                if (!plat_write_atomic_pair("PAIR.CML", a.data(), a.size(), "PAIR.CMD", b.data(),
                                            b.size()))
                    _exit(1);
                plat_pair_settle("PAIR.CMD");
            }
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_TRUE(whole_pair(read_text("PAIR.CML"), read_text("PAIR.CMD")));
    EXPECT_FALSE(std::filesystem::exists("PAIR.CMD.~pair"));
    for (const auto& e : std::filesystem::directory_iterator("."))
        EXPECT_EQ(e.path().filename().string().find(".~tmp"), std::string::npos) << e.path();
    std::filesystem::current_path(old);
}

TEST_F(CrashSafety, TwoGamesSavingIntoOneSlotAtOnce) {
    // Two games save the same career into slot 2 of one directory at the
    // same moment, under two names: the slot and its name come from one
    // of them, whole, and the career's files are untouched.
    const Files before = with_career();
    const std::string command_of = "1500 key S\n3000 click 470 153\n4000 type ";
    std::ofstream(dir / "one.txt") << command_of << "FIRST\n+600 key ENTER\n+1500 end\n";
    std::ofstream(dir / "two.txt") << command_of << "OTHER\n+600 key ENTER\n+1500 end\n";
    const std::string start =
        "ORBITANE_VIDEO=headless '" + program + "' </dev/null >/dev/null 2>&1";
    const std::string command = "cd '" + dir.string() + "' && (ORBITANE_INPUT=one.txt " + start +
                                " & ORBITANE_INPUT=two.txt " + start + " & wait %1 && wait %2)";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const Files now = snapshot(dir);
    for (const char* name : {"PLAYER0.CMD", "PLAYER0.CML", "PLAYER0.LOG", "SETUP.CFG"})
        EXPECT_TRUE(now.count(name)) << name;
    // The second to open the save screen may find the first's name there
    // and type after it.
    std::string names[4];
    const std::string typed[4] = {"FIRST", "OTHER", "FIRSTOTHER", "OTHERFIRST"};
    for (int k = 0; k < 4; ++k)
        for (int n = 0; n < 10; ++n)
            names[k] += n == 2 ? std::string(1, char(typed[k].size())) + typed[k]
                               : std::string("\x0b<AVAILABLE>");
    ASSERT_TRUE(now.count("save/player0.pro"));
    const std::string& got = now.at("save/player0.pro");
    EXPECT_NE(std::find(names, names + 4, got), names + 4) << got;
    ASSERT_TRUE(now.count("save/player0.sg2"));
    EXPECT_FALSE(now.count("save/player0.pro.~pair"));
}

}  // namespace
