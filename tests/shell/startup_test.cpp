// Start-up as a person meets it: the switches, the steps' log lines in
// their order, every start-up failure with its message and exit code.
#include <gtest/gtest.h>

#include <regex>

#include "player/setup_file.h"
#include "tests/shell/shell_run.h"

namespace {

// Default script for runs that need only start-up and a clean end: key Q at 300 ms leaves from the
// title, and the run returns 0.
const char* const quit_at_title = "300 key Q\n";

// Compared by position with the first 29 lines of debug.txt, so a start-up log line that is added,
// dropped or moved has to be matched here, and the literal 29 in the first test follows the count.
const std::vector<std::string> step_lines = {
    "fg_initpm()",       "fg_svgainit()",        "MfsSetLimits(128,0)", "Loading anim entries...",
    "done loading.",     "Loading Objects data", "Loading CONNECT.DAT", "Loading STATIONS.DAT",
    "randomising",       "init_graph_mode()",    "Misc allocations",    "init_gmap()",
    "Loading trigtable", "iam_init()",           "alloc mtds",          "new PLAYER",
    "alliance_init()",   "palette_load()",       "set graphics mode",   "Initialise Commlink",
    "Initialise pte",    "sound_init()",         "keyboard_open()",     "control_open()",
    "profile_open()",    "Initialise clouds",    "Initialise stars",    "Initialise planet",
    "init() completed",
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

using StartupTest = ShellRunTest;

TEST_F(StartupTest, SecondLogSwitchIsIgnoredAndTheStepsAreLoggedInOrder) {
    // The second D would log to standard output; the first one's file wins.
    const RunResult r = run("/D2 -d-1", quit_at_title);
    EXPECT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> log = split_lines(read_text(dir / "debug.txt"));
    // Both sizes are asserted because the range below uses the literal 29; a shorter log would put
    // log.begin() + 29 past the end of the vector.
    ASSERT_EQ(step_lines.size(), 29u);
    ASSERT_GE(log.size(), step_lines.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 29), step_lines);
    // Counted over the whole log, not just the start-up part, so a shutdown that logged twice
    // would fail here.
    EXPECT_EQ(std::count(log.begin(), log.end(), "-- Game shutting down --"), 1);
    EXPECT_FALSE(contains(r.out, "fg_initpm()"));
}

TEST_F(StartupTest, NegativeLevelLogsToStandardOutputWithoutStepLines) {
    const RunResult r = run("-d-1", quit_at_title);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "-- Game shutting down --\n"));
    // The shutdown line proves the log does reach standard output, so the missing step lines are a
    // matter of level: they show up with /D2 but not at the level -d-1 gives. The newline is added
    // so that a step's text inside a longer line is no match.
    for (const std::string& line : step_lines) EXPECT_FALSE(contains(r.out, line + "\n")) << line;
    EXPECT_FALSE(std::filesystem::exists(dir / "debug.txt"));
}

TEST_F(StartupTest, BannerChipAndMouseLinesOnTheErrorStream) {
    // Chip 5 is counted from 1 in the list that /V? prints, which gives the ATI 18800-1 expected
    // below. The argument without a switch character must not disturb start-up.
    const RunResult r = run("/V5 stray-argument", quit_at_title);
    EXPECT_EQ(r.code, 0);
    // rfind with position 0 can match only at the very start, so a result of 0 means the stream
    // begins with this text.
    EXPECT_EQ(r.err.rfind("DIRURUVI Release 1.01, Version 199z.7 of Oct 24 1996\n", 0), 0u)
        << r.err;
    EXPECT_TRUE(contains(r.err, "\nDpmi memory:\nlinear addr space "));
    EXPECT_TRUE(contains(r.err, "Chipset detected: ATI 18800-1\nMouse driver activated.\n"));
    // Standard output is a file here, so the report goes there too, and once
    // more at the end.
    EXPECT_EQ(r.out.rfind("\nDpmi memory:\n", 0), 0u) << r.out;
    // Dropping the first character breaks the match at offset 0, so this succeeds only if the
    // report is printed a second time.
    EXPECT_TRUE(contains(r.out.substr(1), "\nDpmi memory:\n"));
}

TEST_F(StartupTest, DetectionAnswersVesa) {
    // No switch, a zero and a number beyond the list's last entry, 34, all have to come out as
    // VESA.
    for (const char* args : {"", "/V0", "/V99"}) {
        const RunResult r = run(args, quit_at_title);
        EXPECT_EQ(r.code, 0) << args;
        EXPECT_TRUE(contains(r.err, "Chipset detected: VESA\n")) << args;
    }
}

TEST_F(StartupTest, VideoChipListPagesAndEndsWithTen) {
    // With no terminal to read a key from, the wait at the first page ends
    // the program as Escape does.
    const RunResult r = run("/V?", "");
    EXPECT_EQ(r.code, 10);
    std::string expected = "List of supported video chips:\n";
    // The first page's names in list order; index 0 is chip 1, hence the chip - 1 in the loop.
    const char* const names[21] = {"VESA",
                                   "AHEAD A",
                                   "AHEAD B",
                                   "ATI 18800",
                                   "ATI 18800-1",
                                   "ATI 28800/38800",
                                   "C&T 82C451/455/456/457",
                                   "C&T 82C452",
                                   "C&T 82C450/453",
                                   "GENOA 6000 SERIES",
                                   "OAK OTI-067",
                                   "PARADISE PVGA1A",
                                   "PARADISE WD90C00/WD90C10",
                                   "PARADISE WD90C11/30/31/33",
                                   "TRIDENT 8800",
                                   "TRIDENT 8900/9000",
                                   "TSENG ET3000",
                                   "TSENG ET4000",
                                   "VIDEO7",
                                   "CIRRUS LOGIC 5400/6200/7540",
                                   "S3 SERIES"};
    for (int chip = 1; chip <= 21; ++chip) {
        char line[64];
        // The number is padded to two columns, so chip 1 gives " 1.  VESA" and chip 21 gives "21.
        // S3 SERIES".
        std::snprintf(line, sizeof line, "%2d.  %s\n", chip, names[chip - 1]);
        expected += line;
    }
    expected += "Press a key for more.\n";
    // The memory report comes first, as standard output is not the console.
    EXPECT_TRUE(contains(r.out, expected)) << r.out;
    // The run ended at the prompt, so the second page must not have begun and detection must not
    // have been reached.
    EXPECT_FALSE(contains(r.out, "22.  ")) << r.out;
    EXPECT_FALSE(contains(r.err, "Chipset detected"));
}

// With a terminal the wait reads a key: any key shows the rest of the list,
// Escape ends the program at the prompt.
TEST_F(StartupTest, VideoChipListOnATerminal) {
    // script supplies the pseudo-terminal this test depends on; where it is not installed the test
    // is skipped, not failed.
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
    struct Case {
        const char* key;
        bool rest_shown;
    } cases[] = {{" ", true}, {"\\033", false}};
    for (const Case& c : cases) {
        // The key is piped into script, which passes it to the program through a pseudo-terminal.
        // Its -e option hands back the program's own exit status, without which the 10 below could
        // not be checked, and the typescript goes to /dev/null because the output is taken from
        // the redirection.
        const std::string command = "cd '" + dir.string() + "' && printf '" + c.key +
                                    "' | ORBITANE_VIDEO=headless script -qec \"'" + program +
                                    "' /V?\" /dev/null > terminal.txt 2>&1";
        const int status = std::system(command.c_str());
        // WEXITSTATUS means something only for a process that exited normally, so that is asserted
        // first.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 10);
        const std::string shown = read_text(dir / "terminal.txt");
        // The terminal turns each newline into a carriage return and a newline, hence \r\n here
        // where the redirected run has a plain \n.
        EXPECT_NE(shown.find("21.  S3 SERIES\r\nPress a key for more.\r\n"), std::string::npos)
            << shown;
        EXPECT_EQ(shown.find("22.  NCR 77C22/77C32\r\n") != std::string::npos, c.rest_shown)
            << shown;
        EXPECT_EQ(shown.find("34.  SiS\r\n") != std::string::npos, c.rest_shown) << shown;
        // The first and last occurrence coincide only if the prompt appears once; the check for
        // the first page above already rules out that both are npos.
        EXPECT_EQ(shown.find("Press a key for more."), shown.rfind("Press a key for more."))
            << "one prompt only";
    }
}

TEST_F(StartupTest, SwitchJEndsAtOnceWithZero) {
    const RunResult r = run("/J", quit_at_title);
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(contains(r.err, "Chipset detected"));
}

TEST_F(StartupTest, MissingTestObjectEndsBeforeAnyLibraryOpens) {
    // With this library gone, opening the libraries would fail with an MFS_INIT message. Its
    // absence from the error stream shows that the test object is looked for first.
    std::filesystem::remove(dir / "ZRNLIB1A.RES");
    const RunResult r = run("/Onothing.obj", quit_at_title);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(contains(r.err, "Test object nothing.obj not found\n")) << r.err;
    EXPECT_FALSE(contains(r.err, "MFS_INIT"));
    EXPECT_FALSE(contains(r.err, "Chipset detected"));
}

// The test object run flies the capital ship, drawn as the test object, in
// NULSPACE until its script ends; a test object that is no model ends the
// run naming it.
TEST_F(StartupTest, TestObjectRunEndsWithZero) {
    // The file exists, so the "not found" check passes and the run fails later, when the contents
    // are opened as a model.
    std::ofstream(dir / "probe.obj") << "test object\n";
    const RunResult bad = run("/Oprobe.obj", "+3000 end\n");
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(contains(bad.err + bad.out, "Open of probe.obj failed")) << bad.err << bad.out;
    const RunResult r = run("/D2 /OTESTOBJ.3D", "+3000 end\n", "OBJTEX=objtex");
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string log = read_text(dir / "debug.txt");
    EXPECT_TRUE(contains(log, "init() completed\n"));
    EXPECT_TRUE(contains(log, "Entering restart() @ 'RUZORIHQ'\n")) << log;
    EXPECT_FALSE(contains(r.err, "FATAL")) << r.err;
    EXPECT_FALSE(contains(r.out, "NULL region")) << r.out;
}

// Selects how a row's file is spoiled before the run; RECORD_REMOVED is the one kind that also
// uses the row's record.
enum Damage { RECORD_REMOVED, FILE_REMOVED, READ_ONLY, GARBAGE };

struct Failure {
    const char* name;
    Damage damage;
    const char* file;    // a file of the data directory ...
    const char* record;  // ... or a record of that library
    int code;
    // Searched for in both streams joined together. An empty expression matches any text, so such
    // a row checks the exit code alone.
    const char* message;  // a regular expression
};

// Dots and brackets in the messages are escaped because they are regular expressions, and [^\n]*
// lets any directory stand before a library's name without running on to another line.
const Failure failures[] = {
    {"ini missing", FILE_REMOVED, "orbitane.ini", nullptr, 255, ""},
    {"ini read-only", READ_ONLY, "orbitane.ini", nullptr, 255, ""},
    // The reason is on the error stream, not only in ORBITANE.LOG.
    {"ini damaged", GARBAGE, "orbitane.ini", nullptr, 1, "ORBITANE\\.INI missing \\[ORBITANE\\]\n"},
    {"library missing", FILE_REMOVED, "ZRNLIB5.RES", nullptr, 1,
     "MFS_INIT failed to obtain [^\n]*ZRNLIB5\\.RES\n"},
    {"library damaged", GARBAGE, "ZRNLIB2.RES", nullptr, 10,
     "Error reading header for library [^\n]*ZRNLIB2\\.RES"},
    {"objclass.dat missing", RECORD_REMOVED, "RAVADO4.ZID", "objclass.dat", 1, "objclass\\.dat"},
    {"objects.dat missing", RECORD_REMOVED, "RAVADO4.ZID", "objects.dat", 1,
     "Error loading objects\\.dat\n"},
    {"connect.dat missing", RECORD_REMOVED, "RAVADO4.ZID", "connect.dat", 1,
     "Error loading connect\\.dat\n"},
    {"sintab missing", RECORD_REMOVED, "RAVADO4.ZID", "sintab", 1, "error reading sintab\n"},
    {"stations.dat missing is no error", RECORD_REMOVED, "RAVADO4.ZID", "stations.dat", 0, ""},
};

TEST_F(StartupTest, FailuresEndWithTheirMessageAndCode) {
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        // Fresh data for each row undoes the damage of the row before, so the rows don't depend on
        // their order.
        ASSERT_TRUE(databuild::write_sample_data(dir.string()));
        // Gives the owner back the write permission that the read-only row takes away; add leaves
        // the other permission bits as they are.
        std::filesystem::permissions(dir / "orbitane.ini", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        switch (f.damage) {
            case RECORD_REMOVED:
                remove_library_record(f.file, f.record);
                break;
            case FILE_REMOVED:
                std::filesystem::remove(dir / f.file);
                break;
            case READ_ONLY:
                // Only the write bits go. The file can still be read, so the failure comes from
                // its being read-only.
                std::filesystem::permissions(dir / f.file,
                                             std::filesystem::perms::owner_write |
                                                 std::filesystem::perms::group_write |
                                                 std::filesystem::perms::others_write,
                                             std::filesystem::perm_options::remove);
                break;
            case GARBAGE:
                // Truncation leaves a file of just two bytes, present but too short to hold a
                // valid header or section.
                std::ofstream(dir / f.file, std::ios::binary | std::ios::trunc) << "xx";
                break;
        }
        const RunResult r = run("", quit_at_title);
        EXPECT_EQ(r.code, f.code) << r.err;
        // Messages of the world's loaders and of the library layer go to
        // standard output.
        EXPECT_TRUE(std::regex_search(r.err + r.out, std::regex(f.message))) << r.err << r.out;
        // A failing row must end with its own message and not with a general complaint about
        // memory; the row that expects 0 has no such condition.
        if (f.code != 0) {
            EXPECT_FALSE(contains(r.err, "Memory allocation failed")) << r.err;
        }
    }
}

// A damaged model met on the way into flight (the station of the XC start)
// is named in the message: the message is made before the shutdown frees
// the file's name.
TEST_F(StartupTest, ADamagedModelIsNamedWhenTheGameEnds) {
    cut_library_record("RAVADO4.ZID", "STATION.3DC");
    // Key X replaces the usual Q, since the damaged model is met only after the title, on the way
    // into flight.
    const RunResult r = run("", "500 key X\n+3000 end\n");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_TRUE(contains(r.out, "Bad data in STATION.3DC: ")) << r.out;
}

TEST_F(StartupTest, MissingSettingsFileIsWrittenFromTheDefaults) {
    std::filesystem::remove(dir / "SETUP.CFG");
    const RunResult r = run("", quit_at_title);
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string written = read_text(dir / "SETUP.CFG");
    // Asserted, not expected, because the loop below indexes the bytes directly and would run past
    // the end of a shorter file.
    ASSERT_EQ(written.size(), 66u);
    // Each word is stored low byte first. The uint8_t casts stop a byte of 0x80 or more from being
    // sign-extended before the two are joined: 0x34, 0x12 gives 0x1234, and 0xFF, 0xFF gives -1
    // once narrowed to int16_t.
    for (int w = 0; w < SETUP_WORDS; ++w)
        EXPECT_EQ(int16_t(uint8_t(written[2 * w]) | uint8_t(written[2 * w + 1]) << 8),
                  setup_default_options[w])
            << "word " << w;
}

TEST_F(StartupTest, ReadOnlySettingsFileIsKept) {
    // 66 zero bytes are 33 words; setting the low byte at offsets 28 and 16 makes words 14 and 8
    // equal to 1. The final comparison is byte for byte, so any rewriting with other values would
    // show.
    std::string before(66, '\0');
    before[2 * 14] = 1;  // hires
    before[2 * 8] = 1;
    std::ofstream(dir / "SETUP.CFG", std::ios::binary) << before;
    // replace drops all other permissions, leaving the file readable by its owner and writable by
    // nobody.
    std::filesystem::permissions(dir / "SETUP.CFG", std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::replace);
    const RunResult r = run("", quit_at_title);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(read_text(dir / "SETUP.CFG"), before);
}

}  // namespace
