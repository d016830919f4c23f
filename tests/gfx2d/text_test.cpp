/*
 * Checks bitmap text drawn into the back buffer and masked keyboard entry drawn in video memory.
 * Both fixtures set the graphics state up again before each test: Text reads pixels back through
 * row_table, while TextEntry feeds key codes and inspects the returned string or the screen. The
 * mode, clip rectangle and current entry live outside the fixtures, so a test that changes hires
 * must rerun init_graph_mode, and TearDown ends the entry. The last test compares whole frames
 * with stored checksums.
 */
#include "gfx2d/text.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx2d/builtin_fonts.h"
#include "gfx2d/clip.h"
#include "gfx2d/screen.h"
#include "platform/gkit.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "tools/databuild/font_writer.h"

namespace {

class Text : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        plat_reset_for_tests();
        // init_graph_mode must run after hires is set; the tests that switch resolution keep the
        // same order.
        hires = 1;
        init_graph_mode();
        clip_reset();
        clear_back_buffer(0);
    }
    static int px(int x, int y) { return row_table[y][x]; }
    // The columns of one row as '#' (colour c) and '.' (anything else).
    static std::string row_art(int x, int y, int n, int c) {
        std::string s;
        for (int i = 0; i < n; ++i) s += px(x + i, y) == c ? '#' : '.';
        return s;
    }
};

TEST_F(Text, GlyphsWidthsAndLowerCase) {
    EXPECT_EQ(text_width("ab", 1), 10);
    EXPECT_EQ(text_width("AB", 1), 10);
    EXPECT_EQ(text_glyph_index('a'), text_glyph_index('A'));
    EXPECT_EQ(text_glyph_index(' '), 0);
    EXPECT_EQ(text_glyph_index('_'), 63);
    // 0xE1 loses its top bit and becomes 0x61, 'a', which folds to 'A': 65 - 32 = 33.
    EXPECT_EQ(text_glyph_index(0xE1), 33);  // above 127 wraps into the same glyphs
    draw_text("ab", 100, 50, 0, 1, 7);
    // Each glyph is preceded by its blank column: A at 101..104, B at 106..109.
    for (int r = 0; r < 7; ++r) {
        std::string expect =
            std::string(".") + builtin_glyph_row(1, 33, r) + "." + builtin_glyph_row(1, 34, r);
        EXPECT_EQ(row_art(100, 50 + r, 10, 7), expect) << "row " << r;
    }
    EXPECT_EQ(row_art(100, 57, 10, 7), "..........");
}

TEST_F(Text, AlignmentFlags) {
    // The offsets follow from "AB" being 10 wide and 7 high: half the height rounds down to 3, and
    // centring beats right or bottom when both are set.
    struct Case {
        int flags;
        int dx, dy;  // where the text's top-left corner lands from (x, y)
    } cases[] = {
        {0, 0, 0},
        {TEXT_CENTRE_X, -5, 0},
        {TEXT_RIGHT, -10, 0},
        {TEXT_CENTRE_X | TEXT_RIGHT, -5, 0},  // centring wins
        {TEXT_CENTRE_Y, 0, -3},
        {TEXT_BOTTOM, 0, -7},
        {TEXT_CENTRE_Y | TEXT_BOTTOM, 0, -3},
    };
    for (const Case& c : cases) {
        clear_back_buffer(0);
        draw_text("AB", 200, 100, c.flags, 1, 9);
        // Row 0 of A is ".##." after its blank column.
        EXPECT_EQ(row_art(200 + c.dx, 100 + c.dy, 5, 9), "..##.") << c.flags;
    }
}

TEST_F(Text, OpaqueClearsTheGaps) {
    clear_back_buffer(5);
    draw_text("A", 10, 10, TEXT_OPAQUE, 1, 9);
    EXPECT_EQ(px(10, 10), 0);  // the leading blank column
    EXPECT_EQ(px(12, 10), 9);
    EXPECT_EQ(px(15, 10), 5);  // past the glyph
    clear_back_buffer(5);
    draw_text("A", 10, 10, 0, 1, 9);
    EXPECT_EQ(px(10, 10), 5);
}

TEST_F(Text, ClippedRowByRowAndColumnByColumn) {
    // ymin is inclusive: H's row 2 falls on y 12 and is cut, row 3 on y 13 is drawn.
    clip_rect.ymin = 13;
    draw_text("H", 10, 10, 0, 1, 9);  // H: "#..#" on rows 0-2, "####" on row 3
    EXPECT_EQ(row_art(10, 12, 5, 9), ".....");
    EXPECT_EQ(row_art(10, 13, 5, 9), ".####");
    clip_reset();
    // H's left stem at x 11 survives, its right stem at x 14 does not.
    clip_rect.xmax = 12;
    clip_rect.ymax = 14;
    clear_back_buffer(0);
    draw_text("H", 10, 10, 0, 1, 9);
    EXPECT_EQ(row_art(10, 10, 5, 9), ".#...");
    EXPECT_EQ(row_art(10, 15, 5, 9), ".....");
    // Far off the buffer: nothing is written, nothing faults.
    clip_rect = {-1000, 5000, -1000, 5000};
    draw_text("HELLO", -20, 478, 0, 1, 9);
    draw_text("HELLO", 636, -3, 0, 1, 9);
    draw_text(nullptr, 0, 0, 0, 1, 9);
}

TEST_F(Text, FontZeroIsFiveRowsOnlyInLowResolution) {
    draw_text("A", 0, 0, 0, 0, 9);
    EXPECT_EQ(px(1, 6), 9);  // row 6 of the 7-row A in 640x480
    hires = 0;
    init_graph_mode();
    clip_reset();
    clear_back_buffer(0);
    draw_text("A", 0, 0, 0, 0, 9);
    EXPECT_EQ(row_art(0, 0, 4, 9), "..#.");
    EXPECT_EQ(row_art(0, 4, 4, 9), ".#.#");
    EXPECT_EQ(row_art(0, 5, 4, 9), "....");
    // hires outlasts the test, so the 640x480 mode is put back for whatever runs next.
    hires = 1;
    init_graph_mode();
}

class TextEntry : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        plat_reset_for_tests();
        gk_reset();
        ASSERT_TRUE(gk_mode_set(25));
        font = databuild::fgf_small11();
        gk_font_select(gk_font_register(font.data(), font.size()));
        gk_justify(-1, 1);
        gk_colour(15);
    }
    // Runs even when an ASSERT leaves a test early, so an unfinished entry does not reach the next
    // test.
    void TearDown() override { text_entry_end(); }
    // Returns only the last key's result, null for an empty string. Keep keys at 0x7F or below:
    // where char is signed, higher ones would sign-extend in the uint16_t cast.
    static const char* type(const char* keys) {
        const char* result = nullptr;
        for (const char* k = keys; *k; ++k) result = text_entry_key(uint16_t(*k));
        return result;
    }
    std::vector<uint8_t> font;
};

TEST_F(TextEntry, MaskDecidesEachPosition) {
    // '1' fits the first 9, 'A' is refused without using up a position, '2' fills the second, and
    // '3' finds the mask full.
    text_entry_begin("99", 100, 100);
    EXPECT_EQ(type("1A23"), nullptr);
    const char* text = text_entry_key(0x1C0D);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "12");
    EXPECT_FALSE(text_entry_active());

    // A refuses '5' and takes 'b' with its case kept; X refuses 0x7F but takes '~'.
    text_entry_begin("AX", 100, 100);
    type("5b\x7f~");
    EXPECT_STREQ(text_entry_key(0x1C0D), "b~");
    text_entry_begin("X", 100, 100);
    type("\x7f");
    EXPECT_STREQ(text_entry_key(0x1C0D), "");
}

TEST_F(TextEntry, BackspaceAndEscape) {
    text_entry_begin("XXXX", 100, 100);
    EXPECT_EQ(text_entry_key(0x0E08), nullptr);  // empty: nothing happens
    type("AB");
    text_entry_key(0x0E08);
    type("C");
    EXPECT_STREQ(text_entry_key(0x1C0D), "AC");

    text_entry_begin("XXXX", 100, 100);
    type("AB");
    // Null means the entry goes on, so a cancelled one must return a non-null empty string, even
    // after "AB" was typed.
    const char* text = text_entry_key(0x011B);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
}

TEST_F(TextEntry, DrawsAndErasesOnTheScreen) {
    uint8_t* vm = plat_video_memory();
    // Fills the area around the entry with colour 3, so that any 15 counted later was drawn by the
    // entry.
    for (int y = 90; y < 120; ++y)
        for (int x = 90; x < 140; ++x) vm[y * 640 + x] = 3;
    text_entry_begin("XX", 100, 100);
    // Counts pixels of colour 15 over the 11 rows from y 100, for x0 up to but not including x1.
    auto lit = [&](int x0, int x1) {
        int n = 0;
        for (int y = 100; y < 111; ++y)
            for (int x = x0; x < x1; ++x) n += vm[y * 640 + x] == 15;
        return n;
    };
    EXPECT_GT(lit(100, 104), 0);  // the cursor
    type("H");
    EXPECT_GT(lit(100, 104), 0);  // the H
    EXPECT_GT(lit(105, 109), 0);  // the cursor after it
    text_entry_key(0x0E08);
    EXPECT_EQ(lit(105, 109), 0);  // cursor moved back, H erased
    EXPECT_GT(lit(100, 104), 0);
    text_entry_key(0x011B);
    EXPECT_EQ(lit(90, 140), 0);  // everything erased in the background colour
}

}  // namespace

#include "tests/support/golden.h"

namespace {

// Every glyph of both fonts with the flags, pinned by checksum.
TEST_F(Text, AllGlyphsGolden) {
    uint8_t dac[768];
    // Components stay within 0..63. Entry 15, for example, gets 60, 69 & 63 = 5 and 78 & 63 = 14.
    for (int i = 0; i < 768; ++i) dac[i] = uint8_t((i / 3) * 4 + i % 3 * 9) & 63;
    // Characters 32 to 95, one for each of the 64 glyphs; the 65th byte stays zero and ends the
    // string.
    char line[65] = {};
    for (int g = 0; g < 64; ++g) line[g] = char(32 + g);
    draw_text(line, 4, 4, 0, 1, 15);
    draw_text(line, 636, 20, TEXT_RIGHT, 1, 12);
    draw_text("CENTRED OPAQUE", 320, 240, TEXT_CENTRE_X | TEXT_CENTRE_Y | TEXT_OPAQUE, 1, 14);
    // The high-resolution frame is taken here because the back buffer is cleared and redrawn at
    // 320x200 below.
    GoldenFrame high = golden_from_rows(back_buffer, 640, 480, 640, dac);
    hires = 0;
    init_graph_mode();
    clip_reset();
    clear_back_buffer(0);
    draw_text(line, 2, 2, 0, 0, 15);
    draw_text("BOTTOM RIGHT", 318, 198, TEXT_BOTTOM | TEXT_RIGHT, 0, 10);
    GoldenFrame low = golden_from_rows(back_buffer, 320, 200, 320, dac);
    hires = 1;
    init_graph_mode();
    EXPECT_GOLDEN(high, "text_font1", 0xb03928a1u);
    EXPECT_GOLDEN(low, "text_font0", 0xe59ca8afu);
}

}  // namespace
