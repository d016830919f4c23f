// The planet pictures: the .CLD and .PLT files with their fallbacks, the
// cloud overlay and the night side.
#include "scene/clouds.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/debuglog.h"
#include "core/fixed.h"
#include "core/paths.h"
#include "flight/tacscope_region.h"
#include "gfx2d/texture.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "scene/sky.h"
#include "scene/stars.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/planet_writer.h"
#include "tools/databuild/sintab.h"
#include "world/events.h"
#include "world/region.h"

namespace {

uint8_t ground(int row, int column) {
    return uint8_t(32 + (row + column) % 100);  // never 0, and 32..131
}
uint8_t cloud(int row, int column) {
    return (row == 1 && column == 2) ? 200 : (row == 3 ? 201 : 0);
}

class Clouds : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        std::vector<uint8_t> sines = databuild::sintab_bytes();
        ASSERT_TRUE(sintab_load(sines.data(), sines.size()));
        plat_reset_for_tests();
        dir.write("orbitane.ini", "[ORBITANE]\r\nhome=.\r\n");
        dir.mkdir("ste");
        std::memset(setup_options, 0, sizeof setup_options);
        log_file = nullptr;
        log_level = 0;
        commanded_craft = nullptr;
        scope_region = nullptr;
        // The sun along -x: the map columns near 0 face it and stay lit
        // (a negative dot product); the tests below look at those.
        sun_direction = {-0x40000000, 0, 0};
    }
    void TearDown() override {
        planet_free();
        clouds_free();
        clouds_reset();
        file_shutdown();
        log_file = nullptr;
        log_level = 0;
        std::memset(setup_options, 0, sizeof setup_options);
        sun_direction = {0x40000000, 0, 0};
        plat_reset_for_tests();
    }
    void start() {
        testing::internal::CaptureStdout();
        file_init();
        testing::internal::GetCapturedStdout();
        clouds_init();
        planet_init(Vec3{0, 0, 0}, 1 << 27);
        ASSERT_NE(planet_map_texture, nullptr);
    }
    static uint8_t map(int row, int column) { return planet_map_texture->rows[row][column]; }
    TempDir dir;
};

TEST_F(Clouds, TexturesAsCreated) {
    start();
    struct Case {
        Texture* t;
        int w, h, log2;
    } cases[] = {{cloud_texture, 256, 128, 8},
                 {planet_map_texture, 512, 256, 9},
                 {planet_image_texture, 256, 256, 8}};
    for (const Case& c : cases) {
        ASSERT_NE(c.t, nullptr);
        EXPECT_EQ(c.t->width, c.w);
        EXPECT_EQ(c.t->height, c.h);
        EXPECT_EQ(c.t->width_log2, c.log2);
        EXPECT_EQ(c.t->size_mask, uint32_t(c.w * c.h - 1));
        EXPECT_EQ(c.t->flags, TEXTURE_OPAQUE);
        EXPECT_EQ(c.t->rows[c.h - 1], c.t->rows[0] + (c.h - 1) * c.w);
    }
    // A map drawn before any file is read is black, not left over memory.
    EXPECT_EQ(map(100, 100), 0);
    // A second creation changes nothing.
    Texture* before = cloud_texture;
    clouds_init();
    planet_init(Vec3{0, 0, 0}, 5);
    EXPECT_EQ(cloud_texture, before);
}

TEST_F(Clouds, PlanetMapRowsSkipTheirSpareByte) {
    dir.write("ste/EARTH.PLT", databuild::plt_build(ground));
    start();
    EXPECT_EQ(planet_map_load("EARTH", 0), 1);
    for (int row : {0, 1, 255})
        for (int column : {0, 1, 511}) EXPECT_EQ(map(row, column), ground(row, column));
}

TEST_F(Clouds, MissingFilesFallBackWithALogLine) {
    dir.write("ste/DEFAULT.PLT", databuild::plt_build([](int, int) { return uint8_t(77); }));
    dir.write("ste/DEFAULT.CLD", databuild::cld_build([](int, int) { return uint8_t(5); }));
    start();
    FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    log_file = log;
    log_level = 1;
    std::string plt = file_path(DIR_STE, "MARS.PLT");
    std::string cld = file_path(DIR_STE, "MARS.CLD");
    planet_map_load("MARS", 0);
    clouds_load_cld("MARS");
    EXPECT_EQ(map(3, 4), 77);
    EXPECT_EQ(cloud_texture->rows[2][2], 5);
    std::rewind(log);
    char line[512] = {};
    ASSERT_NE(std::fgets(line, sizeof line, log), nullptr);
    EXPECT_EQ(std::string(line), plt + " could not be loaded, using DEFAULT.PLT\n");
    ASSERT_NE(std::fgets(line, sizeof line, log), nullptr);
    EXPECT_EQ(std::string(line), cld + " could not be loaded, using DEFAULT.CLD\n");
    std::fclose(log);
    log_file = nullptr;
}

TEST_F(Clouds, MissingDefaultsEndTheProgramNamingThePlanetsFile) {
    start();
    std::string plt = file_path(DIR_STE, "MARS.PLT");
    std::string cld = file_path(DIR_STE, "MARS.CLD");
    // The message as a pattern: the path's dots and backslashes literal.
    auto literal = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '\\' || c == '.') out += '\\';
            out += c;
        }
        return out;
    };
    EXPECT_EXIT(planet_map_load("MARS", 0), ::testing::ExitedWithCode(1),
                literal("Error opening " + plt + "\n"));
    EXPECT_EXIT(clouds_load_cld("MARS"), ::testing::ExitedWithCode(1),
                literal("Error opening " + cld + "\n"));
}

TEST_F(Clouds, ShortFilesLeaveTheRestAndReadOnlyFilesLoad) {
    dir.write("ste/FULL.PLT", databuild::plt_build([](int, int) { return uint8_t(9); }));
    dir.write("ste/CUT.PLT", databuild::plt_build(ground, 10));
    dir.write("ste/CUT.CLD", databuild::cld_build(cloud, 2));
    ASSERT_EQ(chmod(dir.host("ste/CUT.PLT").c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.host("ste").c_str(), 0555), 0);
    start();
    planet_map_load("FULL", 0);
    planet_map_load("CUT", 0);
    EXPECT_EQ(map(9, 3), ground(9, 3));
    EXPECT_EQ(map(10, 3), 9);
    clouds_load_cld("CUT");
    EXPECT_EQ(cloud_texture->rows[1][2], 200);
    EXPECT_EQ(cloud_texture->rows[3][0], 0);  // not reached
}

TEST_F(Clouds, CloudsOverlayOnlyWhenAskedAndDetailed) {
    dir.write("ste/EARTH.PLT", databuild::plt_build(ground));
    dir.write("ste/EARTH.CLD", databuild::cld_build(cloud));
    start();
    clouds_load_cld("EARTH");
    struct Case {
        int16_t detail;
        int32_t overlay;
        bool laid;
    } cases[] = {{0, 1, false}, {1, 1, false}, {2, 0, false}, {2, 1, true}, {3, 1, true}};
    for (const Case& c : cases) {
        setup_options[SETUP_EXTERNAL_PLANET_RENDERING] = c.detail;
        planet_map_load("EARTH", c.overlay);
        // Cloud row 1, column 2 lies over map row 2, columns 4 to 7; cloud
        // row 3 over columns 12 to 15 of every map row.
        for (int column = 4; column < 8; ++column)
            EXPECT_EQ(map(2, column), c.laid ? 200 : ground(2, column)) << c.detail << c.overlay;
        EXPECT_EQ(map(100, 13), c.laid ? 201 : ground(100, 13));
        EXPECT_EQ(map(2, 8), ground(2, 8));  // colour 0 leaves the map
        EXPECT_EQ(map(2, 3), ground(2, 3));
    }
}

TEST_F(Clouds, NightSideAndSurface) {
    dir.write("ste/EARTH.PLT", databuild::plt_build(ground));
    start();
    // The sun along +x: the columns facing it (a negative dot product) are
    // those about half a turn round; columns 0 to 127 and 385 to 511 face
    // away and go dark, column 256 stays lit.
    sun_direction = {0x40000000, 0, 0};
    planet_map_load("EARTH", 0);
    EXPECT_EQ(map(5, 0), (ground(5, 0) & 0x0F) + 0x10);
    EXPECT_EQ(map(5, 256), ground(5, 256));
    int dark = 0;
    for (int column = 0; column < 512; ++column) dark += map(7, column) != ground(7, column);
    EXPECT_GT(dark, 200);
    EXPECT_LT(dark, 312);
    // On a surface neither turned nor darkened.
    Region surface{};
    surface.surface = 1;
    CraftRecord craft{};
    craft.region = &surface;
    commanded_craft = &craft;
    planet_map_load("EARTH", 0);
    EXPECT_EQ(map(5, 0), ground(5, 0));
    commanded_craft = nullptr;
    // With the scope open, still darkened.
    Region shown{};
    scope_region = &shown;
    planet_map_load("EARTH", 0);
    EXPECT_EQ(map(5, 0), (ground(5, 0) & 0x0F) + 0x10);
    scope_region = nullptr;
}

// The day turns the map by the planet's minutes of the day: through what
// the day and night step knows of the commanded craft's planet.
TEST_F(Clouds, TheDayTurnsTheMap) {
    dir.write("ste/EARTH.PLT", databuild::plt_build(ground));
    start();
    Region space{};
    StaticInstance planet{};
    CraftRecord craft{};
    craft.region = &space;
    commanded_craft = &craft;
    Region shown{};
    struct Case {
        bool at_planet;
        int32_t day, minutes;
        bool scope_open;
        int shift;
    } cases[] = {
        {true, 1440, 2 * 1440, false, 0},  // a whole number of days
        {true, 1440, 2 * 1440 + 1, false, 1},
        {true, 600, 599, false, 87},  // 599 modulo 512
        {true, 600, 3 * 600 + 599, false, 87},
        {true, 1440, 2 * 1440 + 1, true, 0},  // the scope shows it unturned
        {false, 1440, 5, false, 0},           // no planet
        {true, 0, 5, false, 0},               // no day
        {true, -3, 5, false, 0},
    };
    const int32_t saved_minutes = world_minutes;
    for (const Case& c : cases) {
        planet.value = c.day;
        craft.static_at = c.at_planet ? &planet : nullptr;
        world_minutes = c.minutes;
        scope_region = c.scope_open ? &shown : nullptr;
        planet_map_load("EARTH", 0);
        // Columns 0 to 20 face the sun and keep their colours.
        for (int column : {0, 10, 20})
            EXPECT_EQ(map(5, column), ground(5, (column - c.shift + 512) % 512))
                << c.day << " " << c.minutes << " " << column;
    }
    world_minutes = saved_minutes;
    scope_region = nullptr;
    commanded_craft = nullptr;
}

}  // namespace
