/*
 * Draws stars, the sun, dust and the horizon into the back buffer through hand-built cameras, then
 * checks single pixels, counts of a colour range, or the global tables the drawing code changes.
 * The code under test works on globals, so the fixture puts the view, the options, the random seed
 * and the twinkle state into a known condition before each test and restores the options and the
 * region pointer afterwards. A test usually overwrites the star or dust tables, chooses a camera
 * whose projection can be worked by hand, and then calls stars_draw or horizon_draw. Where pixels
 * are compared across several draws, the test clears or refills the buffer itself between them.
 */
#include "scene/stars.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/fixed.h"
#include "core/random.h"
#include "flight/tacscope_region.h"
#include "gfx2d/palette.h"
#include "gfx2d/screen.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "scene/stages.h"
#include "scene/view.h"
#include "tests/gfx2d/draw_fixture.h"
#include "tools/databuild/sintab.h"
#include "world/region.h"

namespace {

constexpr int32_t ONE = 0x40000000;

// Camera rows given as world directions (x sideways, y up, depth).
Matrix34 camera_rows(Vec3 x, Vec3 y, Vec3 z) {
    // Value initialisation leaves the elements not assigned below at zero.
    Matrix34 m{};
    const Vec3 r[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        m.m[i][0] = r[i].x;
        m.m[i][1] = r[i].y;
        m.m[i][2] = r[i].z;
    }
    return m;
}

Matrix34 identity() {
    return camera_rows({ONE, 0, 0}, {0, ONE, 0}, {0, 0, ONE});
}

// Level, looking along world +x with world +z up.
Matrix34 level() {
    return camera_rows({0, ONE, 0}, {0, 0, ONE}, {ONE, 0, 0});
}

// Both bounds are inclusive, and the whole screen is scanned. Stars are given brightness 16 to 47
// in these tests, so counting that range leaves out the sun's colours, 90 to 93.
int count_colours(int lo, int hi) {
    int n = 0;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (row_table[y][x] >= lo && row_table[y][x] <= hi) ++n;
    return n;
}

class Stars : public ::testing::Test {
   protected:
    void SetUp() override {
        // The sine table has to be in place before a test builds a camera with fix_sincos.
        sintab_set(databuild::sintab_values().data());
        draw_setup(0);
        view_centre_x = view_scale_x = 160;
        view_centre_y = view_scale_y = 100;
        commanded_craft = nullptr;
        scope_region = nullptr;
        camera_position = {0, 0, 0};
        // The options are global, so they are saved before the first change below and copied back
        // in TearDown. Otherwise one test's density or debris setting would leak into the next.
        std::memcpy(saved_options, setup_options, sizeof saved_options);
        setup_options[SETUP_SPACE_DEBRIS] = 0;
        setup_options[SETUP_STARS_DENSITY] = 2;
        setup_options[SETUP_NIGHT_STARS] = 1;
        // stars_init takes its values from the game's random generator, so seeding first gives
        // every test the same star and dust tables.
        game_srand(7);
        stars_init();
        for (int c = 0; c < 256; ++c) darken_remap[c] = uint8_t(c / 4);
        daynight_level = 20;
        palette_daylight = 0;
        twinkle_phase = 16;
        twinkle_step = 1;
    }
    void TearDown() override {
        std::memcpy(setup_options, saved_options, sizeof saved_options);
        scope_region = nullptr;
    }
    // Every star on its own pixel, 2 columns apart, in rows of 150.
    void spread_stars() {
        for (int i = 1; i < STAR_TABLE_SIZE; ++i) {
            const int px = 10 + 2 * (i % 150), py = 10 + 20 * (i / 150);
            // This inverts the projection: with the identity camera and a scale of 160, column 160
            // + 160 * x / z comes back as px. For i = 1, px is 12, x is -148 * 64 and z is 160 *
            // 64, giving 160 - 148 = 12. Distinct pixels matter because overlapping stars would be
            // counted once.
            star_directions[i] = vec3_unit30(Vec3{(px - 160) * 64, (100 - py) * 64, 160 * 64});
            star_brightness[i] = 20;
        }
    }
    int16_t saved_options[SETUP_WORDS];
};

// The phase starts at the upper limit with a positive step, so the first draw must already turn it
// round to 15. Twelve draws lead down to 4, twelve more back to 16, and the last two show the
// second turn. Neither limit is repeated.
TEST_F(Stars, TwinkleRunsBetweenFourAndSixteen) {
    std::vector<int32_t> seen;
    for (int i = 0; i < 26; ++i) {
        stars_draw(identity(), 0);
        seen.push_back(twinkle_phase);
    }
    std::vector<int32_t> expect;
    for (int v = 15; v >= 4; --v) expect.push_back(v);
    for (int v = 5; v <= 16; ++v) expect.push_back(v);
    expect.push_back(15);
    expect.push_back(14);
    EXPECT_EQ(seen, expect);
}

TEST_F(Stars, DensityChoosesTheStarCountAndIsKeptWithinTheTable) {
    spread_stars();
    struct Case {
        int16_t word;
        int drawn;
    };
    // The drawn count is 256 * (word + 1) - 1, since entry 0 of the table is not drawn: word 1
    // gives 511. Word 3 must stay at the 767 of word 2 rather than run past the table, and -1 must
    // behave like 0.
    for (const Case c : {Case{0, 255}, Case{1, 511}, Case{2, 767}, Case{3, 767}, Case{-1, 255}}) {
        std::memset(back_buffer, 0, BACK_BUFFER_SIZE);
        setup_options[SETUP_STARS_DENSITY] = c.word;
        stars_draw(identity(), 0);
        EXPECT_EQ(count_colours(16, 47), c.drawn) << c.word;
    }
}

TEST_F(Stars, InitIsReproducibleAndSetsTheSpaceSun) {
    // The generator is seeded again here and before the second stars_init, so both runs start from
    // the same state whatever SetUp has used up.
    game_srand(99);
    stars_init();
    const Vec3 first = star_directions[300];
    const Vec3 dust = dust_position[5];
    EXPECT_EQ(sun_direction.x, vec3_unit30(Vec3{5, 20, 0}).x);
    EXPECT_EQ(sun_direction.y, vec3_unit30(Vec3{5, 20, 0}).y);
    EXPECT_EQ(sun_direction.z, 0);
    EXPECT_EQ(render_light, &light_vector);
    for (int i = 1; i < STAR_TABLE_SIZE; ++i) {
        ASSERT_NE(star_directions[i].x, 0);
        ASSERT_GE(star_brightness[i], 16);
        ASSERT_LE(star_brightness[i], 47);
    }
    game_srand(99);
    stars_init();
    EXPECT_EQ(star_directions[300].x, first.x);
    EXPECT_EQ(star_directions[300].z, first.z);
    EXPECT_EQ(dust_position[5].y, dust.y);
    // The camera is at the origin here, so the particle's position is also its offset from the
    // eye.
    EXPECT_LE(vec_length(dust.x, dust.y, dust.z), 2064321 + 2);
}

TEST_F(Stars, StarsBehindOrAtTheEyeAreNotDrawn) {
    // With the identity camera these all have negative depth, leaving entries 1 and 2 as the only
    // candidates. Entry 1 would divide by a zero depth if it were projected, while entry 2 lies
    // straight ahead and must land on the view centre.
    for (int i = 1; i < STAR_TABLE_SIZE; ++i) star_directions[i] = {0, 0, -ONE};
    star_directions[1] = {0, 0, 0};        // depth 0
    star_directions[2] = {0, 0, 4 << 16};  // the least depth the product gives: 1 << 18
    star_brightness[2] = 30;
    stars_draw(identity(), 0);
    EXPECT_EQ(count_colours(16, 47), 1);
    EXPECT_EQ(pixel_at(160, 100), 30);
}

TEST_F(Stars, TheSunIsFourDiscsAndNotInTheLastColumnOrRow) {
    setup_options[SETUP_STARS_DENSITY] = 0;
    // The cameras in this test all have a depth row with no z component, so these stars get depth
    // 0 and are not drawn.
    for (int i = 1; i < STAR_TABLE_SIZE; ++i) star_directions[i] = {0, 0, -ONE};
    const Vec3 sun = vec3_unit30(Vec3{5, 20, 0});
    // The camera looks straight at the sun.
    Matrix34 m = camera_rows({0, 0, ONE}, vec3_cross30(Vec3{0, 0, ONE}, sun), sun);
    stars_draw(m, 0);
    // The centre and the two offsets sample three of the discs, which get darker outwards: 93 in
    // the middle, 92 at 6 pixels and 90 at 8.
    EXPECT_EQ(pixel_at(160, 100), 16 + 77);
    EXPECT_EQ(pixel_at(160 + 8, 100), 16 + 74);
    EXPECT_EQ(pixel_at(160 + 6, 100), 16 + 76);

    // Camera rows that put the sun at angle a to the right of the view axis.
    const Vec3 e1 = sun, e3 = {0, 0, ONE}, e2 = vec3_cross30(e3, sun);
    // The sideways row is e1 sin a + e2 cos a and the depth row e1 cos a - e2 sin a. The sun,
    // which is e1, therefore has sideways part sin a and depth cos a, and appears at column 160 +
    // 160 tan a.
    auto turned = [&](int32_t a) {
        int32_t c, sn;
        fix_sincos(c, sn, a, 30);
        Vec3 p, q, r, t;
        vec_scale30(p, e1.x, e1.y, e1.z, sn);
        vec_scale30(q, e2.x, e2.y, e2.z, c);
        vec_scale30(r, e1.x, e1.y, e1.z, c);
        vec_scale30(t, e2.x, e2.y, e2.z, -sn);
        return camera_rows(vec3_plus(p, q), e3, vec3_plus(r, t));
    };
    int found = 0;
    // Column 318 needs tan a = 158 / 160, so the sweep covers angles on both sides of that. Steps
    // can pass over a column, which is why the test looks for matching columns instead of
    // computing one angle.
    for (int32_t a = 0x1000; a < 0x3000; a += 32) {
        const Matrix34 cam = turned(a);
        Vec3 v;
        mat_mul_vec_fast(v, sun.x, sun.y, sun.z, cam);
        // The column below divides by this depth, so views with the sun behind the eye or almost
        // side-on are skipped.
        if (v.z <= 512) continue;
        const int col = 160 + fix_muldiv(160, v.x, v.z);
        if (col != 318 && col != 319) continue;
        std::memset(back_buffer, 0, BACK_BUFFER_SIZE);
        stars_draw(cam, 0);
        // Colours 90 to 93 are the sun's. At column 318 some of them must appear, and one column
        // further right the whole sun must be missing, not merely cut at the edge.
        EXPECT_EQ(count_colours(90, 93) > 0, col == 318) << col;
        ++found;
    }
    // Without this the test would pass even if the sweep never reached either column.
    EXPECT_GE(found, 1);
}

TEST_F(Stars, DustIsReplacedNearTheCameraOnTheSameFrame) {
    setup_options[SETUP_SPACE_DEBRIS] = 1;
    setup_options[SETUP_STARS_DENSITY] = 0;
    // A camera far from the origin shows that dust is handled relative to the camera and not to
    // the world.
    camera_position = {100000000, 0, 0};
    for (int j = 0; j < DUST_COUNT; ++j)
        dust_position[j] = vec3_plus(camera_position, {0, 0, 0x1000});
    const Matrix34 cam = identity();
    struct Case {
        Vec3 offset;
        const char* what;
    };
    // Reach depends on direction. The offset ahead, 0x100000 = 1048576, is well inside the 2064321
    // allowed for a new particle and is still replaced, as is the one only 0x80000 behind.
    for (const Case c : {Case{{0x200000, 0, 0}, "beside"}, Case{{0, 0, 0x100000}, "far ahead"},
                         Case{{0, 0, -0x80000}, "behind"}}) {
        dust_position[3] = vec3_plus(camera_position, c.offset);
        stars_draw(cam, 0);
        const Vec3 d = vec3_minus(dust_position[3], camera_position);
        EXPECT_LE(vec_length(d.x, d.y, d.z), 2064321 + 2) << c.what;
        // The length check alone would accept the last two offsets unchanged, so the particle must
        // also be shown to have moved.
        EXPECT_FALSE(d.x == c.offset.x && d.y == c.offset.y && d.z == c.offset.z) << c.what;
        // Particles in reach stay put.
        EXPECT_EQ(dust_position[4].z, camera_position.z + 0x1000);
    }
}

TEST_F(Stars, DustBehindTheEyeWithTheSunBehindEndsItsTreatment) {
    setup_options[SETUP_SPACE_DEBRIS] = 1;
    setup_options[SETUP_STARS_DENSITY] = 0;
    const Vec3 sun = vec3_unit30(Vec3{5, 20, 0});
    // The others just behind the eye: not drawn, not moved.
    for (int j = 0; j < DUST_COUNT; ++j) dust_position[j] = {sun.x >> 18, sun.y >> 18, 0};
    // The camera looks away from the sun, so stars placed on the sun's direction are behind the
    // eye and add nothing to the final count.
    for (int i = 1; i < STAR_TABLE_SIZE; ++i) star_directions[i] = sun;
    const Vec3 back = {-sun.x, -sun.y, -sun.z};
    // Looking away from the sun: it lies straight behind the eye.
    const Matrix34 cam = camera_rows({0, 0, ONE}, vec3_cross30(Vec3{0, 0, ONE}, back), back);
    // This is about 2^22 units toward the sun, thus behind the eye, against about 2^12 for the
    // other particles. The check below expects it beyond 2^28, at least 64 times further out, so
    // it is pushed away and not brought back near the camera.
    dust_position[0] = vec3_plus(camera_position, {sun.x >> 8, sun.y >> 8, 0});
    std::memset(back_buffer, 0, BACK_BUFFER_SIZE);
    stars_draw(cam, 0);  // returns: the loop is bounded
    const Vec3 d = dust_position[0];
    EXPECT_GT(vec_length(d.x, d.y, d.z), 0x10000000);  // left out along the sun
    EXPECT_EQ(count_colours(16, 47), 0);
}

TEST_F(Stars, SurfaceStarsShowOnlyAtNightAndWhereBrighterThanTheSky) {
    Region surface{};
    surface.surface = 1;
    scope_region = &surface;
    setup_options[SETUP_STARS_DENSITY] = 0;
    for (int i = 1; i < STAR_TABLE_SIZE; ++i) star_directions[i] = {0, 0, -ONE};
    // Entry 1 is straight ahead and is within the 255 stars drawn at density 0, so the single
    // pixel at the view centre decides each case.
    star_directions[1] = {0, 0, ONE};
    star_brightness[1] = 30;
    struct Case {
        int32_t level;
        int32_t daylight;
        uint8_t sky_remap;  // read signed: 200 is darker than anything
        bool shown;
    };
    // Read as signed, 200 is -56 and lies below the star's 30, so the star shows; 100 is above 30
    // and hides it. The last two cases differ in daylight alone, so it is daylight and not level
    // 50 that hides the star.
    for (const Case c : {Case{20, 0, 200, true}, Case{20, 0, 100, false}, Case{50, 1, 200, false},
                         Case{50, 0, 200, true}}) {
        std::memset(back_buffer, 245, BACK_BUFFER_SIZE);
        darken_remap[245] = c.sky_remap;
        daynight_level = c.level;
        palette_daylight = c.daylight;
        stars_draw(identity(), 245);
        EXPECT_EQ(pixel_at(160, 100) == 30, c.shown) << c.level << " " << int(c.sky_remap);
    }
    // The conditions are those of the first case, where the star was shown, so the option alone
    // must keep the sky pixel at 245.
    setup_options[SETUP_NIGHT_STARS] = 0;
    std::memset(back_buffer, 245, BACK_BUFFER_SIZE);
    daynight_level = 20;
    darken_remap[245] = 200;
    stars_draw(identity(), 245);
    EXPECT_EQ(pixel_at(160, 100), 245);
}

TEST_F(Stars, DayAngleFollowsTheClockAndNeedsADay) {
    EXPECT_EQ(sun_day_angle(1440, 0), 0);
    // The angle runs backwards through a 16-bit turn: a quarter of the day gives 0x10000 - 0x4000
    // = 0xC000. A clock beyond one day wraps, so 1440 + 360 gives the same angle, and a day length
    // of zero or less returns -1.
    EXPECT_EQ(sun_day_angle(1440, 360), 0xC000);
    EXPECT_EQ(sun_day_angle(1440, 720), 0x8000);
    EXPECT_EQ(sun_day_angle(1440, 1440 + 360), 0xC000);
    EXPECT_EQ(sun_day_angle(0, 100), -1);
    EXPECT_EQ(sun_day_angle(-5, 100), -1);
    // Without a planet (no commanded craft) the surface sun makes no turn.
    Matrix34 out;
    const Matrix34 cam = level();
    sun_setup(1, out, cam);
    // The matrix was not initialised, so a bytewise match requires sun_setup to fill it
    // completely, even when there is no turn to apply.
    EXPECT_EQ(std::memcmp(&out, &cam, sizeof out), 0);
    EXPECT_EQ(sun_direction.z, vec3_unit30(Vec3{0, 0, -1}).z);
    EXPECT_EQ(sun_direction.x, 0);
}

// ---- Horizon -------------------------------------------------------------------

class Horizon : public Stars {};

Matrix34 pitched(int32_t angle) {
    int32_t c, s;
    fix_sincos(c, s, angle, 30);
    // Depth row tips up by angle, the up row back by it.
    return camera_rows({0, ONE, 0}, {-s, 0, c}, {c, 0, s});
}

TEST_F(Horizon, MasksOfTheCommonAttitudes) {
    struct Case {
        Matrix34 cam;
        int32_t mask;
        const char* what;
    };
    // A level or slightly pitched horizon leaves the view at the left and right sides and gives
    // 10, binary 1010. A quarter roll makes it leave at the top and bottom and gives 5, binary
    // 0101. Looking straight up or down, no horizon crosses the view and the mask is 0.
    const Case cases[] = {
        {level(), 10, "level"},
        {camera_rows({0, 0, ONE}, {0, -ONE, 0}, {ONE, 0, 0}), 5, "rolled"},
        {pitched(0x0400), 10, "pitched up"},
        {pitched(-0x0400), 10, "pitched down"},
        {camera_rows({0, ONE, 0}, {-ONE, 0, 0}, {0, 0, ONE}), 0, "straight up"},
        {camera_rows({0, ONE, 0}, {ONE, 0, 0}, {0, 0, -ONE}), 0, "straight down"},
    };
    for (const Case& c : cases) EXPECT_EQ(horizon_mask(c.cam), c.mask) << c.what;
}

TEST_F(Horizon, SkyAndGroundSplitAtTheHorizon) {
    // The first colour fills the ground and the second the sky. Row 100 is the horizon itself and
    // is left unchecked here.
    horizon_draw(100, 241, level(), 0, 0);
    EXPECT_EQ(pixel_at(10, 90), 241);
    EXPECT_EQ(pixel_at(300, 99), 241);
    EXPECT_EQ(pixel_at(10, 101), 100);
    EXPECT_EQ(pixel_at(300, 199), 100);

    // Rolled a quarter turn: the horizon is the centre column.
    std::memset(back_buffer, 0, BACK_BUFFER_SIZE);
    // World up is now to the right of the screen, so the sky belongs on the right half.
    horizon_draw(100, 241, camera_rows({0, 0, ONE}, {0, -ONE, 0}, {ONE, 0, 0}), 0, 0);
    EXPECT_EQ(pixel_at(300, 100), 241);
    EXPECT_EQ(pixel_at(10, 100), 100);

    // Pitched up: the horizon moves down the screen.
    std::memset(back_buffer, 0, BACK_BUFFER_SIZE);
    horizon_draw(100, 241, pitched(0x0400), 0, 0);
    EXPECT_EQ(pixel_at(160, 110), 241);
    EXPECT_EQ(pixel_at(160, 199), 100);

    for (const int32_t sign : {1, -1}) {
        std::memset(back_buffer, 0, BACK_BUFFER_SIZE);
        // With a zero mask there is no line to split the screen, so the view direction must choose
        // one colour for all of it: sky for sign 1, ground for -1. Opposite corners are sampled to
        // show that the fill is complete.
        horizon_draw(100, 241, camera_rows({0, ONE, 0}, {-sign * ONE, 0, 0}, {0, 0, sign * ONE}), 0,
                     0);
        const int colour = sign > 0 ? 241 : 100;
        EXPECT_EQ(pixel_at(0, 0), colour);
        EXPECT_EQ(pixel_at(319, 199), colour);
    }
}

TEST_F(Horizon, HazeRaisesTheSkyRampOverTheHorizonOnly) {
    std::memset(back_buffer, 240, BACK_BUFFER_SIZE);
    // With the last argument 1 the existing picture is brightened instead of filled: row 101 keeps
    // 240 and does not become the ground colour 228. The colour is 255 at row 100 and falls by one
    // per row upwards, so row 86 gets 255 - 14 = 241 and row 85 would get the 240 it already has.
    horizon_draw(228, 240, level(), 0, 1);
    EXPECT_EQ(pixel_at(50, 100), 255);
    EXPECT_EQ(pixel_at(50, 99), 254);
    EXPECT_EQ(pixel_at(50, 86), 241);
    EXPECT_EQ(pixel_at(50, 85), 240);
    EXPECT_EQ(pixel_at(50, 101), 240);

    // A pixel outside the sky ramp, or already brighter, stays.
    std::memset(back_buffer, 100, BACK_BUFFER_SIZE);
    // Haze at row 99 would write 254, so a pixel already at 255 shows that haze never darkens.
    row_table[99][60] = 255;
    horizon_draw(228, 240, level(), 0, 1);
    EXPECT_EQ(pixel_at(50, 100), 100);
    EXPECT_EQ(pixel_at(60, 99), 255);

    // A view without the horizon is left untouched.
    std::memset(back_buffer, 240, BACK_BUFFER_SIZE);
    horizon_draw(228, 240, camera_rows({0, ONE, 0}, {-ONE, 0, 0}, {0, 0, ONE}), 0, 1);
    EXPECT_EQ(count_colours(241, 255), 0);
}

}  // namespace
