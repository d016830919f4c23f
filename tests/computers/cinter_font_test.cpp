/*
 * These tests load fonts from the test library, select them and check where text lands, which
 * colour is set and how failed loads end. Fonts with one glyph of known advance and height make
 * the expected coordinates plain arithmetic. Selection is global state, so the measuring and
 * drawing calls depend on the last cinter_font_select. Handles loaded in a test are freed there;
 * the fixture frees its own.
 */
#include "computers/cinter_font.h"

#include "tests/computers/cinter_fixture.h"

namespace {

using Font = CinterTest;

// A font whose 'A' is `advance` wide and `rows` high.
std::vector<uint8_t> one_glyph_font(int advance, int rows) {
    // The advance is what alignment measures, while the drawn shape stays 8 columns wide, so a
    // routine that used the shape's width would give other positions.
    databuild::FgfGlyph g;
    g.advance = advance;
    g.width = 8;
    g.rows.assign(size_t(rows), "########");
    return databuild::fgf_build('A', {g});
}

TEST_F(Font, PlacesTextAndHotSpotsByAlignment) {
    entries.push_back({"wide.fgf", one_glyph_font(41, 6)});
    entries.push_back({"tall.fgf", one_glyph_font(50, 11)});
    open_library();
    FontHandle wide{}, tall{};
    ASSERT_EQ(cinter_font_load("WIDE.FGF", lib, &wide), 1);
    ASSERT_EQ(cinter_font_load("tall.fgf", lib, &tall), 1);
    cinter_font_select(&wide);
    // The odd advance of 41 pins the rounding: the centred start is 100 - 41 / 2 = 80, and the
    // right-aligned one is 100 - 41 = 59.
    EXPECT_EQ(cinter_text_start_x(100, ALIGN_CENTRE, "A"), 80);
    EXPECT_EQ(cinter_text_start_x(100, ALIGN_RIGHT, "A"), 59);
    EXPECT_EQ(cinter_text_start_x(100, ALIGN_LEFT, "A"), 100);
    gk_colour(9);
    cinter_text_centre(50, 100, "A");
    EXPECT_EQ(at(80, 50), 9);  // top row at y, left column at the start
    EXPECT_EQ(at(79, 50), 0);
    EXPECT_EQ(at(80, 49), 0);

    cinter_font_select(&tall);
    // The spot is the text's box with a margin of 2: top 100 - 2 = 98, bottom 100 + 11 + 2 = 113,
    // left 200 - 2 = 198, right 200 + 50 + 2 = 252.
    const HotSpot* s = cinter_hotspot_text_left(100, 200, "A", 1, 3, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->top, 98);
    EXPECT_EQ(s->bottom, 113);
    EXPECT_EQ(s->left, 198);
    EXPECT_EQ(s->right, 252);
    // List 8 is past the last valid list, so no spot is made.
    EXPECT_EQ(cinter_hotspot_text_left(100, 200, "A", 8, 3, nullptr), nullptr);

    // Null selects the default font (the fixture's small11 here).
    default_font = font;
    cinter_font_select(nullptr);
    EXPECT_EQ(gk_font_current(), font.slot);
    // Cleared again because it shares the slot of the fixture's font, which TearDown frees.
    default_font = FontHandle{};
    cinter_font_free(&wide);
    cinter_font_free(&tall);
    EXPECT_EQ(wide.image, nullptr);
    EXPECT_EQ(wide.slot, 0);
}

TEST_F(Font, ColourRoles) {
    // Only four roles map to other colours. Role 13 sits between two of them and still passes
    // through as itself.
    struct Case {
        int32_t role, colour;
    } cases[] = {{10, 252}, {11, 250}, {12, 251}, {14, 253}, {7, 7}, {13, 13}, {255, 255}};
    for (const Case& c : cases) {
        cinter_colour_role(c.role);
        EXPECT_EQ(gk_get_colour(), c.colour) << c.role;
    }
    // The sum is 241, and its half is rounded down.
    EXPECT_EQ(cinter_midpoint(100, 141), 120);
}

TEST_F(Font, MissingFontEndsTheProgramWithTheFixedText) {
    open_library();
    dir.write("OTHER.RES", databuild::library_build({{"other.dat", {1, 2, 3}}}, true));
    const int32_t other = MFS_INIT(0, "OTHER.RES");
    ASSERT_GT(other, 0);
    FontHandle f{};
    // The message carries a fixed name: small11.fgf is asked for, yet the text names COGNAC10.FGF.
    EXPECT_EXIT(cinter_font_load("small11.fgf", other, &f), ::testing::ExitedWithCode(1),
                "FATAL ERROR, FRONTEND: Could not access font file - COGNAC10.FGF\n");
}

TEST_F(Font, FullSlotTableOrBadImageLeavesTheHandleEmpty) {
    entries.push_back({"bad.fgf", std::vector<uint8_t>{'F', 'G', 'X', '1', 0, 0, 0, 0}});
    open_library();
    FontHandle bad{};
    EXPECT_EQ(cinter_font_load("bad.fgf", lib, &bad), 0);
    EXPECT_EQ(bad.image, nullptr);
    // With the fixture's own font these 31 fill 32 slots. That the last one still loads also shows
    // that the rejected bad.fgf kept no slot.
    std::vector<FontHandle> more(31);
    for (FontHandle& h : more) ASSERT_EQ(cinter_font_load("small11.fgf", lib, &h), 1);
    FontHandle extra{};
    EXPECT_EQ(cinter_font_load("small11.fgf", lib, &extra), 0);
    EXPECT_EQ(extra.image, nullptr);
    EXPECT_EQ(extra.slot, 0);
    cinter_font_select(&more[3]);
    // Selecting an empty handle changes nothing, so the font selected before it stays current.
    cinter_font_select(&extra);
    EXPECT_EQ(gk_font_current(), more[3].slot);
    for (FontHandle& h : more) cinter_font_free(&h);
}

TEST_F(Font, TextIntoAPictureEqualsTextOnTheScreen) {
    open_library();
    gk_colour(12);
    gk_justify(0, 0);
    cinter_text(5, 60, ALIGN_CENTRE, "Orbit 42");
    BitmapObject screen{};
    // A capacity of 0 lets the capture allocate the buffer itself.
    ASSERT_EQ(cinter_bitmap_capture(&screen, 0, 0, 30, 120, 0), 1);
    BitmapObject drawn{};
    cinter_bitmap_create(&drawn, nullptr, 30, 120);
    cinter_bitmap_text(&drawn, 5, 60, ALIGN_CENTRE, "Orbit 42");
    ASSERT_NE(drawn.pixels, nullptr);
    EXPECT_EQ(std::memcmp(drawn.pixels, screen.pixels, 30 * 120), 0);
    int h = 0, v = 0;
    gk_get_justify(&h, &v);
    EXPECT_EQ(h, 0);  // put back
    EXPECT_EQ(v, 0);
    // Counts the text's pixels, because two blank pictures would pass the comparison as well.
    int ink = 0;
    for (int i = 0; i < 30 * 120; ++i) ink += drawn.pixels[i] == 12;
    EXPECT_GT(ink, 20);
    cinter_bitmap_free(&screen);
    cinter_bitmap_free(&drawn);
}

}  // namespace
