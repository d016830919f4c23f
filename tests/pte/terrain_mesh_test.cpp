// The terrain mesh: its radius, disc, heights and radii, the faces'
// textures at the map's edge, and the surface objects of its cells as static
// instances spliced into it or dynamic objects of the region, through
// refills, destruction and a world reset.
#include "pte/terrain_mesh.h"

#include <cstring>
#include <string>
#include <vector>

#include "flight/contacts.h"
#include "player/craft_table.h"
#include "player/save_game.h"
#include "pte/pte_files.h"
#include "pte/v3d/object_db.h"
#include "scene/model_face.h"
#include "tests/pte/surface_fixture.h"
#include "tools/databuild/world_writer.h"
#include "world/dynobject.h"

namespace {

constexpr int32_t CENTRE = 127 << 19;

class TerrainMesh : public SurfaceTest {
   protected:
    // The face pair of map cell (x, y) in the window around (cx, cy).
    static ModelFace* faces_of(int32_t x, int32_t y, int32_t cx, int32_t cy) {
        const int32_t r = pte_mesh_radius(), cells = 2 * r;
        return &terrain_faces[((y - (cy - r)) * cells + (x - (cx - r))) * 2];
    }
    static int listed_faces() {
        int n = 0;
        for (const WorldObject* o = terrain_mesh->nodes; o; o = o->next) n += !node_is_object(o);
        return n;
    }
    static bool in_mesh(const WorldObject* instance) {
        for (const WorldObject* o = terrain_mesh->nodes; o; o = o->next)
            if (o == instance) return true;
        return false;
    }
    // The local map cleared of objects, then one object at a cell.
    static void put(const char* name, int32_t x, int32_t y, int32_t id) {
        pteObject o{};
        std::snprintf(o.name, sizeof o.name, "%s", name);
        v3dInitializeFrame3D(&o.frame, (x << 19) + 0x40000, (y << 19) + 0x40000, 0);
        o.id = id;
        o.race = 3;
        pteInsertObject(&o, x, y);
    }
    void refill() { pteBuildMesh(height_layer, terrain_mesh, int32_t(20.0 * 65536), 1); }
    std::vector<const SurfaceNode*> nodes_of(int32_t id) const {
        std::vector<const SurfaceNode*> out;
        for (const SurfaceNode* s = surface->surface_nodes; s; s = s->next)
            if (s->object_id == id) out.push_back(s);
        return out;
    }
    int rovers() const {
        int n = 0;
        for (const WorldObject* o = surface->objects; o; o = o->next)
            n += o->type_index == databuild::SAMPLE_ROVER;
        return n;
    }
};

TEST_F(TerrainMesh, RadiusDiscHeightsAndRadii) {
    std::memset(pte_layer1, 10, sizeof pte_layer1);  // sea level everywhere
    pte_layer1[127 * 256 + 128] = 255;               // one high corner
    pte_view.position[0] = pte_view.position[1] = CENTRE;
    const struct {
        double distance;
        int32_t radius;
    } cases[] = {{20.0, 3}, {40.0, 6}, {60.0, 8}, {100.0, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        pteBuildMesh(pte_layer1, terrain_mesh, int32_t(c.distance * 65536.0), 0);
        const int32_t w = 2 * c.radius + 1;
        EXPECT_EQ(pte_mesh_radius(), c.radius);
        EXPECT_EQ(terrain_mesh->vertex_count, w * w);
        EXPECT_EQ(terrain_mesh->object_count, (w - 1) * (w - 1) * 2);
        EXPECT_STREQ(terrain_mesh->name, "terrain");
        EXPECT_EQ(haze_end, c.radius * 25000);
        EXPECT_EQ(haze_start, c.radius * 25000 - 12500);
        int drawn = 0;
        for (int32_t i = 0; i < terrain_mesh->object_count; ++i)
            drawn += terrain_faces[i].point_count == 4;
        EXPECT_EQ(listed_faces(), drawn);
        // A flat cell at sea level; the cell under the high corner is steep.
        const ModelFace* flat = faces_of(125, 125, 127, 127);
        EXPECT_EQ(flat[0].position.z, 0);
        EXPECT_EQ(flat[0].radius, 17678);
        EXPECT_EQ(flat[1].normal[2], -32768);  // a unit just under 1.0, shifted down
        EXPECT_EQ(faces_of(127, 127, 127, 127)[1].flags, 0x1006u);
        EXPECT_GT(faces_of(127, 127, 127, 127)[1].radius, 17678);
        EXPECT_EQ(mesh_origin.z, 0);
    }
    // At R = 8 the corner cell's faces lie outside the disc.
    pteBuildMesh(pte_layer1, terrain_mesh, int32_t(60.0 * 65536.0), 0);
    EXPECT_EQ(terrain_faces[0].point_count, 0);
    EXPECT_EQ(terrain_faces[1].point_count, 0);
    EXPECT_LT(listed_faces(), terrain_mesh->object_count);
    // The same cell and radius: nothing to do.
    terrain_faces[2 * 8 * 8].colour = 77;
    pteBuildMesh(pte_layer1, terrain_mesh, int32_t(60.0 * 65536.0), 0);
    EXPECT_EQ(terrain_faces[2 * 8 * 8].colour, 77);
}

TEST_F(TerrainMesh, AtTheReloadMarginTheWindowTakesTheNearestCellsInside) {
    frame({0, 0, 0});
    for (int i = 0; i < PTE_CELLS; ++i) pte_layer2[i] = uint16_t((i & 255) + (i >> 8) * 3);
    for (int32_t c : {12, 243}) {
        SCOPED_TRACE(c);
        pte_view.position[0] = pte_view.position[1] = c << 19;
        pteBuildMesh(pte_layer1, terrain_mesh, int32_t(100.0 * 65536.0), 1);
        ASSERT_EQ(pte_mesh_radius(), 13);
        for (int32_t y = c - 13; y < c + 13; ++y)
            for (int32_t x = c - 13; x < c + 13; ++x) {
                const ModelFace* f = faces_of(x, y, c, c);
                if (f[1].point_count == 0) continue;
                const int32_t cx = x < 0 ? 0 : x > 255 ? 255 : x;
                const int32_t cy = y < 0 ? 0 : y > 255 ? 255 : y;
                ASSERT_EQ(f[1].texture_slot, int16_t(pte_layer2[cy * 256 + cx])) << x << "," << y;
            }
    }
}

TEST_F(TerrainMesh, SurfaceObjectsBecomeInstancesAndNodesThatLastAcrossRefills) {
    frame({0, 0, 0});
    pteClearLocalObjects();
    put("BASE", 127, 127, 500);
    put("TOWER", 126, 127, 501);
    put("ROVER", 128, 127, 502);
    refill();
    // BASE's three placed parts: nodes 1, 2 and 3, no node 0.
    std::vector<int32_t> parts;
    for (const SurfaceNode* s : nodes_of(500)) parts.push_back(s->sub_object);
    EXPECT_EQ(parts, (std::vector<int32_t>{3, 2, 1}));
    ASSERT_EQ(nodes_of(501).size(), 1u);
    const SurfaceNode* tower = nodes_of(501)[0];
    EXPECT_EQ(tower->sub_object, 0);
    EXPECT_EQ(tower->flags, 0x11u);
    ASSERT_NE(tower->payload, nullptr);
    EXPECT_TRUE(in_mesh(tower->payload));
    EXPECT_EQ(tower->payload->static_link, tower);
    EXPECT_EQ(tower->payload->race, 3);
    EXPECT_EQ(tower->payload->type_index, databuild::SAMPLE_TOWER);
    EXPECT_NE(tower->payload->orientation.m[0][0], 0);  // the placement's turn
    // The tower's game position: the corner of its cell, one cell before the
    // viewer's along the terrain's x, which is the game's y.
    EXPECT_EQ(tower->position.x, mesh_origin.x);
    EXPECT_EQ(tower->position.y, mesh_origin.y - 25000);
    ASSERT_EQ(nodes_of(502).size(), 1u);
    const SurfaceNode* rover = nodes_of(502)[0];
    EXPECT_EQ(rover->flags, 0x11u | SURFACE_NODE_SHARED | SURFACE_NODE_PLACED);
    EXPECT_FALSE(in_mesh(rover->payload));
    EXPECT_EQ(rovers(), 1);
    const Vec3 rover_at = rover->payload->position;
    EXPECT_EQ(rover_at.y, mesh_origin.y + 25000);
    int listed = 0;
    for (const SurfaceNode* s = surface_objects; s; s = s->mesh_next) ++listed;
    EXPECT_EQ(listed, 4);  // the tower and the three parts

    // The viewer moves on a cell and back: the same nodes, one rover, which
    // stays where it was made.
    const int nodes = count_nodes();
    WorldObject* const tower_instance = tower->payload;
    pte_view.fine[0] += 8000;
    pteUpdateLocalView(1, 0);
    EXPECT_EQ(rover->payload->position.y, rover_at.y);
    EXPECT_EQ(rover->payload->position.x, rover_at.x);
    pte_view.fine[0] -= 8000;
    pteUpdateLocalView(1, 0);
    EXPECT_EQ(count_nodes(), nodes);
    EXPECT_EQ(rovers(), 1);
    EXPECT_EQ(tower->payload, tower_instance);
    EXPECT_TRUE(in_mesh(tower_instance));
}

TEST_F(TerrainMesh, ADestroyedStaticInstanceIsForgottenFreedAndNotMadeAgain) {
    frame({0, 0, 0});
    pteClearLocalObjects();
    put("TOWER", 126, 127, 501);
    refill();
    ASSERT_EQ(nodes_of(501).size(), 1u);
    SurfaceNode* tower = const_cast<SurfaceNode*>(nodes_of(501)[0]);
    WorldObject* instance = tower->payload;
    instance->destruction = 0;  // its destruction has begun
    for (int i = 1; i < 30; ++i) {
        frame({0, 0, 0});
        ASSERT_EQ(instance->destruction, i);
    }
    contact_count = 5;
    frame({0, 0, 0});  // the byte reaches 30
    EXPECT_EQ(contact_count, -1);
    EXPECT_EQ(tower->payload, nullptr);
    EXPECT_EQ(tower->flags & SURFACE_NODE_HAS_PAYLOAD, 0u);
    EXPECT_EQ(surface_objects, nullptr);
    for (const WorldObject* o = terrain_mesh->nodes; o; o = o->next)
        ASSERT_FALSE(node_is_object(o));  // (the freed instance is not read)
    refill();
    EXPECT_EQ(tower->payload, nullptr);
    EXPECT_EQ(nodes_of(501).size(), 1u);
    EXPECT_EQ(surface_objects, nullptr);
}

TEST_F(TerrainMesh, AWorldResetOnTheSurfaceLeavesNothingTheNextFrameReads) {
    frame({0, 0, 0});
    pteClearLocalObjects();
    put("TOWER", 126, 127, 501);
    put("ROVER", 128, 127, 502);
    refill();
    ASSERT_NE(surface_objects, nullptr);
    world_reset();  // frees the region's nodes and instances, forgets the terrain
    EXPECT_EQ(surface_objects, nullptr);
    EXPECT_EQ(pte_entered_region, -1);
    for (const WorldObject* o = terrain_mesh->nodes; o; o = o->next)
        ASSERT_FALSE(node_is_object(o));
    active_regions = surface;
    EXPECT_EQ(frame({0, 0, 0}), 1);  // enters again
    EXPECT_EQ(pte_entered_region, surface->index);
}

TEST_F(TerrainMesh, ASavedSurfaceMakesItsStaticInstancesAgainAndKeepsItsDynamicOnes) {
    craft_table_setup();
    frame({0, 0, 0});
    pteClearLocalObjects();
    put("TOWER", 126, 127, 501);
    put("ROVER", 128, 127, 502);
    refill();
    ASSERT_EQ(rovers(), 1);
    const int nodes = count_nodes();
    SaveStream out;
    save_game_build(out);
    world_reset();
    SaveStream in;
    in.bytes = out.bytes;
    ASSERT_EQ(save_game_read(in), 1);
    ASSERT_EQ(count_nodes(), nodes);
    ASSERT_EQ(nodes_of(501).size(), 1u);
    const SurfaceNode* tower = nodes_of(501)[0];
    EXPECT_EQ(tower->payload, nullptr);  // static instances are not written
    EXPECT_EQ(tower->flags, 0x11u);      // but the node keeps its flags
    const SurfaceNode* rover = nodes_of(502)[0];
    ASSERT_NE(rover->payload, nullptr);
    EXPECT_EQ(rover->flags, 0x11u | SURFACE_NODE_SHARED | SURFACE_NODE_PLACED);
    EXPECT_EQ(rovers(), 1);
    // The surface entered again, its objects on the map: the tower is made
    // again, the rover not doubled.
    active_regions = surface;
    frame({0, 0, 0});
    pteClearLocalObjects();
    put("TOWER", 126, 127, 501);
    put("ROVER", 128, 127, 502);
    refill();
    ASSERT_NE(tower->payload, nullptr);
    EXPECT_TRUE(in_mesh(tower->payload));
    EXPECT_EQ(tower->payload->static_link, tower);
    EXPECT_EQ(rovers(), 1);
    EXPECT_EQ(count_nodes(), nodes);
    world_reset();
    craft_table_free_pods();
}

TEST_F(TerrainMesh, AnObjectWithoutAModelTypeEndsTheProgram) {
    frame({0, 0, 0});
    EXPECT_EXIT(
        {
            pteClearLocalObjects();
            put("NOSUCH", 127, 127, 1);
            refill();
        },
        testing::ExitedWithCode(1), "PTE reference to unknown object: NOSUCH.3DC");
}

}  // namespace
