/*
 * Exercises the 256-colour palette from three sides: the array in memory, the DAC read back
 * through the platform layer, and the darken_remap table derived from the colours. The fixture
 * sets up a temporary directory, writes generated .PAL files into it, and the tests compare loaded
 * bytes with freshly generated ones. Colours 0-159 and 160-255 come from different files, so they
 * are checked apart. A load leaves the screen faded, and the new colours reach the DAC when
 * palette_restore runs. Much of the state is global (palette_faded, daynight_level, panel_view,
 * log_level), so tests set it by hand before the call under test.
 */
#include "gfx2d/palette.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/debuglog.h"
#include "core/paths.h"
#include "flight/cockpit_panel.h"
#include "gfx2d/screen.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "scene/game_palette.h"
#include "shell/gfx2d_hooks.h"
#include "tests/support/golden.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/palette_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// 256 entries of three bytes, so channel k of colour c sits at c * 3 + k: dac()[15] is the first
// channel of colour 5.
Bytes dac() {
    Bytes d(768);
    plat_dac_read(0, 256, d.data());
    return d;
}
// Returns a copy of the live palette, which lets a test keep a snapshot across a later load. The
// pointer range relies on the entries lying back to back, three bytes apiece.
Bytes kept(int first, int count) {
    return Bytes(&palette[first][0], &palette[first][0] + count * 3);
}
// The same cut from a generated file image, so kept(160, 96) and slice(file, 160, 96) are both 288
// bytes and compare directly.
Bytes slice(const Bytes& p, int first, int count) {
    return Bytes(p.begin() + first * 3, p.begin() + (first + count) * 3);
}

class Palette : public ::testing::Test {
   protected:
    void SetUp() override {
        plat_init();
        plat_reset_for_tests();
        log_level = 0;
        log_file = nullptr;
        // Set before init_graph_mode, the order DarkenedBoxHasCutCorners also uses to change
        // resolution.
        hires = 0;
        init_graph_mode();
        palette_reset();
        dir.write("orbitane.ini", "[ORBITANE]\r\nhome=.\r\n");
        dir.mkdir("ste");
    }
    // The missing-region test closes its temporary log while log_file still points at it, and the
    // hooks test ends with null hooks registered. Both are undone here so that the next test in
    // the process starts from the regular setup.
    void TearDown() override {
        file_shutdown();
        log_level = 0;
        log_file = nullptr;
        palette_reset();
        register_2d_hooks();
    }
    // The files have to exist before file_init runs, which is why SetUp leaves that call to this
    // helper. Tests that skip the helper still reach file_shutdown in TearDown, so the shutdown
    // must accept a file layer that was not started by the test.
    void with_palettes(bool with_default = true) {
        if (with_default) dir.write("ste/DEFAULT.PAL", databuild::default_palette());
        dir.write("ste/DESERT.PAL", databuild::region_palette("DESERT"));
        file_init();
    }
    TempDir dir;
};

// The expected entry is 64 plus half the largest channel, rounded down: 63 gives 64 + 31 = 95, and
// {1, 2, 3} gives 64 + 1 = 65. In the signed row 200 loses to 4, hence 64 + 2 = 66.
TEST_F(Palette, DarkenRemapIsHalfTheBrightestChannelInTheGreys) {
    struct Case {
        uint8_t r, g, b, want;
    } cases[] = {{40, 20, 10, 84},
                 {0, 0, 0, 64},
                 {63, 63, 63, 95},
                 {1, 2, 3, 65},
                 {10, 50, 20, 89},
                 // Channels compare as signed bytes: 200 counts as -56.
                 {200, 4, 0, 66}};
    for (const Case& c : cases) {
        palette[200][0] = c.r;
        palette[200][1] = c.g;
        palette[200][2] = c.b;
        darken_remap_update(200);
        EXPECT_EQ(darken_remap[200], c.want) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

TEST_F(Palette, LoadsTheLowerPartFromDefaultAndTheUpperFromTheRegion) {
    with_palettes();
    Bytes def = databuild::default_palette(), desert = databuild::region_palette("DESERT");
    // A null region name reads the lower 160 colours alone; the named load below then fills the
    // upper 96 without disturbing them.
    palette_load(nullptr, 0);
    EXPECT_EQ(kept(0, 160), slice(def, 0, 160));
    EXPECT_EQ(kept(160, 96), Bytes(96 * 3, 0));  // the upper part is not read
    palette_load("DESERT", 3);
    EXPECT_EQ(kept(0, 160), slice(def, 0, 160));
    EXPECT_EQ(kept(160, 96), slice(desert, 160, 96));
    EXPECT_EQ(palette_terrain_flag, 3);
    // darken_remap follows every load.
    for (int c : {0, 15, 100, 200, 255}) {
        // Colours 0, 15 and 100 come from DEFAULT.PAL, 200 and 255 from the region file, so the
        // remap is checked on both sides of the split.
        int m = std::max({palette[c][0], palette[c][1], palette[c][2]});
        EXPECT_EQ(darken_remap[c], 64 + m / 2) << c;
    }
}

// What the palette asks of the game goes through the registered hooks, in
// their places: the region hook with the flag after the region's colours and
// before darken_remap follows them, the day level at a fade and a restore
// (level already -1), the fade's end last. Without hooks the palette alone.
TEST_F(Palette, HooksRunWhereTheGameIsAsked) {
    with_palettes();
    // Static storage lets the lambdas below append without a capture, so they stay convertible to
    // plain function pointers. It also outlives one run of the test, hence the clear().
    static std::string seen;
    seen.clear();
    palette_hooks_register(
        [](int32_t flag) {
            seen += "region " + std::to_string(flag) + ";";
            palette[200][0] = palette[200][1] = palette[200][2] = 2;
        },
        [] { seen += "day " + std::to_string(daynight_level) + ";"; },
        [] { seen += "faded;"; });
    // The region hook paints colour 200 as {2, 2, 2}, so a remap of 64 + 2 / 2 = 65 shows that
    // darken_remap was computed after the hook. In the recorded string the load accounts for the
    // fade (day, faded) and then the region; the last day entry is the restore.
    palette_load("DESERT", 5);
    EXPECT_EQ(darken_remap[200], 65);
    palette_restore();
    EXPECT_EQ(seen, "day -1;faded;region 5;day -1;");

    palette_hooks_register(nullptr, nullptr, nullptr);
    // The value 3 survives a fade here, whereas with the regular hooks it becomes -1: the panel
    // reset is the work of a hook and not of the palette code.
    panel_view = 3;
    palette_load("DESERT", 1);
    palette_restore();
    EXPECT_EQ(kept(160, 96), slice(databuild::region_palette("DESERT"), 160, 96));
    EXPECT_EQ(palette_terrain_flag, 1);
    EXPECT_EQ(panel_view, 3);
    EXPECT_EQ(seen, "day -1;faded;region 5;day -1;");
}

TEST_F(Palette, MissingRegionPaletteFallsBackToDefaultWithALogLine) {
    with_palettes();
    FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    log_file = log;
    log_level = 1;
    palette_load("NOWHERE", 0);
    EXPECT_EQ(kept(160, 96), slice(databuild::default_palette(), 160, 96));
    // A stream that has been written needs a repositioning call before it may be read. fgets keeps
    // the newline, so the expected text ends in one too.
    std::rewind(log);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, log), nullptr);
    EXPECT_STREQ(line, (std::string(file_path(DIR_STE, "NOWHERE.PAL")) +
                        " could not be loaded, using DEFAULT.PAL\n")
                           .c_str());
    std::fclose(log);
}

TEST_F(Palette, MissingDefaultLeavesThePaletteAsItWas) {
    with_palettes(false);
    // A varied pattern within 0-63 (colour 70 gets 6), so that clearing or partly overwriting the
    // palette would show in the comparison.
    for (int c = 0; c < 256; ++c) palette[c][0] = palette[c][1] = palette[c][2] = uint8_t(c % 64);
    Bytes before = kept(0, 256);
    palette_load(nullptr, 0);
    EXPECT_EQ(kept(0, 256), before);
    // Both the region file and its fallback are missing here, and the colours must still survive.
    palette_load("NOWHERE", 0);
    EXPECT_EQ(kept(0, 256), before);
    // The region palette alone still loads.
    palette_load("DESERT", 0);
    EXPECT_EQ(kept(160, 96), slice(databuild::region_palette("DESERT"), 160, 96));
}

TEST_F(Palette, ReadOnlyPaletteFilesLoad) {
    with_palettes();
    // Mode 0444 takes away write permission, so a loader that asked for more than reading would be
    // refused under an ordinary account. DEFAULT.PAL gets the same mode because the load reads it
    // for the lower colours.
    chmod(dir.host("ste/DESERT.PAL").c_str(), 0444);
    chmod(dir.host("ste/DEFAULT.PAL").c_str(), 0444);
    palette_load("DESERT", 0);
    EXPECT_EQ(kept(160, 96), slice(databuild::region_palette("DESERT"), 160, 96));
}

TEST_F(Palette, FadeOutBlanksOnceAndRestoreWritesThePaletteBack) {
    with_palettes();
    enter_graph_mode();
    palette_load(nullptr, 0);
    palette_load("DESERT", 0);
    // The loads themselves faded the screen: the DAC is black although the palette array already
    // holds the new colours.
    EXPECT_EQ(palette_faded, 1);
    EXPECT_EQ(dac(), Bytes(768, 0));
    EXPECT_EQ(panel_view, -1);

    // The screen was cleared and shown black.
    std::memset(back_buffer, 7, 64000);
    palette_restore();
    EXPECT_EQ(palette_faded, 0);
    EXPECT_EQ(dac(), kept(0, 256));  // no day cycle: 160-255 at full strength
    // Restore without a fade does nothing.
    uint8_t grey[3] = {9, 9, 9};
    // A marker written behind the palette's back. Had the restore rewritten the DAC, the 9 in byte
    // 5 * 3 = 15 would be gone; with palette_faded at 0 it must stay.
    plat_dac_write(5, 1, grey);
    palette_restore();
    EXPECT_EQ(dac()[15], 9);

    panel_view = 3;
    palette_fade_out();
    EXPECT_EQ(dac(), Bytes(768, 0));
    EXPECT_EQ(back_buffer[100], 0);
    EXPECT_EQ(plat_video_memory()[100], 0);
    EXPECT_EQ(panel_view, -1);
    // A second fade does not touch the DAC again.
    plat_dac_write(5, 1, grey);
    palette_fade_out();
    EXPECT_EQ(dac()[15], 9);
    palette_restore();
    GoldenFrame shown = golden_from_video();
    EXPECT_EQ(shown.dac, kept(0, 256));
}

TEST_F(Palette, FadeWithTheLogOnStandardOutputLeavesTheDac) {
    enter_graph_mode();
    // A restore clears palette_faded, so the fade below is not skipped as a repeated one.
    palette_restore();
    uint8_t grey[3] = {20, 20, 20};
    plat_dac_write(1, 1, grey);
    log_level = -1;
    panel_view = 2;
    palette_fade_out();
    EXPECT_EQ(palette_faded, 1);
    EXPECT_EQ(dac()[3], 20);
    EXPECT_EQ(panel_view, -1);
}

TEST_F(Palette, FadeInTextModeBlanksEveryEntry) {
    plat_video_mode_set(PLAT_MODE_TEXT);
    palette_fade_out();
    EXPECT_EQ(dac(), Bytes(768, 0));
}

TEST_F(Palette, DayAndNightLevels) {
    // The cases fit p - 230 in the morning and 770 - p in the evening, held within 1 to 63: 260
    // gives 30, 751 gives 19. palette_daylight switches between 0 and 63 at level 20, so 750 is
    // day and 751 is night.
    struct Case {
        int32_t p, level, palette_daylight;
    } cases[] = {{240, 10, 0}, {260, 30, 63}, {500, 63, 63}, {0, 1, 0},     {230, 1, 0},
                 {231, 1, 0},  {250, 20, 63}, {293, 63, 63}, {707, 63, 63}, {750, 20, 63},
                 {751, 19, 0}, {769, 1, 0},   {999, 1, 0}};
    for (const Case& c : cases) {
        // Forgetting the level is needed because neighbouring cases share one (0, 230 and 231 all
        // give 1), and an unchanged level would report daynight_changed as 0.
        daynight_level = -1;
        palette_daynight_at(c.p);
        EXPECT_EQ(daynight_level, c.level) << "p " << c.p;
        EXPECT_EQ(palette_daylight, c.palette_daylight) << "p " << c.p;
        EXPECT_EQ(daynight_changed, 1);
    }
    // The same level again changes nothing.
    palette_daynight_at(999);
    EXPECT_EQ(daynight_changed, 0);
}

TEST_F(Palette, CyclePositionNeverTraps) {
    // The result is the remainder in thousandths of the length: 4000000000 mod 1440 is 1120, and
    // 1120 * 1000 / 1440 is 777. A length of zero or below gives 0 instead of a division, and the
    // last row needs a product wider than 32 bits.
    struct Case {
        uint32_t minutes;
        int32_t length, p;
    } cases[] = {{0, 1000, 0},
                 {1240, 1000, 240},
                 {599, 600, 998},
                 {600, 600, 0},
                 {12345, 0, 0},
                 {12345, -60, 0},
                 {4000000000u, 1440, 777},
                 {4000000000u, 2000000000, 0},
                 {3999999999u, 2000000000, 999}};
    for (const Case& c : cases)
        EXPECT_EQ(daynight_cycle_position(c.minutes, c.length), c.p)
            << c.minutes << " mod " << c.length;
}

TEST_F(Palette, NoCommandedCraftLeavesTheDayAlone) {
    daynight_level = 40;
    palette_daynight();
    EXPECT_EQ(daynight_changed, 0);
    EXPECT_EQ(daynight_level, 40);
}

TEST_F(Palette, SkyAndHorizonColoursOfALevel) {
    for (int c = 160; c < 256; ++c) palette[c][0] = palette[c][1] = palette[c][2] = 33;
    palette[213][0] = 0, palette[213][1] = 9, palette[213][2] = 18;
    palette[181][0] = 63, palette[181][1] = 30, palette[181][2] = 0;
    palette_daynight_at(260);  // level 30: sky red 22..50, green 22..30, blue 30
    // Widened to int because a uint8_t sent to a stream prints as a character.
    struct Rgb {
        int r, g, b;
    };
    auto rgb = [](int c) { return Rgb{palette[c][0], palette[c][1], palette[c][2]}; };
    auto expect = [&](int c, Rgb want) {
        Rgb got = rgb(c);
        EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
            << "colour " << c << ": " << got.r << "," << got.g << "," << got.b;
    };
    expect(240, {22, 22, 30});
    expect(251, {50, 30, 30});
    for (int c = 252; c < 256; ++c) expect(c, {50, 30, 30});  // entries 12-15 repeat 11
    expect(214, {0, 9, 18});                                  // from colour 213 ...
    expect(223, {50, 30, 30});                                // ... to colour 254
    expect(182, {63, 30, 0});
    expect(191, {50, 30, 30});
    expect(200, {33, 33, 33});  // not a day and night colour
    EXPECT_EQ(darken_remap[251], 64 + 25);
    EXPECT_EQ(darken_remap[182], 64 + 31);
    // Not faded: 160-255 reach the DAC scaled by 30 / 64.
    Bytes d = dac();
    // Integer scaling rounds down: 22 * 30 / 64 is 10 and 33 * 30 / 64 is 15. Colour 200 is scaled
    // as well, although the day cycle leaves its stored value alone.
    EXPECT_EQ(d[240 * 3 + 0], 22 * 30 / 64);
    EXPECT_EQ(d[240 * 3 + 2], 30 * 30 / 64);
    EXPECT_EQ(d[200 * 3], 33 * 30 / 64);
    EXPECT_EQ(d[159 * 3], 0);  // the fixed colours are not touched

    // Night: level 5 darkens the sky to its floor, and the DAC factor stops at 12.
    palette_daynight_at(235);
    expect(240, {3, 3, 6});
    expect(255, {6, 6, 6});
    EXPECT_EQ(dac()[200 * 3], 33 * 12 / 64);

    // While faded the colours change in memory only.
    palette_faded = 1;
    uint8_t marker[3] = {1, 2, 3};
    plat_dac_write(240, 1, marker);
    palette_daynight_at(500);
    // Level 63 gives 63 * 3 / 4 = 47 in the first sky entry, yet the marker's 1 is still in the
    // DAC.
    expect(240, {47, 47, 63});
    EXPECT_EQ(dac()[240 * 3], 1);
}

TEST_F(Palette, DarkenedBoxHasCutCorners) {
    for (int32_t resolution : {0, 1}) {
        hires = resolution;
        init_graph_mode();
        std::memset(back_buffer, 200, BACK_BUFFER_SIZE);
        palette[200][0] = 40, palette[200][1] = 20, palette[200][2] = 10;
        darken_remap_update(200);
        GoldenFrame expected = golden_from_back_buffer();
        int32_t b = 5 << resolution, x0 = 10, y0 = 10, x1 = 60 + 40 * resolution,
                y1 = 40 + 40 * resolution;
        for (int32_t y = y0; y <= y1; ++y) {
            // The inset shrinks by one a row from the top and grows again towards the bottom. With
            // b = 5 and rows 10 to 40, row 10 is cut by 5, rows 15 to 35 by 0 and row 40 by 5. The
            // bottom row belongs to the box, while column x1 does not.
            int32_t inset = std::max({b - (y - y0), y - (y1 - b), 0});
            for (int32_t x = x0 + inset; x < x1 - inset; ++x)
                expected.pixels[size_t(y) * size_t(screen_width) + size_t(x)] = 84;
        }
        palette_darken_box(x0, y0, x1, y1);
        EXPECT_FRAMES_EQUAL(golden_from_back_buffer(), expected,
                            resolution ? "darken_box_hires" : "darken_box_lowres");
        // The first row, the middle and the last row.
        EXPECT_EQ(back_buffer[y0 * screen_width + x0 + b - 1], 200);
        EXPECT_EQ(back_buffer[y0 * screen_width + x0 + b], 84);
        EXPECT_EQ(back_buffer[(y0 + b) * screen_width + x0], 84);
        EXPECT_EQ(back_buffer[(y0 + b) * screen_width + x1], 200);
        EXPECT_EQ(back_buffer[y1 * screen_width + x1 - b], 200);
    }
    // Partly off the screen: no write outside it.
    hires = 0;
    init_graph_mode();
    palette_darken_box(-50, -50, 400, 300);
    palette_darken_box(100, 100, 90, 90);
}

}  // namespace
