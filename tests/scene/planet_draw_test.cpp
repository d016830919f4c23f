// Planets seen from space: which draws reload the planet's files, and the
// sphere drawn straight into the view and through the off-screen image.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/debuglog.h"
#include "core/fixed.h"
#include "core/paths.h"
#include "flight/tacscope_region.h"
#include "gfx2d/palette.h"
#include "gfx2d/texture.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "scene/clouds.h"
#include "scene/draw_grp.h"
#include "scene/planet_sphere.h"
#include "scene/sky.h"
#include "scene/stages.h"
#include "scene/stars.h"
#include "scene/view.h"
#include "tests/gfx2d/draw_fixture.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/planet_writer.h"
#include "tools/databuild/sintab.h"
#include "world/region.h"

using namespace scene_test;

namespace {

// 2^30, the length of a unit direction and the 1.0 of an orientation matrix. The range test also
// uses it as a plain distance.
constexpr int32_t ONE = 0x40000000;

// Blocks of 8 by 8 texels in colours 32 to 95, clear of the 99 used as a mark, B's 140 and the
// cloud's 200. Row 5, column 3 gives 32 + (0 + 0) % 64 = 32.
uint8_t ground_a(int row, int column) {
    return uint8_t(32 + (row / 8 + column / 8) % 64);
}
// One colour all over, so a single texel tells B's map from A's.
uint8_t ground_b(int, int) {
    return 140;
}
// The single cloud cell, row 1 and column 2, turns up in the planet's map at row 2, column 4,
// twice each index. Row 5, column 3 stays bare ground.
uint8_t cloud_a(int row, int column) {
    return (row == 1 && column == 2) ? 200 : 0;
}

// Two planets in one region of space, each tied through a static instance to a planet region whose
// names pick the files in the temporary directory. Much of the state is global, so SetUp sets it
// before each test and TearDown puts back what later tests could trip over.
class PlanetDraw : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        std::vector<uint8_t> sines = databuild::sintab_bytes();
        ASSERT_TRUE(sintab_load(sines.data(), sines.size()));
        plat_reset_for_tests();
        dir.write("orbitane.ini", "[ORBITANE]\r\nhome=.\r\n");
        dir.write("ste/A.PLT", databuild::plt_build(ground_a));
        dir.write("ste/A.CLD", databuild::cld_build(cloud_a));
        dir.write("ste/B.PLT", databuild::plt_build(ground_b));
        // The options are global: they are copied before being cleared so that TearDown can
        // restore them.
        std::memcpy(saved_options, setup_options, sizeof saved_options);
        std::memset(setup_options, 0, sizeof setup_options);
        setup_options[SETUP_EXTERNAL_PLANET_RENDERING] = 2;
        log_file = nullptr;
        commanded_craft = nullptr;
        scope_region = nullptr;
        // The sun along -x: the map's first columns stay lit.
        sun_direction = {-ONE, 0, 0};
        // Whatever file_init prints is captured and dropped, to keep it out of the test's output.
        testing::internal::CaptureStdout();
        file_init();
        testing::internal::GetCapturedStdout();
        clouds_init();
        planet_init(Vec3{0, 0, 0}, 1 << 27);

        draw_setup(0);
        view_centre_x = view_scale_x = 160;
        view_centre_y = view_scale_y = 100;
        camera_position = camera_position_copy = {0, 0, 0};
        camera_external = 0;
        view_kind = VIEW_INTERCEPTOR;
        light_vector = vec3_unit30(Vec3{0, 1, -1});
        render_light = &light_vector;
        planet_draw_direct = 1;
        planet_view_dir = {0, 0, 0};
        palette_terrain_flag = 0;

        planet_a.sky_file = "A";
        planet_a.palette_name = "A";
        planet_b.sky_file = "B";
        planet_b.palette_name = "B";
        links[0] = &planet_a;
        links[1] = &planet_b;
        statics[0].kind = 1;
        statics[1].kind = 2;
        for (int i = 0; i < 2; ++i) {
            // An instance reaches its planet region through a pointer to a slot in the links
            // array, so that array has to live as long as the instances. A count of 0 makes a
            // planet without a region.
            statics[i].link_count = 1;
            statics[i].links = &links[i];
        }
        // An object's type_index counts from first_static: 10 selects statics[0] and planet A, 11
        // selects statics[1] and planet B.
        space.first_static = 10;
        space.static_count = 2;
        space.statics = statics;
        space.group = &scenery.group;
        for (int i = 0; i < 2; ++i) {
            WorldObject& o = planets[i];
            o.flags = 0x8000 | FACE_UNROTATED;
            o.type_index = int16_t(10 + i);
            o.region = &space;
            o.group = &scenery.group;
            o.destruction = DESTRUCTION_INTACT;
            o.radius = 4000000;
            // Straight ahead of the eye, which sits at the origin looking along x, and far inside
            // the 2^30 limit.
            at(o, {15000000, 0, 0});
        }
    }
    // The planet and cloud data are released in the reverse order of their setup, before the file
    // layer shuts down.
    void TearDown() override {
        planet_free();
        clouds_free();
        clouds_reset();
        file_shutdown();
        std::memcpy(setup_options, saved_options, sizeof saved_options);
        sun_direction = {ONE, 0, 0};
        planet_draw_direct = 1;
        palette_terrain_flag = 0;
        plat_reset_for_tests();
    }
    // Position and matrix are set from the same point, so a planet is moved through here rather
    // than by changing one of them.
    static void at(WorldObject& o, Vec3 p) {
        o.position = p;
        o.orientation = placed_at(p);
    }
    // Calls the planet drawer directly and leaves the back buffer uncleared, which is enough for
    // tests that look only at the loaded map and its state.
    void draw_planet(int i) { planet_draw(&space, view_along_x(), &planets[i], 0, 0); }
    static uint8_t map(int row, int column) { return planet_map_texture->rows[row][column]; }
    // The region with one planet in it, through the region drawer.
    uint32_t frame(int i) {
        std::memset(back_buffer, DRAW_BACKGROUND, BACK_BUFFER_SIZE);
        // The list is cut to one planet for this frame and emptied afterwards, so the other planet
        // cannot add to the checksum.
        space.objects = &planets[i];
        planets[i].next = nullptr;
        ++anim_frame_clock;
        anim_object_clock = -128;
        draw_region(&space, space.group, 0, view_along_x(), view_along_x(), 3, 0);
        space.objects = nullptr;
        return golden_checksum(golden_from_back_buffer());
    }

    TempDir dir;
    Region space{}, planet_a{}, planet_b{};
    Region* links[2]{};
    StaticInstance statics[2]{};
    WorldObject planets[2]{};
    TestGroup scenery;
    int16_t saved_options[SETUP_WORDS];
};

TEST_F(PlanetDraw, ReloadsOnAChangeOfPlanetOrPaletteState) {
    draw_planet(0);
    EXPECT_EQ(loaded_planet_region, &planet_a);
    EXPECT_EQ(map(5, 3), ground_a(5, 3));
    EXPECT_EQ(map(2, 4), 200);  // kind 1: its clouds laid over the map
    EXPECT_EQ(current_texture, planet_map_texture);

    // The next frame reads nothing: a mark in the map stays.
    planet_map_texture->rows[5][3] = 99;
    // A second mark, on the view direction kept for the off-screen image: it survives a draw that
    // reloads nothing and reads 0 after a reload.
    planet_view_dir = {1, 2, 3};
    draw_planet(0);
    EXPECT_EQ(map(5, 3), 99);
    EXPECT_EQ(planet_view_dir.x, 1);

    // Two planets drawn alternately reload at every change; kind 2 reads no
    // cloud file (there is no B.CLD nor DEFAULT.CLD to fall back on) and
    // lays no clouds.
    for (int round = 0; round < 2; ++round) {
        // The second round shows that a planet loaded earlier is read again, not kept beside the
        // current one.
        draw_planet(1);
        EXPECT_EQ(loaded_planet_region, &planet_b);
        EXPECT_EQ(map(5, 3), 140);
        // Ground colour where A had its cloud: nothing of the previous map is left.
        EXPECT_EQ(map(2, 4), 140);
        EXPECT_EQ(planet_view_dir.x, 0);  // the off-screen image is drawn afresh
        draw_planet(0);
        EXPECT_EQ(loaded_planet_region, &planet_a);
        EXPECT_EQ(map(5, 3), ground_a(5, 3));
    }

    // A palette loaded for a surface makes the same planet reload.
    planet_map_texture->rows[5][3] = 99;
    palette_terrain_flag = 1;
    draw_planet(0);
    EXPECT_EQ(map(5, 3), ground_a(5, 3));
    // The draw takes the flag down again, so one surface palette causes one reload and not one at
    // each frame.
    EXPECT_EQ(palette_terrain_flag, 0);
    // As does a reset.
    planet_map_texture->rows[5][3] = 99;
    clouds_reset();
    draw_planet(0);
    EXPECT_EQ(map(5, 3), ground_a(5, 3));
}

TEST_F(PlanetDraw, NothingBeyondRangeAndNoFilesWithoutAPlanetRegion) {
    // 2^30 and more from the eye: not drawn, nothing loaded.
    at(planets[0], {ONE, 0, 0});
    draw_planet(0);
    EXPECT_EQ(loaded_planet_region, nullptr);
    // Only 1000 units nearer than the limit, and the planet's files are read.
    at(planets[0], {ONE - 1000, 0, 0});
    draw_planet(0);
    EXPECT_EQ(loaded_planet_region, &planet_a);
    // A planet whose instance has no region keeps the map it has.
    clouds_reset();
    statics[1].link_count = 0;
    draw_planet(1);
    // The reset leaves the texels alone: no region is loaded, yet the map still holds A's ground,
    // not B's 140.
    EXPECT_EQ(loaded_planet_region, nullptr);
    EXPECT_EQ(map(5, 3), ground_a(5, 3));
}

// Each resolution is drawn both ways, each with its own expected checksum.
TEST_F(PlanetDraw, GoldenFramesDirectAndOffScreen) {
    struct Case {
        int hires, direct;
        const char* name;
        uint32_t sum;
    } cases[] = {{0, 1, "planet_direct", 0x20fc85e5u},
                 {0, 0, "planet_offscreen", 0xc5f13886u},
                 {1, 1, "planet_direct_hires", 0x8b5dd79cu},
                 {1, 0, "planet_offscreen_hires", 0x26e20cadu}};
    for (const Case& c : cases) {
        draw_setup(c.hires);
        // Taken from the screen size, so this has to follow draw_setup, which changes it.
        view_centre_x = view_scale_x = screen_width / 2;
        view_centre_y = view_scale_y = screen_height / 2;
        planet_draw_direct = c.direct;
        clouds_reset();
        const uint32_t first = frame(0);
        // Guards against accepting an empty or nearly empty picture as golden.
        EXPECT_GT(drawn_pixels().size(), 2000u) << c.name;
        // Taken before the second frame overwrites the buffer, so the first one is compared with
        // the golden picture.
        GoldenFrame picture = golden_from_back_buffer();
        // The same again from scratch.
        clouds_reset();
        // An equal checksum after a reset shows that the picture does not depend on what an
        // earlier frame left behind.
        EXPECT_EQ(frame(0), first) << c.name;
        EXPECT_GOLDEN(picture, c.name, c.sum);
    }
    // TearDown does not touch the resolution, so the low one is put back here.
    draw_setup(0);
}

}  // namespace
