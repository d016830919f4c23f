// The terrain engine's game side: the surface frame entering the sample
// planet and following the viewer, the reload margins, climate bands,
// ground heights, the palette merge, the map image and window, the grid
// readouts and the debug lines.
#include "pte/pte_game.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/debuglog.h"
#include "flight/tacscope_region.h"
#include "gfx2d/palette.h"
#include "gfx2d/poly.h"
#include "pte/pte_textures.h"
#include "pte/terrain_palette.h"
#include "tests/pte/surface_fixture.h"
#include "tools/databuild/pte_writer.h"

namespace {

// The value is 255 cells of 8000 units, and the expected origins and fine positions below are
// worked out from it.
constexpr int32_t H = 2040000;  // earths' half size

// The log has to be open before the first frame, because entering the planet writes the line
// checked below. Later frames then have to leave the climate, the texture cache and the map origin
// alone while the viewer's local position moves.
TEST_F(SurfaceTest, TheFirstFrameEntersThePlanetUnderTheCameraAndLaterFramesFollowIt) {
    open_log();
    ASSERT_EQ(frame({0, 0, 100000}), 1);
    EXPECT_EQ(pte_entered_region, surface->index);
    EXPECT_EQ(pte_half_size, H);
    // The camera at the half size in both axes lies at (H, H).
    EXPECT_EQ(pte_view.fine[0], H);
    EXPECT_EQ(pte_view.fine[1], H);
    EXPECT_EQ(pte_view.fine[2], 32000);
    // 127 cells of 8000 units make 1016000, so the loaded map starts that far before the viewer,
    // who stands at the low corner of cell 127.
    EXPECT_EQ(surface_origin[0], H - 1016000);
    // Local positions are 16.16 fixed point with a cell 8.0 wide, so a cell number is the position
    // shifted right by 19: 127 << 19 is 0x3F80000.
    EXPECT_EQ(pte_view.position[0], 0x3F80000);
    EXPECT_EQ(pte_climate, engine_climate);
    ASSERT_NE(current_climate, nullptr);
    EXPECT_STREQ(pte_terrain_name, current_climate->palette);
    EXPECT_EQ(pte_mesh_radius(), 3);  // detail 0: 20.0
    EXPECT_NE(log_text().find("$EPP$  Entering Physical Planet: earths\n"), std::string::npos);
    // The climate is not set again the next frame: the cached textures stay.
    const int32_t id = pte_layer2[127 * 256 + 127];
    ASSERT_NE(pteGetTerrainTexture(id), nullptr);
    frame({0, 0, 100000});
    EXPECT_NE(pteCachedTexture(id), nullptr);
    EXPECT_EQ(log_text().find("Entering Physical Planet", log_text().find("earths\n") + 1),
              std::string::npos);
    // A later frame moves the local position, not the map.
    frame({-25000, 50000, 100000});
    // Map x follows game y and map y follows negated game x, at 0.32 map units per game unit:
    // 50000 becomes 16000, two cells, and -25000 becomes +8000, one cell.
    EXPECT_EQ(pte_view.fine[0], H + 16000);
    EXPECT_EQ(pte_view.fine[1], H + 8000);
    EXPECT_EQ(pte_view.position[0], 0x3F80000 + (16 << 16));
    EXPECT_EQ(surface_origin[0], H - 1016000);
}

// Cells 12 to 243 keep the loaded map on either axis. Outside them the update returns 1 and the
// viewer is back in cell 127 of a newly placed map.
TEST_F(SurfaceTest, TheMapIsReloadedTwelveCellsFromItsEdge) {
    frame({0, 0, 0});
    struct Case {
        int32_t cell_x, cell_y;
        bool reload;
    } cases[] = {{11, 127, true},  {12, 127, false}, {243, 127, false},
                 {244, 127, true}, {127, 11, true},  {127, 244, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell_x << "," << c.cell_y);
        pte_view.fine[0] = pte_view.fine[1] = H;
        // The forced reload centres the map on the planet's middle again, so a case does not start
        // from the origin the previous one left behind.
        pte_reload_request = 1;
        ASSERT_EQ(pteUpdateLocalView(1, 0), 1);
        // The added 4000 is half a cell; it puts the viewer in the middle of the cell, where
        // rounding cannot move the position into a neighbour.
        pte_view.fine[0] = surface_origin[0] + c.cell_x * 8000 + 4000;
        pte_view.fine[1] = surface_origin[1] + c.cell_y * 8000 + 4000;
        EXPECT_EQ(pteUpdateLocalView(1, 0), c.reload ? 1 : 0);
        // After a reload the viewer is in cell 127 again; otherwise the position still gives the
        // cell chosen by the case.
        EXPECT_EQ(pte_view.position[0] >> 19, c.reload ? 127 : c.cell_x);
    }
    // The map window asks for a reload at the next frame.
    pte_reload_request = 1;
    frame({0, 0, 0});
    EXPECT_EQ(pte_reload_request, 0);
}

TEST_F(SurfaceTest, ABandCrossedWithoutAReloadMergesTheNewClimatesPalette) {
    // The band edge lies 128 cells from the centre: come near it first.
    scope_region = surface;
    // This position and the later one at 1010000 are 90000 map units apart, or 11.25 cells. From
    // the middle of the map that stays well inside the 12-cell margin, so the second frame changes
    // climate on the same map.
    frame({game_x(1100000), 0, 0});
    EXPECT_EQ(pte_climate, 1);
    EXPECT_STREQ(pte_terrain_name, "polarcol");
    const std::vector<uint8_t> polar = databuild::terrain_palette(true);
    // Colour 16 is the first one a climate's palette supplies, so its first component is enough to
    // tell which palette was merged.
    EXPECT_EQ(palette[16][0], polar[16 * 3]);
    const int32_t origin = surface_origin[1];
    frame({game_x(1010000), 0, 0});
    EXPECT_EQ(surface_origin[1], origin);  // no reload
    EXPECT_EQ(pte_climate, 0);
    EXPECT_STREQ(pte_terrain_name, "tempcol");
    const std::vector<uint8_t> temperate = databuild::terrain_palette(false);
    EXPECT_EQ(palette[16][0], temperate[16 * 3]);
    // The scope pointer is global and would otherwise still show a surface to the tests that run
    // afterwards.
    scope_region = nullptr;
}

// The bands mirror around the planet's middle: with four climates the strips read 0, 1, 2, 3, 3,
// 2, 1, 0 from one edge to the other.
TEST(PteBands, FourClimatesOnASizeTwoPlanetRiseToTheMiddleAndFallBack) {
    PlanetTypeRecord type{};
    PhysicalPlanetRecord planet{};
    planet.size = 2;
    type.climate_count = 4;
    current_planet_type = &type;
    current_pplanet = &planet;
    // A size 2 planet is 4080000 units across, and four climates up and down make eight strips, so
    // one strip is 4080000 / 8 = 510000. A position of -step - 1 wraps to 7 * step - 1, in the
    // seventh strip, which is band 1.
    const int32_t step = 510000;
    const struct {
        int32_t gy, band;
    } cases[] = {{0, 0},
                 {step - 1, 0},
                 {step, 1},
                 {2 * step, 2},
                 {3 * step, 3},
                 {4 * step, 3},  // the middle
                 {5 * step, 2},
                 {7 * step, 0},
                 {8 * step - 1, 0},
                 {8 * step, 0},  // wrapped: the
                                 // planet's start
                 {-1, 0},        // wrapped: the far edge
                 {-step - 1, 1}};
    for (const auto& c : cases) EXPECT_EQ(pte_view_band(c.gy), c.band) << c.gy;
    // Seven climates: the divisions give 7 just below the middle and -1 at
    // the far strip, both held.
    type.climate_count = 7;
    // Size 1 is 2040000 units across; 14 strips give 145714 after truncation. 1019999 / 145714 is
    // 7, one past the last climate, and 2039999 / 145714 is 14, which mirrors to 13 - 14 = -1.
    planet.size = 1;
    EXPECT_EQ(pte_view_band(1019999), 6);
    EXPECT_EQ(pte_view_band(2039999), 0);
    // A type without climates has no strip width to divide by, so the answer has to be band 0.
    type.climate_count = 0;
    EXPECT_EQ(pte_view_band(5), 0);
    // Both globals point at locals of this test and must be cleared before those go out of scope.
    current_planet_type = nullptr;
    current_pplanet = nullptr;
}

// Sets the height layer, half size and origin directly, so the ground height is tested without
// libraries or a planet being entered.
class GroundHeight : public ::testing::Test {
   protected:
    void SetUp() override {
        std::memset(pte_layer1, 0, sizeof pte_layer1);
        pte_half_size = 1020000;
        // Game (0, 0) is the centre of cell (100, 100).
        surface_origin[0] = surface_origin[1] = 1020000 - 100 * 8000 - 4000;
        // The height query reads through this pointer; null stands for no map, which the last part
        // of the test relies on.
        height_layer = pte_layer1;
    }
    void TearDown() override {
        height_layer = nullptr;
        surface_origin[0] = surface_origin[1] = 0;
    }
    // The layer has 256 cells to a row, so +1 is the next cell in x, +256 the next in y and +257
    // the opposite corner.
    static void corners(int cell, uint8_t h00, uint8_t h10, uint8_t h01, uint8_t h11) {
        pte_layer1[cell] = h00;
        pte_layer1[cell + 1] = h10;
        pte_layer1[cell + 256] = h01;
        pte_layer1[cell + 257] = h11;
    }
};

// In the first case both diagonals average to code 17 at the cell's centre, so the expected height
// does not depend on which diagonal splits the cell.
TEST_F(GroundHeight, CornersOfTheCellSplitAlongItsDiagonal) {
    const int cell = 100 * 256 + 100;
    const Vec3 up = {0, 0, 0x3FFFFFFF};
    struct Case {
        const char* name;
        uint8_t h00, h10, h01, h11;
        Vec3 at;
        int32_t height;
        bool off;
    } cases[] = {
        {"centre of 16, 17, 17, 18", 16, 17, 17, 18, {0, 0, 0}, 781, false},
        {"codes of 15 and below", 15, 12, 0, 15, {0, 0, 0}, 0, false},
        {"off the map's low x edge", 100, 100, 100, 100, {0, -40000000, 0}, 0, true},
        {"off its high x edge", 100, 100, 100, 100, {0, 40000000, 0}, 0, true},
        {"off its low y edge", 100, 100, 100, 100, {40000000, 0, 0}, 0, true},
        {"off its high y edge", 100, 100, 100, 100, {-40000000, 0, 0}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < PTE_CELLS; ++i) pte_layer1[i] = 100;
        corners(cell, c.h00, c.h10, c.h01, c.h11);
        // Clearing the normal keeps one case's result from satisfying the checks of the next.
        ground_normal = {};
        EXPECT_EQ(pteGroundHeight(c.at), c.height);
        // Only the sloping case has a height other than 0; the normal checks below are for level
        // ground and positions off the map.
        if (c.height != 0) continue;
        EXPECT_EQ(ground_normal.x, 0);
        EXPECT_EQ(ground_normal.y, 0);
        // Off the map the normal is exactly straight up, while over low codes it is only required
        // to be close to that.
        if (c.off) {
            EXPECT_EQ(ground_normal.z, up.z);
        }
        EXPECT_GT(ground_normal.z, 0x3F000000);
    }
    std::memset(pte_layer1, 0, sizeof pte_layer1);
    // A slope rising along x tilts the normal against it.
    corners(cell, 16, 80, 16, 80);
    pteGroundHeight({0, 0, 0});
    EXPECT_LT(ground_normal.x, 0);
    EXPECT_GT(ground_normal.z, 0);
    // Forgetting the terrain keeps the map; with no map the answer is 0.
    corners(cell, 16, 17, 17, 18);
    pteForgetTerrain();
    EXPECT_EQ(pteGroundHeight({0, 0, 0}), 781);
    height_layer = nullptr;
    EXPECT_EQ(pteGroundHeight({0, 0, 0}), 0);
    EXPECT_EQ(ground_normal.z, up.z);
    // The local coordinates a position before the low edges gives.
    const Vec3 far = pteGameToLocal({0, -40000000, 0});
    // Only map x is out of range here, yet both coordinates come back as 127 << 19, the corner of
    // the middle cell, and not as a position held at the edge.
    EXPECT_EQ(far.x, 0x3F80000);
    EXPECT_EQ(far.y, 0x3F80000);
}

class TerrainPalette : public PteTest {
   protected:
    void SetUp() override {
        PteTest::SetUp();
        sample_planet();
        ASSERT_EQ(pteSetEnvironment("terran", "temperate"), 1);
        // Filled after the environment is set, so a component still holding 1 later is one the
        // palette load did not touch.
        std::memset(palette, 1, sizeof palette);
        shell.surface = 1;
        // Clears the remembered terrain name, so the test starts with no palette counted as
        // loaded.
        pteForgetTerrain();
    }
    void TearDown() override {
        // The scope pointer may refer to this fixture's own region, so it is cleared before the
        // fixture is destroyed.
        scope_region = nullptr;
        commanded_craft = nullptr;
        PteTest::TearDown();
    }
    Region shell{};
};

TEST_F(TerrainPalette, TheClimateGivesColours16To63And160UpWhileASurfaceIsShown) {
    // No surface on show (in space after leaving the planet): only the fade.
    pteLoadTerrainPalette();
    EXPECT_EQ(palette[16][0], 1);
    EXPECT_STREQ(pte_terrain_name, "");
    // The scope shows a surface, after the terrain was forgotten.
    pteForgetTerrain();
    scope_region = &shell;
    pteLoadTerrainPalette();
    EXPECT_STREQ(pte_terrain_name, "tempcol");
    const std::vector<uint8_t> terrain = databuild::terrain_palette(false);
    for (int c = 0; c < 256; ++c) {
        // Colours 0 to 15 and 64 to 159 belong to others and must survive the merge; the climate
        // owns the remaining ones.
        const bool kept = c < 16 || (c >= 64 && c < 160);
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(palette[c][k], kept ? 1 : terrain[size_t(c) * 3 + k]) << c;
    }
    // Colours from 160 up form three ramps of 32. Shade level 32 leaves a colour as it is, level 0
    // gives the ramp's first colour and level 63 its last, so shading stays within one ramp.
    for (int b : {160, 192, 224}) {
        SCOPED_TRACE(b);
        for (int i = 0; i < 32; ++i) {
            EXPECT_EQ(shade_table[32][b + i], b + i);
            EXPECT_EQ(shade_table[0][b + i], b);
            EXPECT_EQ(shade_table[63][b + i], b + 31);
        }
        // One level below neutral moves neither end of the ramp, while one level above already
        // lifts the first colour by one; the last colour is held at the end.
        EXPECT_EQ(shade_table[31][b], b);
        EXPECT_EQ(shade_table[31][b + 31], b + 31);
        EXPECT_EQ(shade_table[33][b], b + 1);
        EXPECT_EQ(shade_table[33][b + 31], b + 31);
    }
}

class MapImage : public ::testing::Test {
   protected:
    void SetUp() override {
        draw_setup(0);
        std::memset(pte_layer1, 0, sizeof pte_layer1);
        // The limit of 9 is eight characters and the terminator, which "airborne" fills exactly.
        for (int i = 0; i < 3; ++i) std::snprintf(kinds[i].obj_class, 9, "%s", classes[i]);
    }
    void TearDown() override {
        // The inserted objects refer to descriptors inside this fixture, so they are removed while
        // those still exist.
        pteClearLocalObjects();
        pte_view.position[0] = pte_view.position[1] = 0;
        pte_reload_request = 1;
    }
    void place(int kind, int x, int y) {
        pteObject o{};
        std::snprintf(o.name, sizeof o.name, "X");
        o.descriptor = kind < 0 ? nullptr : &kinds[kind];
        pteInsertObject(&o, x, y);
    }
    const char* classes[3] = {"naval", "static", "airborne"};
    ObjectDescriptor kinds[3]{};
};

// The contour colour falls from 0x78 to 0x70 over 16 codes and then starts again: 200 is 12 * 16 +
// 8, halfway through a run, and gives 0x74.
TEST_F(MapImage, ContoursAndTheMarksOfTheFirstObjects) {
    const struct {
        uint8_t code, colour;
    } contours[] = {{0, 0x78}, {15, 0x70}, {16, 0x78}, {31, 0x70}, {200, 0x74}};
    for (int i = 0; i < 5; ++i) pte_layer1[i] = contours[i].code;
    place(0, 10, 10);
    place(1, 20, 20);  // "static": no mark
    place(2, 255, 255);
    place(-1, 30, 30);  // no descriptor: no mark
    pteBuildMapImage();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pte_map_image[i], contours[i].colour) << i;
    for (int y : {10, 11})
        for (int x : {10, 11}) EXPECT_EQ(pte_map_image[y * 256 + x], 0x5F);
    // A mark covers two by two pixels starting at the object's cell, so the next pixel on the
    // diagonal keeps the ground colour of code 0.
    EXPECT_EQ(pte_map_image[12 * 256 + 12], 0x78);
    EXPECT_EQ(pte_map_image[20 * 256 + 20], 0x78);
    EXPECT_EQ(pte_map_image[30 * 256 + 30], 0x78);
    EXPECT_EQ(pte_map_image[255 * 256 + 255], 0x0B);  // clipped to the image
    // The mark extends right and down from its cell, so in the last corner one pixel remains and
    // the pixel to its left is untouched.
    EXPECT_EQ(pte_map_image[255 * 256 + 254], 0x78);
}

TEST_F(MapImage, TheWindowShowsTheViewersCellAndAsksForAReloadAtTheEdge) {
    // Pixels depend on the column alone and run from 100 to 227, so a copied pixel shows its
    // column and cannot be mistaken for the cleared 0 or, further down, for 0xEE.
    for (int i = 0; i < PTE_CELLS; ++i) pte_map_image[i] = uint8_t(100 + (i & 255) / 2);
    struct Case {
        int32_t cell_x;
        int32_t x0, x1;
        bool reload;
        // The viewer's cell lies half the box width from its left side: (199 - 100) / 2 is 49, so
        // cell 127 starts at column 78. Cell 40 would start at column -9, so copying begins nine
        // pixels in, at x 109 with column 0.
        int32_t first_x, first_column;  // where the first copied byte lands
    } cases[] = {
        {127, 100, 199, false, 100, 78},
        {40, 100, 199, true, 109, 0},     // a negative first column
        {240, 100, 199, true, 100, 191},  // runs past column 255
        {127, 300, 400, false, 300, 77},  // the box past the screen's edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell_x);
        std::memset(back_buffer, 0, size_t(screen_width) * size_t(screen_height));
        pte_reload_request = 0;
        pte_view.position[0] = c.cell_x << 19;
        pte_view.position[1] = 127 << 19;
        pteCopyMapWindow(c.x0, 50, c.x1, 149, 0);
        EXPECT_EQ(pte_reload_request, c.reload ? 1 : 0);
        EXPECT_EQ(pixel_at(c.first_x, 80), 100 + c.first_column / 2);
        if (c.first_x > c.x0) {
            EXPECT_EQ(pixel_at(c.first_x - 1, 80), 0);
        }
    }
    // Rows above map row 0 are skipped.
    std::memset(back_buffer, 0xEE, size_t(screen_width) * size_t(screen_height));
    // With the viewer in row 20 the box's top line would show row 20 - 49 = -29, which does not
    // exist, and its bottom line shows row 70.
    pte_view.position[0] = 127 << 19;
    pte_view.position[1] = 20 << 19;
    pteCopyMapWindow(100, 50, 199, 149, 0);
    EXPECT_EQ(pixel_at(150, 50), 0xEE);
    EXPECT_NE(pixel_at(150, 149), 0xEE);
}

TEST(PteReadouts, GridStepsAndDebugLines) {
    draw_setup(0);
    pte_half_size = 1020000;
    pte_view.fine[0] = 1020000 + 25000;
    pte_view.fine[1] = 1020000 - 25000;
    // The same distance on either side of the centre reads as 2 and -2.
    EXPECT_EQ(pteSurfaceGridX(), 2);
    EXPECT_EQ(pteSurfaceGridY(), -2);
    // Clears the screen, draws the debug text and counts how many of the first six 8-pixel text
    // lines contain a lit pixel.
    auto rows_drawn = [] {
        std::memset(back_buffer, 0, size_t(screen_width) * size_t(screen_height));
        pteDrawDebugInfo();
        int rows = 0;
        for (int line = 0; line < 6; ++line) {
            bool any = false;
            for (int y = line * 8; y < line * 8 + 8; ++y)
                for (int x = 0; x < 200; ++x) any = any || pixel_at(x, y) != 0;
            rows += any;
        }
        return rows;
    };
    EXPECT_EQ(rows_drawn(), 0);  // no debug log
    FILE* const saved = log_file;
    // The readout is drawn only while a debug log is open; a temporary file provides one and
    // disappears when closed.
    log_file = std::tmpfile();
    EXPECT_EQ(rows_drawn(), 4);  // no climate: four lines
    ClimateRecord climate{};
    std::snprintf(climate.palette, sizeof climate.palette, "tempcol");
    current_climate = &climate;
    EXPECT_EQ(rows_drawn(), 5);
    // The climate is a local of this test, so the global is cleared before it goes out of scope.
    current_climate = nullptr;
    std::fclose(log_file);
    log_file = saved;
    pte_half_size = 1020000;
}

}  // namespace
