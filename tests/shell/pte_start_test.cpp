// The terrain engine in the game's start-up: configured from the sample
// data with its log on, and the start-up's fatal ends when its files are
// missing.
#include <gtest/gtest.h>

#include <string>

#include "tests/shell/shell_run.h"

namespace {

// Starts the whole program on sample data and judges the terrain engine by what the run leaves
// behind: pte.log for a good start, the exit code and stderr for a failed one. The three helpers
// each damage the data in one way, and the failing test picks them through member pointers.
class PteStartTest : public ShellRunTest {
   public:
    void remove_terrain_library() { std::filesystem::remove(dir / "PTEDATA.RES"); }
    void remove_configuration() { remove_library_record("PTEDATA.RES", "pte.cfg"); }
    void remove_ptefiles() {
        std::string ini = read_text(dir / "orbitane.ini");
        const size_t at = ini.find("ptefiles=");
        ASSERT_NE(at, std::string::npos);
        // The count takes in the line feed: with the key at 20 and the line feed at 40 it is 21.
        // On a last line without one, npos + 1 wraps to 0 and the count becomes huge, so erase
        // takes the rest.
        ini.erase(at, ini.find('\n', at) + 1 - at);
        std::ofstream(dir / "orbitane.ini", std::ios::binary | std::ios::trunc) << ini;
    }
};

// The log without the memory files' buffer addresses, which differ per run.
std::string without_addresses(const std::string& log) {
    std::string out;
    // Searching backwards from position 0 can match only at the start of the line.
    for (const std::string& line : split_lines(log))
        if (line.rfind("$MFS$ _ptr:", 0) != 0) out += line + "\n";
    return out;
}

TEST_F(PteStartTest, TheTitleAndQuitConfigureTheEngineWithItsLog) {
    std::string first;
    // The second run starts in the directory the first one left, so a log that was appended to
    // instead of rewritten would differ from the first.
    for (int run_number = 0; run_number < 2; ++run_number) {
        SCOPED_TRACE(run_number);
        const RunResult r = run("", "1000 key Q\n+5000 end\n", "PTELOG=1");
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string log = read_text(dir / "pte.log");
        const char* const lines[] = {
            "---- PTE LOGGING SYSTEM INITIALIZED ----\n",
            "$CFG$  Primary PTE Path: .\\\n",
            "$CFG$  Alternate PTE Path: D:\\.\\\n",
            "$CFG$  PTE Resource File: PTEDATA.RES\n",
            "$MFS$  .cfg files will be read from MFS\n",
            "$MFS$  library: \"ptetools.res\" opened.\n",
            "$MFS$ library: \"PTEDATA.RES\" opened on primary path: \".\\\"\n",
            "$MFS$ link to pte.cfg established and de-referenced\n",
            "$MFS$ link to pteobj.cfg established and de-referenced\n",
        };
        size_t from = 0;
        for (const char* line : lines) {
            SCOPED_TRACE(line);
            const size_t at = log.find(line, from);
            ASSERT_NE(at, std::string::npos) << log;
            // Moving the start past each match demands this order while allowing other lines in
            // between.
            from = at + 1;
        }
        // The engine keeps to its own log.
        EXPECT_EQ(read_text(dir / "debug.txt").find("$CFG$"), std::string::npos);
        if (run_number == 0)
            first = without_addresses(log);
        else
            EXPECT_EQ(without_addresses(log), first);
    }
}

TEST_F(PteStartTest, MissingTerrainFilesEndTheStart) {
    struct Case {
        const char* what;
        // The helpers are public because the test body is in a derived class, where
        // &PteStartTest::name is refused for a protected member.
        void (PteStartTest::*damage)();
        const char* message;
    };
    const Case cases[] = {
        {"no terrain library", &PteStartTest::remove_terrain_library,
         "MFSfopen(): cannot open MFS library: PTEDATA.RES"},
        {"no pte.cfg", &PteStartTest::remove_configuration,
         "MFSfopen(): could not get MFS link to: pte.cfg"},
        {"no ptefiles=", &PteStartTest::remove_ptefiles, "pteConfigure(): .ini file incomplete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the previous case's damage; remove_configuration, for one, needs the PTEDATA.RES
        // that the first case deleted.
        ASSERT_TRUE(databuild::write_sample_data(dir.string()));
        (this->*c.damage)();
        const RunResult r = run("", "1000 key Q\n+5000 end\n");
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(std::string("FATAL ERROR, PTE: ") + c.message + "\n"),
                  std::string::npos)
            << r.err;
    }
}

}  // namespace
