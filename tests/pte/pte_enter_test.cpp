// Entering a physical planet and the dynamic map reload: tile maps from the
// picture, climate bands, the object file, the fatal ends, and the local map
// the four transfers fill wherever the viewer stands.
#include "pte/pte_enter.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "pte/pte_reload.h"
#include "pte/pte_textures.h"
#include "pte/v3d/geometry.h"
#include "tests/pte/pte_fixture.h"
#include "tools/databuild/planet_writer.h"

namespace {

// Enters physical planets from a viewer position and checks the state left behind: the tile map,
// climate, object file and the local map of layers and object chains. The usual order is to write
// the terrain files, set AUTOGEN, configure, place the view and enter; some tests then call
// pteDynamicMapReload() again to move or refill the local map. View positions are in fine units,
// 8000 to a cell and 2040000 to a tile, so a tile spans 255 cells although its file holds 256 by
// 256.
class PteEnter : public PteTest {
   protected:
    // The base fixture goes first, as the directories and files below are made in its dir. The
    // default picture is 100 throughout, the value the tile map test uses for land.
    void SetUp() override {
        PteTest::SetUp();
        for (const char* d : {"pte", "pof", "ste"}) dir.mkdir(d);
        dir.write("ste/DEFAULT.PLT", databuild::plt_build([](int, int) { return uint8_t(100); }));
        dir.write("ste/DEFAULT.PAL", std::vector<uint8_t>(768, 1));
    }
    void TearDown() override {
        unsetenv("AUTOGEN");
        // Entering with AUTOGEN=0 leaves autogen_enabled at 0, and unsetting the variable does not
        // bring it back, so both are reset.
        autogen_enabled = 1;
        PteTest::TearDown();
    }
    static PteView at(int32_t gx, int32_t gy, int32_t gz = 0) {
        PteView v{};
        v.fine[0] = gx, v.fine[1] = gy, v.fine[2] = gz;
        return v;
    }
};

// A planet type of the given number of maps, all read from one test map.
std::string planet_type(int maps, int climates = 1) {
    std::string cfg = "[planet]\ntype=flat\n";
    // Climates are named c0, c1 and so on, and each gets its own record below, because a listed
    // climate without a record cannot be selected. They share the palette "pal", which the caller
    // has to supply as pal.pal.
    for (int c = 0; c < climates; ++c) cfg += "climate=c" + std::to_string(c) + "\n";
    for (int m = 0; m < maps; ++m) cfg += "map=grid\n";
    for (int c = 0; c < climates; ++c)
        cfg += "[climate]\ntype=c" + std::to_string(c) +
               "\nplanet=flat\npalette=pal\nrock=r\nsoil=s\nvegetation=v\nwater=w\n";
    return cfg;
}

// Extra lines such as gbm= go at the end of the section. The dynamic AutoGen test replaces the
// literal "deflev=0" in this text, so that spelling must stay.
std::string physical(const char* name, int size, const std::string& more = "") {
    return std::string("[physical_planet]\nname=") + name +
           "\ntype=flat\nseed=3\nfog=1\nsize=" + std::to_string(size) + "\ntechlev=1\ndeflev=0\n" +
           more;
}

// A map whose height codes are the cell's column and colours its row.
databuild::PteMapSpec grid_map() {
    databuild::PteMapSpec m{"grid", 3, {}, {}, {}, {}, {}};
    m.heights.resize(PTE_CELLS);
    m.colours.resize(PTE_CELLS);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Every cell tells where it came from: cell (20, 10) has height code 20 and colour 10.
            // A transfer that shifts or swaps axes therefore shows at once.
            m.heights[size_t(y) * 256 + size_t(x)] = uint8_t(x);
            m.colours[size_t(y) * 256 + size_t(x)] = uint8_t(y);
        }
    return m;
}

TEST_F(PteEnter, TileMapsFollowThePatternTheMzonesAndTheCoasts) {
    struct Case {
        const char* what;
        int maps, size;
        const char* water;  // tiles over water, row by row ('w')
        std::vector<PteMzone> mzones;
        std::vector<int> tiles;  // expected, row-major; empty: the pattern
    };
    // Land repeats an n by n block of maps. An mzone takes 16 and wins over water. Water is 240
    // plus a bit for each neighbour that is water too: 1 above, 2 right, 4 below, 8 left. In the
    // last case only tile 7 is land, so tile 1, which meets it across the top edge, gets 240 + 14
    // = 254, and tile 4 above it gets 240 + 11 = 251.
    const Case cases[] = {
        {"16 maps on size 8", 16, 8, "", {}, {}},
        {"10 maps use 3 x 3", 10, 6, "", {}, {}},
        {"walled-in water and an mzone over water",
         4,
         3,
         "....w..w.",
         {{"zone", 1, 2}},
         {0, 1, 0, 2, 240, 2, 0, 16, 0}},
        {"the top row sees the bottom row",
         1,
         3,
         "wwwwwww.w",
         {},
         {255, 254, 255, 255, 251, 255, 253, 0, 247}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        configure(planet_type(c.maps) + "[end]\n");
        // No physical planet is configured here. The record is built by hand and the globals that
        // pteBuildTileMap() works from are set directly, without entering.
        PhysicalPlanetRecord pp{};
        pp.size = c.size;
        pp.mzone_count = int32_t(c.mzones.size());
        for (size_t i = 0; i < c.mzones.size(); ++i) pp.mzones[i] = c.mzones[i];
        current_pplanet = &pp;
        current_planet_type = &pte_planet_types[0];
        gbm_tiles = static_cast<uint8_t*>(std::malloc(size_t(c.size * c.size)));
        // Each tile is sampled at its top-left corner.
        std::memset(gbm_picture, 100, sizeof gbm_picture);
        // The planet's width in fine units, kept as a double so that the scale to picture pixels
        // is not cut to an integer.
        const double w = double(c.size) * 2040000;
        for (int tile = 0; tile < int(std::strlen(c.water)); ++tile) {
            if (c.water[tile] != 'w') continue;
            // One pixel per water tile is enough if it is the pixel the tile map samples. For size
            // 3, tile 7 is row 2, column 1, so its pixel lies two thirds down and one third across
            // the picture.
            const int row = int((tile / c.size) * 2040000.0 * (GBM_HEIGHT / w));
            const int col = int((tile % c.size) * 2040000.0 * (GBM_WIDTH / w));
            gbm_picture[row * GBM_WIDTH + col] = 180;
        }
        pteBuildTileMap(c.size);
        // The largest n with n * n maps available: 16 gives 4, and 10 gives 3, leaving the tenth
        // map out. Tile 46 on size 8 is row 5, column 6, so it expects 4 * 1 + 2 = 6. The value 0
        // belongs to cases with a written list, where the modulo is not evaluated.
        const int n = c.maps == 16 ? 4 : c.maps == 10 ? 3 : 0;
        for (int i = 0; i < c.size; ++i)
            for (int j = 0; j < c.size; ++j) {
                const int expected =
                    c.tiles.empty() ? n * (i % n) + j % n : c.tiles[size_t(i * c.size + j)];
                EXPECT_EQ(gbm_tiles[i * c.size + j], expected) << i << "," << j;
            }
        // The record goes out of scope with this pass of the loop, so the global must not keep
        // pointing at it.
        current_pplanet = nullptr;
    }
}

TEST_F(PteEnter, TheBuildersPlanetIsEnteredAndItsObjectFileMadeOnce) {
    sample_planet();
    open_log();
    // The corner where the planet's four tiles meet, so that the local map needs a piece of each
    // one.
    pte_view = at(2040000, 2040000, 100000);
    ASSERT_EQ(pteEnterPhysicalPlanet("earths", &pte_view), 1);
    EXPECT_EQ(current_pplanet, pteFindPhysicalPlanet("earths"));
    // Row by row: map 0, the mzone at x 1, y 0, then map 2 and an ocean tile with no water beside
    // it.
    EXPECT_EQ(std::vector<uint8_t>(gbm_tiles, gbm_tiles + 4),
              (std::vector<uint8_t>{0, 16, 2, 240}));
    EXPECT_EQ(engine_climate, 1);
    EXPECT_EQ(current_climate, pteFindClimate("polar", "terran"));
    EXPECT_EQ(v3d_fog_band, 30 << 16);
    // 0x3F80000 is 1016 << 16. The viewer stands 1016000 fine units, 127 cells, from the local
    // map's origin, and 1000 fine units make one unit of position; the height of 100000 becomes
    // 100 in the same way.
    EXPECT_EQ(pte_view.position[0], 0x3F80000);
    EXPECT_EQ(pte_view.position[2], 100 << 16);
    EXPECT_EQ(surface_origin[0], 2040000 - 1016000);
    EXPECT_NE(pof_file, nullptr);
    // The length of this text marks where the second entry's log begins, so the search below
    // cannot find the first entry's "Regenerating!".
    const std::string first = log_text();
    expect_in_order(first, {"$EPP$  Entering Physical Planet: earths\n",
                            "$EPP$  Cannot open .pof file for physical planet: \"earths\" "
                            "Regenerating!\n",
                            "Doing Global Planetary AutoGen for: earths\n",
                            "Dynamic Map Reload Start\n", "$DMR$  map 0 data transfer",
                            "$DMR$  map 240 data transfer", "Dynamic Map Reload Finished\n"});
    // Every local cell 0 to 254 comes from a map; every texture id gives
    // pixels.
    for (int y = 0; y < 255; ++y)
        for (int x = 0; x < 255; ++x)
            ASSERT_NE(pteGetTerrainTexture(pte_layer2[y * 256 + x]), nullptr) << x << "," << y;
    const std::string pof = dir.read("pof/earths.pof");
    pteEnterPhysicalPlanet("earths", &pte_view);
    EXPECT_EQ(log_text().find("Regenerating!", first.size()), std::string::npos);
    // The object file is closed before its size is taken again; an equal size shows that the
    // second entry appended nothing.
    ptePofClose(nullptr, nullptr);
    EXPECT_EQ(dir.read("pof/earths.pof").size(), pof.size());
}

TEST_F(PteEnter, AutogenZeroOpensNoObjectFileAndAnUnknownNameEntersDefault) {
    sample_planet();
    setenv("AUTOGEN", "0", 1);
    pte_view = at(100000, 100000);
    // "mars" is not configured, but the builder's planet has a "default" record to fall back on.
    // Without such a record the same call ends the program, as a later test shows.
    pteEnterPhysicalPlanet("mars", &pte_view);
    EXPECT_EQ(autogen_enabled, 0);
    EXPECT_EQ(current_pplanet, pteFindPhysicalPlanet("default"));
    EXPECT_EQ(pof_file, nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.host("pof/default.pof")));
    // The terrain files' own objects are still placed.
    int objects = 0;
    for (pteObject* chain : pte_cells)
        for (const pteObject* o = chain; o; o = o->next) ++objects;
    EXPECT_GT(objects, 0);
}

TEST_F(PteEnter, ClimateBandsStayInsideTheClimates) {
    dir.write("pte/grid.pte", databuild::pte_file_build(grid_map()));
    setenv("AUTOGEN", "0", 1);
    // The planet is one tile high, so 1020000 is its middle. The highest climate number, 1 of 2 or
    // 6 of 7, is reached there and number 0 at the edges. At the exact middle the number must
    // still stay below the count of climates.
    const struct {
        int climates;
        int32_t gy;
        int32_t band;
    } cases[] = {{2, 0, 0},       {2, 1019999, 1}, {2, 1020000, 1},
                 {2, 2039999, 0}, {7, 1019999, 6}, {7, 2039999, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gy);
        configure(planet_type(1, c.climates) + physical("one", 1) + "[end]\n",
                  {{"pal.pal", std::vector<uint8_t>(768, 2)}});
        pte_view = at(5000, c.gy);
        pteEnterPhysicalPlanet("one", &pte_view);
        EXPECT_EQ(engine_climate, c.band);
    }
}

TEST_F(PteEnter, EntriesThatCannotBeMadeEndTheProgram) {
    dir.write("pte/grid.pte", databuild::pte_file_build(grid_map()));
    const std::string type = planet_type(1);
    // The two sizes lie just outside 1 to 256. In the "lost" case the planet is found but its only
    // climate has no record. The last case has neither the name asked for nor a "default" planet.
    const struct {
        std::string cfg;
        const char* message;
    } cases[] = {
        {type + physical("one", 1, "gbm=nogbm\ngbmpal=default\n"), "Cannot load GBM"},
        {type + physical("one", 1, "gbm=default\ngbmpal=nopal\n"), "Cannot load GBM palette"},
        {type + physical("one", 0), "pteEnterPhysicalPlanet\\(\\): bad planet descriptor one"},
        {type + physical("one", 257), "pteEnterPhysicalPlanet\\(\\): bad planet descriptor one"},
        {"[planet]\ntype=flat\nclimate=lost\nmap=grid\n" + physical("one", 1),
         "pteEnterPhysicalPlanet\\(\\): no environment for one"},
        {type, "pteEnterPhysicalPlanet\\(\\): could not find PPlanet Descriptor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Configuring takes place in the child along with the entry, so no case inherits tables
        // from the one before.
        EXPECT_EXIT(
            {
                configure(c.cfg + "[end]\n", {{"pal.pal", std::vector<uint8_t>(768, 2)}});
                PteView v = at(1000, 1000);
                pteEnterPhysicalPlanet("one", &v);
            },
            testing::ExitedWithCode(1), std::string("FATAL ERROR, PTE: ") + c.message);
    }
}

TEST_F(PteEnter, TheFourTransfersFillEveryLocalCellOnceWhereverTheViewerIs) {
    dir.write("pte/grid.pte", databuild::pte_file_build(grid_map()));
    setenv("AUTOGEN", "0", 1);
    configure(planet_type(1) + physical("two", 2) + "[end]\n",
              {{"pal.pal", std::vector<uint8_t>(768, 2)}});
    pte_view = at(3000000, 3000000);
    pteEnterPhysicalPlanet("two", &pte_view);
    const int32_t tile = 2040000, w = 2 * tile;
    // The positions are the middle of a tile, half a cell to either side of a tile edge, and both
    // sides of the planet's own edge, where the local map has to wrap round.
    for (int32_t g :
         {tile + tile / 2, tile + 4000, 2 * tile - 4000, 1000, w - 1000, -5000, w + 5000, 0}) {
        SCOPED_TRACE(g);
        for (int i = 0; i < 256; ++i) {
            // Row 255 and column 255 are not part of the 255 by 255 cells the transfers fill. The
            // marker 0xEE must survive each reload, which catches a transfer that writes one cell
            // too far.
            pte_layer1[255 * 256 + i] = pte_layer1[i * 256 + 255] = 0xEE;
        }
        // The two axes get different positions, so a mix-up of columns and rows cannot pass.
        PteView v = at(g, g / 2);
        pteDynamicMapReload(&v);
        // The origin is kept unwrapped and may be negative; only the choice of map cells wraps.
        EXPECT_EQ(surface_origin[0], g - 1016000);
        EXPECT_EQ(surface_origin[1], g / 2 - 1016000);
        // The tile cell under the local map's first column. For g = 1000 the origin is -1015000,
        // which wraps to 3065000; that is 1025000 into its tile, 1025 after the division, and 1025
        // >> 3 = cell 128.
        const int32_t cx = ((pte_wrap(g - 1016000, 2) % tile) / 1000) >> 3;
        const int32_t cy = ((pte_wrap(g / 2 - 1016000, 2) % tile) / 1000) >> 3;
        for (int y = 0; y < 255; ++y)
            for (int x = 0; x < 255; ++x) {
                // The modulo is 255, not 256, since the next tile begins after cell 254. Starting
                // from cell 128, local column 126 shows 254 and column 127 shows 0.
                ASSERT_EQ(pte_layer1[y * 256 + x], (cx + x) % 255) << x << "," << y;
                ASSERT_EQ(pte_layer3[y * 256 + x], (cy + y) % 255) << x << "," << y;
            }
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(pte_layer1[255 * 256 + i], 0xEE);
            EXPECT_EQ(pte_layer1[i * 256 + 255], 0xEE);
        }
    }
}

TEST_F(PteEnter, CachedSectionsPlaceObjectsAsTheDiskDoes) {
    sample_planet();
    setenv("AUTOGEN", "0", 1);
    pte_view = at(1500000, 300000);
    pteEnterPhysicalPlanet("earths", &pte_view);
    // Lists the objects in cell order and then chain order, with cell, position and id, so equal
    // lists mean equal chains as well. The height is not part of the text.
    auto objects = [] {
        std::vector<std::string> out;
        for (int cell = 0; cell < PTE_CELLS; ++cell)
            for (const pteObject* o = pte_cells[cell]; o; o = o->next)
                out.push_back(std::string(o->name) + "@" + std::to_string(cell) + ":" +
                              std::to_string(o->frame.position[0]) + "," +
                              std::to_string(o->frame.position[1]) + "#" + std::to_string(o->id));
        return out;
    };
    const std::vector<std::string> from_disk = objects();
    ASSERT_FALSE(from_disk.empty());
    // Two rounds, because a transfer that shifted the section's own objects while placing them
    // would still pass once and drift on the next. The chains are emptied first, so whatever is
    // listed was put there by the reload.
    for (int again = 0; again < 2; ++again) {
        pteClearLocalObjects();
        pteDynamicMapReload(&pte_view);  // all four sections cached now
        EXPECT_EQ(objects(), from_disk);
    }
}

TEST_F(PteEnter, ObjectFileObjectsStandOnTheirGroundFlattenedAndRaised) {
    // The planet's centre: tile (0, 0) gives local columns and rows 0 to 126
    // from its cells 128 to 254, the ocean tile (1, 1) 127 to 254 from 0 to
    // 127; tile (1, 0) is the mzone.
    struct Placed {
        int32_t map;  // the object file's map chain
        const char* type;
        int32_t column, row;  // in its tile
        int32_t id;
    };
    // The map number is row * 2 + column of the tile. The tower at 200,200 lands on 200 - 128 =
    // 72, and the boat at 30,30 in the ocean on 30 + 127 = 157, under id 60155 rather than 11003.
    // The boat on land, the tower in the ocean and the tower in the mzone are expected nowhere.
    const Placed file[] = {
        {0, "TOWER", 200, 200, 11000}, {0, "BOAT", 150, 150, 11001}, {0, "BASE", 180, 140, 11002},
        {3, "BOAT", 30, 30, 11003},    {3, "TOWER", 40, 40, 11004},  {1, "TOWER", 60, 200, 11005},
    };
    struct Case {
        uint32_t flags;
        bool tower_disabled;
        std::vector<std::string> placed;  // name@local column,row#id
    } cases[] = {
        {0, false, {"BASE@52,12#11002", "TOWER@72,72#11000", "BOAT@157,157#60155"}},
        {PTE_FLOATING_OBJECTS,
         false,
         {"BASE@52,12#11002", "TOWER@72,72#11000", "BOAT@157,157#60155"}},
        {PTE_NO_COMPOUND_OBJECTS, false, {}},
        {0, true, {"BASE@52,12#11002", "BOAT@157,157#60155"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << (c.tower_disabled ? " disabled" : ""));
        sample_planet();
        open_log();
        PhysicalPlanetRecord* pp = pteFindPhysicalPlanet("earths");
        pp->flags = c.flags;
        pp->deflev = 0;  // no dynamic AutoGen
        if (c.tower_disabled) pteFindObjectByType("TOWER")->flags |= PTE_NO_AUTOGEN;
        PofHeader header{};
        // Writing the object file beforehand means the entry finds these six objects and does not
        // generate its own. The header passes through creation, each append and the closing, in
        // that order.
        PofFile* f = ptePofCreateFile("earths", &header);
        for (const Placed& p : file) {
            pteObject o{};
            std::snprintf(o.name, sizeof o.name, "%s", p.type);
            o.descriptor = pteFindObjectByType(p.type);
            // A cell is 0x80000 wide, so adding 0x40000 puts the object in its middle, and
            // shifting right by 19 gives the column back.
            o.frame.position[0] = (p.column << 19) + 0x40000;
            o.frame.position[1] = (p.row << 19) + 0x40000;
            o.id = p.id;
            ptePofAppend(&o, p.map, f, &header);
        }
        ptePofClose(f, &header);
        // What the maps hold before any site is flattened.
        const uint8_t* read = pteReadGlobalSection("hills_a")->layer1;
        // The heights are copied, since a pointer into the section would follow any later change
        // to it.
        const std::vector<uint8_t> hills(read, read + PTE_CELLS);

        pte_view = at(2040000, 2040000);
        ASSERT_EQ(pteEnterPhysicalPlanet("earths", &pte_view), 1);
        std::vector<std::string> placed;
        for (int cell = 0; cell < PTE_CELLS; ++cell)
            for (const pteObject* o = pte_cells[cell]; o; o = o->next) {
                placed.push_back(std::string(o->name) + "@" + std::to_string(cell & 255) + "," +
                                 std::to_string(cell >> 8) + "#" + std::to_string(o->id));
                const int32_t x = o->frame.position[0], y = o->frame.position[1];
                EXPECT_EQ(x >> 19, cell & 255);
                EXPECT_EQ(y >> 19, cell >> 8);
                const int32_t low = o->descriptor->extents[4];
                // Position plus the descriptor's lower extent is the object's underside; less the
                // ground height, it is the gap below the object. Standing objects must give
                // exactly 0.
                const int32_t z = o->frame.position[2] - pteHeightAt(x, y) + low;
                // Local rows below 127 come from tile (0, 0), 128 cells further on, so the tower
                // at 72,72 is compared with map cell 200,200. Lower rows hold only the boat, on
                // ocean of height 8.
                const int32_t own =
                    y >> 19 < 127 ? hills[((y >> 19) + 128) * 256 + (x >> 19) + 128] : 8;
                if (c.flags & PTE_FLOATING_OBJECTS) {
                    EXPECT_GE(z, 3 << 16) << o->name;  // floats 3 to 7 above the ground
                    EXPECT_LE(z, 7 << 16) << o->name;
                    EXPECT_EQ(pte_layer1[cell], own) << o->name;  // no site flattened
                } else {
                    EXPECT_EQ(z, 0) << o->name;  // altitude 0
                }
            }
        EXPECT_EQ(placed, c.placed);
        // Sites can be checked only where objects were placed and do not float; a floating object
        // leaves the ground as the map has it.
        if (!c.placed.empty() && !(c.flags & PTE_FLOATING_OBJECTS)) {
            // The sites: the tower's footprint one height, the base's its
            // texture too.
            const int32_t tower = 72 * 256 + 72;
            if (!c.tower_disabled) {
                EXPECT_EQ(pte_layer1[tower + 256], pte_layer1[tower]);
                EXPECT_EQ(pte_layer1[tower + 2 * 256], pte_layer1[tower]);
            }
            EXPECT_EQ(pte_layer2[12 * 256 + 52], 682);
        }
        if (c.tower_disabled) {
            EXPECT_NE(log_text().find("$DMR$  skipping disabled POF object TOWER at 200000,"
                                      "200000 ID:11000\n"),
                      std::string::npos);
        }
        // The next case writes the same object file and opens the log anew, so the file, the
        // tables and the log are all closed down here.
        ptePofClose(nullptr, nullptr);
        reset_all();
        if (pte_log) std::fclose(pte_log);
        pte_log = nullptr;
    }
}

TEST_F(PteEnter, DynamicAutogenFollowsDeflevAndTechlev) {
    databuild::PteMapSpec m = grid_map();
    m.heights.assign(PTE_CELLS, 40);  // land everywhere
    dir.write("pte/grid.pte", databuild::pte_file_build(m));
    // The planet has techlev 1, which admits ROVER and shuts out GLIDER at 9, although its class
    // is drawn too.
    const std::string objects =
        "[object]\ntype=ROVER\nclass=dynamic\ntechlev=1\ntype_id=6\n"
        "[object]\ntype=GLIDER\nclass=airborne\ntechlev=9\ntype_id=5\n";
    for (int32_t deflev : {0, 8192}) {
        SCOPED_TRACE(deflev);
        std::string pp = physical("one", 1);
        // "deflev=0" is eight characters long, so exactly the setting is replaced and its line end
        // stays.
        pp.replace(pp.find("deflev=0"), 8, "deflev=" + std::to_string(deflev));
        configure(planet_type(1) + pp + objects + "[end]\n",
                  {{"pal.pal", std::vector<uint8_t>(768, 2)}});
        pte_view = at(1016000, 1016000);
        pteEnterPhysicalPlanet("one", &pte_view);
        int rovers = 0, others = 0;
        for (int cell = 0; cell < PTE_CELLS; ++cell)
            for (const pteObject* o = pte_cells[cell]; o; o = o->next) {
                if (std::strcmp(o->name, "ROVER") == 0) {
                    ++rovers;
                    // Generated objects take their ids from a range of their own, 5400 to 10800.
                    EXPECT_GE(o->id, 5400);
                    EXPECT_LE(o->id, 10800);
                } else {
                    ++others;
                }
            }
        EXPECT_EQ(others, 0);  // GLIDER is above the planet's techlev
        if (deflev == 0) {
            EXPECT_EQ(rovers, 0);
        } else {
            // Every cell is marked; the airborne draws (about 3 in 11) stay empty.
            EXPECT_GT(rovers, 255 * 255 / 2);
            EXPECT_LT(rovers, 255 * 255);
        }
        ptePofClose(nullptr, nullptr);
    }
}

TEST_F(PteEnter, ExtendedTexturesTravelWithTheirCells) {
    databuild::PteMapSpec m = grid_map();
    m.ids.assign(PTE_CELLS, 0);
    // Neighbouring cells on either side of the limit: 0x7FF is the last id that needs no
    // descriptor, 0x800 the first that does.
    m.ids[10 * 256 + 20] = 0x7FF;
    m.ids[10 * 256 + 21] = 0x800;
    PteExtTexture t{};
    t.id = 0x800;
    // The key counts 255 cells to a row while the id layer counts 256, so cell (21, 10) has key
    // 2571 but index 2581.
    t.cell_key = 10 * 255 + 21;
    m.textures.push_back(t);
    dir.write("pte/grid.pte", databuild::pte_file_build(m));
    setenv("AUTOGEN", "0", 1);
    configure(planet_type(1) + physical("one", 1) +
                  "[texture]\nname=big\nid=2048\nbase=1\nmapto=grey\n"
                  "[texture]\nname=odd\nid=2047\nbase=1\nmapto=grey\n[end]\n",
              {{"pal.pal", std::vector<uint8_t>(768, 2)}});
    pte_view = at(1016000, 1016000);  // c1 at the tile's corner: local = section cells
    pteEnterPhysicalPlanet("one", &pte_view);
    EXPECT_EQ(pte_layer2[10 * 256 + 20], 0x7FF);
    EXPECT_EQ(pte_layer2[10 * 256 + 21], 0x800);
    // Column before row, the reverse of the order in the key; the descriptor must have been added
    // to the local list together with its cell.
    ASSERT_NE(pteFindExtendedTexture(21, 10, ext_texture_list), nullptr);
    // A cell of 0x800 and up without its descriptor.
    m.textures.clear();
    // The id layer still holds 0x800 at (21, 10), so the rewritten file names a texture that
    // nothing describes.
    dir.write("pte/grid.pte", databuild::pte_file_build(m));
    EXPECT_EXIT(
        {
            configure(planet_type(1) + physical("one", 1) +
                          "[texture]\nname=big\nid=2048\nbase=1\nmapto=grey\n[end]\n",
                      {{"pal.pal", std::vector<uint8_t>(768, 2)}});
            PteView v = at(1016000, 1016000);
            pteEnterPhysicalPlanet("one", &v);
        },
        testing::ExitedWithCode(1),
        "DoDataTransfer\\(\\): Extended texture not found, id,x,y:2048,21,10");
}

}  // namespace
