// The planet-map operations and the terrain as a 3D-library object: raising
// cells, the colour image, the entry's band, choosing maps, the instance
// window and its synchronisation, the automatic texturing and its
// transitions.
#include "pte/pte_mapops.h"

#include <cstring>
#include <string>
#include <vector>

#include "pte/pte_enter.h"
#include "pte/pte_reload.h"
#include "pte/pte_transition.h"
#include "pte/pte_v3d_terrain.h"
#include "pte/v3d/geometry.h"
#include "pte/v3d/object_db.h"
#include "tests/pte/pte_fixture.h"

namespace {

class MapOps : public PteTest {
   protected:
    void SetUp() override {
        PteTest::SetUp();
        std::memset(pte_layer1, 100, sizeof pte_layer1);
        std::memset(pte_layer2_rows, 0, sizeof pte_layer2_rows);
    }
    void TearDown() override {
        pteClearLocalObjects();
        pteFreeV3dTerrain(&terrain);
        PteTest::TearDown();
    }
    static uint8_t at(int x, int y) { return pte_layer1[y * 256 + x]; }
    V3dObject terrain{};
};

TEST_F(MapOps, RaisingACellWritesItsBlockUnlessItWouldLeaveTheCodes) {
    const struct {
        const char* name;
        int32_t x, y, amount;
        uint8_t code, neighbour;  // the cell's code, (x + 1, y + 1)'s
        int32_t result;
        uint8_t block;  // what the 2 x 2 block holds afterwards
    } cases[] = {
        {"raised", 10, 10, 5, 100, 100, 1, 105},
        {"252 + 5 stays 252", 10, 10, 5, 252, 252, 1, 252},
        {"a water neighbour", 10, 10, 5, 100, 12, 1, 0},
        {"lowered below 0 stays", 0, 0, -101, 100, 100, 1, 100},
        {"column 255 refused", 255, 0, 1, 100, 100, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(pte_layer1, 100, sizeof pte_layer1);
        pte_layer1[c.y * 256 + c.x] = c.code;
        if (c.x < 255) pte_layer1[(c.y + 1) * 256 + c.x + 1] = c.neighbour;
        EXPECT_EQ(pteRaiseCell(c.x, c.y, c.amount), c.result);
        if (c.result == 0) {
            EXPECT_EQ(at(c.x, c.y), c.code);
            continue;
        }
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(at(c.x + dx, c.y + dy), c.block);
        EXPECT_EQ(at(c.x + 2, c.y), 100);
    }
}

TEST_F(MapOps, TheColourImageShadesEachCellsGroundKind) {
    pte_layer2[0] = 1023;        // water
    pte_layer2[1] = 0;           // rock
    pte_layer2[2] = 341;         // soil
    pte_layer2[3] = 682 | 0x33;  // vegetation with transition edges
    std::vector<uint8_t> image(256 * 256, 31);
    image[0] = 16;
    pteColourMapImage(image.data(), 256, 256);
    EXPECT_EQ(image[0], 0xF0);
    EXPECT_EQ(image[1], 0x21);
    EXPECT_EQ(image[2], 0xC1);
    EXPECT_EQ(image[3], 0xA1);
    // Half the width: every second cell.
    std::vector<uint8_t> half(128 * 2, 16);
    pteColourMapImage(half.data(), 128, 2);
    EXPECT_EQ(half[0], 0xF0);
    EXPECT_EQ(half[1], 0xD0);  // cell 2
    std::vector<uint8_t> none(4, 16);
    pteColourMapImage(none.data(), 0, 4);
    pteColourMapImage(none.data(), 4, 0);
    EXPECT_EQ(none, std::vector<uint8_t>(4, 16));
}

TEST_F(MapOps, TheEntrysBandAndTheMapChoices) {
    configure(
        "[planet]\ntype=flat\nclimate=a\nclimate=b\nmap=grid\n"
        "[climate]\ntype=a\nplanet=flat\npalette=pal\nrock=r\nsoil=s\nvegetation=v\nwater=w\n"
        "[climate]\ntype=b\nplanet=flat\npalette=pal\nrock=r\nsoil=s\nvegetation=v\nwater=w\n"
        "[physical_planet]\nname=one\ntype=flat\nseed=1\nfog=1\nsize=1\ntechlev=1\ndeflev=0\n"
        "[end]\n",
        {{"pal.pal", std::vector<uint8_t>(768, 2)}});
    const PhysicalPlanetRecord* one = pteFindPhysicalPlanet("one");
    const struct {
        int32_t y, band;
    } bands[] = {{0, 0}, {509999, 0}, {510000, 1}, {1019999, 1}, {1020000, 1}, {2039999, 0}};
    for (const auto& b : bands) EXPECT_EQ(pteClimateBand(one, b.y), b.band) << b.y;
    dir.mkdir("pte");
    databuild::PteMapSpec m{"grid", 3, {}, {}, {}, {}, {}};
    m.heights.assign(PTE_CELLS, 77);
    dir.write("pte/grid.pte", databuild::pte_file_build(m));
    ASSERT_EQ(pteSetEnvironment("flat", "a"), 1);
    EXPECT_EQ(pteSelectMap(-1), 0);
    EXPECT_EQ(pteSelectMap(32), 0);
    EXPECT_EQ(pteSelectMap(0), 1);
    EXPECT_EQ(at(5, 5), 77);
    EXPECT_EQ(current_map_index, 0);
    // A map of another name: read, its index past the type's maps.
    dir.write("pte/other.pte", databuild::pte_file_build(m));
    EXPECT_EQ(pteSelectMapByName("other"), 1);
    EXPECT_STREQ(current_map_name, "other");
    EXPECT_EQ(current_map_index, 1);
}

class V3dTerrain : public MapOps {
   protected:
    void SetUp() override {
        MapOps::SetUp();
        sample_planet();
        ASSERT_EQ(pteSetEnvironment("terran", "temperate"), 1);
        pteClearLocalObjects();  // the first map's own
        // The synchronisation keeps slots 1 and up in step: slot 0 holds an
        // instance of the library's user.
        V3dFrame far{};
        v3dInitializeFrame3D(&far, -1 << 30, 0, 0);
        ASSERT_EQ(v3dInstanceByName3D("TOWER", &far), v3d_instance_db[0]);
        std::memset(pte_layer1, 100, sizeof pte_layer1);
        std::memset(pte_layer2_rows, 0, sizeof pte_layer2_rows);
        v3d_view_distance = V3D_DEFAULT_VIEW_DISTANCE;
    }
    void put(const char* name, int32_t x, int32_t y, int32_t height = 0) {
        pteObject o{};
        std::snprintf(o.name, sizeof o.name, "%s", name);
        v3dInitializeFrame3D(&o.frame, (x << 19) + 0x40000, (y << 19) + 0x40000, height);
        pteInsertObject(&o, x, y);
    }
    static PteView view_at(int32_t x, int32_t y) {
        PteView v{};
        v.position[0] = (x << 19) + 0x40000;
        v.position[1] = (y << 19) + 0x40000;
        return v;
    }
    static std::vector<int32_t> instanced_columns() {
        std::vector<int32_t> out;
        for (int s = 1; s < V3D_INSTANCE_SLOTS; ++s) {
            const V3dObject* in = v3d_instance_db[s];
            if (in && !(in->kind & V3D_KIND_SUB_INSTANCE))
                out.push_back(in->frame.position[0] >> 19);
        }
        return out;
    }
};

TEST_F(V3dTerrain, TheInstanceWindowStopsAtTheMapsEdges) {
    for (int32_t x : {0, 21, 22}) put("TOWER", x, 10);
    PteView v = view_at(10, 10);
    pteUpdateV3dTerrain(&terrain, &v, 0, 1);
    EXPECT_EQ(instanced_columns(), (std::vector<int32_t>{0, 21}));
    EXPECT_EQ(terrain.point_count, 25 * 25);  // the first build's radius 12
    EXPECT_STREQ(terrain.name, "terrain");
    pteClearLocalObjects();
    for (int32_t x : {237, 238, 254, 255}) put("TOWER", x, 250);
    v = view_at(250, 250);
    pteUpdateV3dTerrain(&terrain, &v, 0, 1);
    // Those of the first window are gone with it.
    EXPECT_EQ(instanced_columns(), (std::vector<int32_t>{238, 254}));
    // Later builds take the drawing distance: 60.0 gives radius 8.
    EXPECT_EQ(terrain.point_count, 17 * 17);
}

TEST_F(V3dTerrain, FourCellsKeepTheInstancesTheFifthSynchronises) {
    put("TOWER", 100, 100);
    put("TOWER", 100, 100);  // the same object twice shares one instance
    put("BASE", 101, 100, 0x10000);
    PteView v = view_at(100, 100);
    pteUpdateV3dTerrain(&terrain, &v, 0, 0);
    EXPECT_EQ(instanced_columns().size(), 2u);
    pteClearLocalObjects();
    put("TOWER", 100, 100);
    for (int32_t moved = 1; moved <= 5; ++moved) {
        SCOPED_TRACE(moved);
        v = view_at(100 + moved, 100);
        pteUpdateV3dTerrain(&terrain, &v, 0, 0);
        // BASE left the local map: its instance goes at the synchronisation.
        EXPECT_EQ(instanced_columns().size(), moved < 5 ? 2u : 1u);
    }
}

TEST_F(V3dTerrain, AutomaticTexturingByHeightAndSlopeThenTheTransitions) {
    std::memset(pte_layer1, 10, sizeof pte_layer1);  // water everywhere ...
    for (int y = 100; y < 110; ++y)
        for (int x = 100; x < 110; ++x) pte_layer1[y * 256 + x] = 40;  // ... a flat plateau
    pte_layer1[50 * 256 + 51] = 255;  // one peak among three corners of 16
    pte_layer1[50 * 256 + 50] = pte_layer1[51 * 256 + 50] = pte_layer1[51 * 256 + 51] = 16;
    pteAutoTextureMap(pte_layer1, 0);
    EXPECT_EQ(pte_layer2[0], 0);  // without apply nothing changes
    pteAutoTextureMap(pte_layer1, 1);
    EXPECT_EQ(pte_layer2[5 * 256 + 5], 1023);
    EXPECT_EQ(pte_layer3[5 * 256 + 5], 0xE0);
    EXPECT_EQ(pteTextureBase(pte_layer2[104 * 256 + 104]), 682);
    EXPECT_EQ(pte_layer3[104 * 256 + 104], 0xA0);
    EXPECT_EQ(pteTextureBase(pte_layer2[50 * 256 + 50]), 0);
    EXPECT_EQ(pte_layer3[50 * 256 + 50], 0x20);
    // The transition pass: a soil cell beside a rock cell keeps its plain
    // code (rock is the lower kind); the water around the plateau takes the
    // vegetation's kind in the edge that faces it.
    std::memset(pte_layer2_rows, 0, sizeof pte_layer2_rows);
    pte_layer2[20 * 256 + 20] = 0;    // rock
    pte_layer2[20 * 256 + 21] = 341;  // soil on its right
    pteAssignTransitions();
    EXPECT_EQ(pte_layer2[20 * 256 + 20], 0);
    EXPECT_EQ(pteTextureBase(pte_layer2[20 * 256 + 21]), 341);
    EXPECT_NE(pte_layer2[20 * 256 + 21], 341);
}

TEST_F(V3dTerrain, SlopeAnglesFromTheVertical) {
    int32_t points[4][4] = {};
    int32_t index[4] = {0, 1, 2, 3};
    V3dPoly face{};
    face.point_count = 4;
    face.index = index;
    // Flat: 90 degrees.
    EXPECT_NEAR(pteSlopeAngle(0, 0, &face, points) / 65536.0, 90.0, 0.01);
    points[2][2] = 30 << 16;
    points[1][0] = 0x80000;
    EXPECT_EQ(pteHighestPoint(&face, points), 2);
    EXPECT_EQ(pteLowestPoint(&face, points), 0);
    const int32_t steep = pteSlopeAngle(0, 2, &face, points);
    EXPECT_LT(steep, 70 << 16);
    // Straight down: d = 1.0 reads the table's last entry, not past it.
    EXPECT_LT(pteSlopeAngle(0, 2, &face, points), 1 << 16 << 4);
}

}  // namespace
