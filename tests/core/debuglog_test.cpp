/*
 * Checks a log stream filtered by level and a text console that the DUAL_MONITOR environment
 * variable turns on. The log test swaps the global stream and level for its own and puts them back
 * at the end. The console tests share one global console state: they reset it, set the variable,
 * let the state call read it, print, and then look at cells, cursor, registers or the mirror file.
 * The mirror is written to the working directory, so the fixture moves the whole process into a
 * directory named after the test and moves it back afterwards.
 */
#include "core/debuglog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// Rewinds first, because the stream has just been written and stands at its end. The character is
// held in an int so that EOF stays distinct from a byte of 0xFF.
std::string read_stream(FILE* f) {
    std::string text;
    std::rewind(f);
    int c;
    while ((c = std::fgetc(f)) != EOF) text += static_cast<char>(c);
    return text;
}

TEST(DebugLog, WritesOnlyAboveTheLevelAsked) {
    FILE* saved_file = log_file;
    int32_t saved_level = log_level;
    log_file = std::tmpfile();
    ASSERT_NE(log_file, nullptr);
    log_level = 1;
    log_printf(0, "Player profile %d saved \n", 3);
    log_printf(1, "fg_initpm()\n");
    // The comparison is strict: with log_level 1 a message of level 0 is written and one of level
    // 1 is not.
    EXPECT_FALSE(log_wanted(1));
    EXPECT_TRUE(log_wanted(0));
    EXPECT_EQ(read_stream(log_file), "Player profile 3 saved \n");
    std::fclose(log_file);
    log_file = nullptr;
    // A high level alone is not enough: without a stream nothing is wanted, and printing has to
    // return without touching the null pointer.
    log_level = 5;
    log_printf(0, "no stream, no crash\n");
    EXPECT_FALSE(log_wanted(0));
    log_file = saved_file;
    log_level = saved_level;
}

// Each console test runs in a directory of its own, where the mirror lands.
class MonoTest : public ::testing::Test {
   protected:
    // The old directory is noted before the change, and remains of an earlier aborted run are
    // removed so that a stale mirror file cannot satisfy a check. The reset comes last, so the
    // console starts unset inside the new directory.
    void SetUp() override {
        plat_init();
        old_dir = fs::current_path();
        dir = old_dir /
              ("mono_test_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        mono_reset();
    }
    // Goes back to the old directory before removing the test's own, since the process would
    // otherwise be left standing in a deleted directory. The variable is cleared so that it does
    // not leak into later tests.
    void TearDown() override {
        mono_reset();
        unsetenv("DUAL_MONITOR");
        fs::current_path(old_dir);
        fs::remove_all(dir);
    }
    // Switches the console on with a setting that must be valid. A test that starts twice calls
    // mono_reset() in between. A failed assertion here leaves only this helper; the calling test
    // runs on.
    void start(const char* setting) {
        setenv("DUAL_MONITOR", setting, 1);
        ASSERT_EQ(mono_state(), 1);
    }
    // Returns a row without its trailing blanks. Leading ones stay, so a row whose first cell was
    // erased reads " B".
    std::string row_text(int row) {
        std::string s;
        for (int x = 0; x < mono.columns; ++x) s += static_cast<char>(mono_char_at(row, x));
        // Cells never written hold 0, blanked ones a space.
        while (!s.empty() && (s.back() == ' ' || s.back() == 0)) s.pop_back();
        return s;
    }
    fs::path old_dir, dir;
};

TEST_F(MonoTest, DualMonitorChoosesTheMode) {
    struct Case {
        const char* setting;  // null: unset
        int32_t state, columns, rows;
    };
    // Only the first character decides: "1D" acts as "1" and "3x" as "3", while "x1" leaves the
    // console off. An off console still reports 80 by 25.
    const Case cases[] = {
        {nullptr, 0, 80, 25}, {"", 0, 80, 25},    {"0", 0, 80, 25},  {"4", 0, 80, 25},
        {"x1", 0, 80, 25},    {"1", 1, 80, 25},   {"2", 1, 132, 25}, {"3", 1, 132, 43},
        {"1D", 1, 80, 25},    {"3x", 1, 132, 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(unset)");
        mono_reset();
        // Removes the previous case's mirror, so that the existence check below speaks for this
        // case alone.
        fs::remove(MONO_MIRROR_FILE);
        if (c.setting)
            setenv("DUAL_MONITOR", c.setting, 1);
        else
            unsetenv("DUAL_MONITOR");
        EXPECT_EQ(mono_state(), c.state);
        EXPECT_EQ(mono.columns, c.columns);
        EXPECT_EQ(mono.rows, c.rows);
        EXPECT_EQ(fs::exists(MONO_MIRROR_FILE), c.state == 1);
    }
}

TEST_F(MonoTest, ControllerRegistersOfTheMode) {
    start("3");
    const uint8_t expected[12] = {0xA3, 0x84, 0x88, 0x1B, 0x2D, 0x02,
                                  0x2B, 0x2B, 0x02, 0x07, 0x06, 0x07};
    for (int r = 0; r < 12; ++r) EXPECT_EQ(mono.crtc[r], expected[r]) << "register " << r;
    EXPECT_EQ(mono.crtc[0x12] & 0x01, 0x01);  // set for the 132-column modes
    mono_reset();
    start("1");
    EXPECT_EQ(mono.crtc[0], 0x61);
    EXPECT_EQ(mono.crtc[0x12], 0);
}

TEST_F(MonoTest, OffConsoleDoesNothing) {
    // "9" names no mode, so every call below has to leave the state, the cursor, the cells and the
    // disk as they were.
    setenv("DUAL_MONITOR", "9", 1);
    mono_print("hello");
    mono_printf("%d", 42);
    mono_printf_at(3, 3, "x");
    mono_clear();
    mono_scroll();
    EXPECT_EQ(mono.state, 0);
    EXPECT_EQ(mono.cursor_column, 0);
    EXPECT_EQ(mono_char_at(0, 0), 0);
    EXPECT_FALSE(fs::exists(MONO_MIRROR_FILE));
}

TEST_F(MonoTest, CharactersGoToCellsWithNormalAttribute) {
    start("1");
    mono_print("AB");
    EXPECT_EQ(mono_char_at(0, 0), 'A');
    EXPECT_EQ(mono_attribute_at(0, 0), 7);
    EXPECT_EQ(mono_char_at(0, 1), 'B');
    EXPECT_EQ(mono.cursor_column, 2);
    // A carriage return moves the cursor without erasing, so only the A is overwritten and the B
    // stays.
    mono_print("\rC");
    EXPECT_EQ(row_text(0), "CB");
    mono_print("\b\b");  // the second backspace finds column 0
    EXPECT_EQ(mono.cursor_column, 0);
    EXPECT_EQ(row_text(0), " B");
}

TEST_F(MonoTest, CursorMovesOfTabsWrapsAndLineFeeds) {
    struct Case {
        const char* setting;
        int32_t column;  // cursor column before
        const char* text;
        int32_t row_after, column_after;
    };
    // Tab stops lie 8 columns apart: 6 goes to 8, and 8 goes on to 16. A stop at or past the width
    // becomes column 0 of the next row: 72 gives 80 of 80, 130 gives 136 of 132. A character in
    // the last column wraps at once, not when the next one arrives.
    const Case cases[] = {
        {"1", 6, "\t", 0, 8},     {"1", 0, "\t", 0, 8},   {"1", 8, "\t", 0, 16},
        {"1", 72, "\t", 1, 0},    {"2", 128, "\t", 1, 0}, {"2", 130, "\t", 1, 0},
        {"2", 120, "\t", 0, 128}, {"1", 79, "x", 1, 0},   {"2", 131, "x", 1, 0},
        {"1", 78, "x", 0, 79},    {"1", 10, "\n", 1, 0},  {"1", 10, "\r", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " at " + std::to_string(c.column));
        mono_reset();
        start(c.setting);
        mono.cursor_column = c.column;
        mono_print(c.text);
        EXPECT_EQ(mono.cursor_row, c.row_after);
        EXPECT_EQ(mono.cursor_column, c.column_after);
    }
}

TEST_F(MonoTest, TheLastRowScrollsTheScreen) {
    start("1");
    // The 25th line feed comes on row 24 and scrolls once, so L00 is lost, L24 moves up to row 23
    // and the last row is empty.
    for (int i = 0; i < 25; ++i) mono_printf("L%02d\n", i);
    EXPECT_EQ(mono.cursor_row, 24);
    EXPECT_EQ(row_text(0), "L01");
    EXPECT_EQ(row_text(23), "L24");
    EXPECT_EQ(row_text(24), "");
    // A full line on the last row wraps by scrolling too.
    mono_print(std::string(81, 'z').c_str());
    EXPECT_EQ(row_text(23), std::string(80, 'z'));
    EXPECT_EQ(row_text(24), "z");
    EXPECT_EQ(row_text(0), "L02");
}

TEST_F(MonoTest, PrintAtPutsTheCursorBack) {
    start("2");
    mono_print("ab");
    mono_printf_at(5, 100, "%s=%d", "n", 7);
    EXPECT_EQ(mono_char_at(5, 100), 'n');
    EXPECT_EQ(mono_char_at(5, 102), '7');
    EXPECT_EQ(mono.cursor_row, 0);
    EXPECT_EQ(mono.cursor_column, 2);
    // Each position is just or well outside the 132 by 25 screen. The cursor must stay where it
    // was even when nothing can be placed.
    for (auto [row, column] : {std::pair{-1, 0}, {25, 0}, {0, 132}, {0, -5}}) {
        mono_printf_at(row, column, "off");
        EXPECT_EQ(mono.cursor_column, 2);
    }
    mono_clear();
    EXPECT_EQ(row_text(5), "");
    // Clearing writes spaces, which tells a cleared cell from one that was never written and holds
    // 0.
    EXPECT_EQ(mono_char_at(5, 100), ' ');
    EXPECT_EQ(mono.cursor_row, 0);
    EXPECT_EQ(mono.cursor_column, 0);
}

TEST_F(MonoTest, LongFormatsAreCutAtTheBuffer) {
    start("3");
    std::string big(5000, 'q');
    mono_printf("%s", big.c_str());
    // 2047 characters of 132-column lines: 15 full rows and 67 more.
    EXPECT_EQ(mono.cursor_row, 15);
    EXPECT_EQ(mono.cursor_column, 2047 - 15 * 132);
}

TEST_F(MonoTest, TextIsMirroredToAFile) {
    start("1");
    mono_print("hello\n");
    mono_printf("%d\tend\n", 5);
    // The file is read while the console is still on, so the text must have reached it by now. It
    // holds the characters as printed: the tab is not expanded to spaces.
    std::ifstream in(MONO_MIRROR_FILE);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "hello\n5\tend\n");
}

}  // namespace
