#include "scene/draw_grp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/fixed.h"
#include "core/random.h"
#include "flight/flight_loop.h"
#include "flight/tacscope_region.h"
#include "gfx2d/screen.h"
#include "gfx2d/texture.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "pte/surface_node.h"
#include "pte/terrain_mesh.h"
#include "scene/model_face.h"
#include "scene/pack.h"
#include "scene/sky.h"
#include "scene/stages.h"
#include "scene/stars.h"
#include "scene/view.h"
#include "scene/visible_nodes.h"
#include "tests/gfx2d/draw_fixture.h"
#include "tests/scene/scene_fixture.h"
#include "tools/databuild/sintab.h"
#include "world/anomalies.h"
#include "world/dynobject.h"
#include "world/model_group.h"
#include "world/placement.h"
#include "world/region.h"

using namespace scene_test;

namespace {

constexpr int32_t ONE = 0x40000000;

// A six-point face with a deep notch in its top edge, points (y, z) in
// the plane x = depth of its group, scaled by s.
std::vector<PackedVertex> notched(int32_t s) {
    const int32_t yz[6][2] = {{-400, -300}, {400, -300}, {400, 300},
                              {100, 300},   {0, -100},   {-400, 300}};
    std::vector<PackedVertex> v;
    for (const auto& p : yz)
        v.push_back(PackedVertex{0, int16_t(p[0] * s), int16_t(p[1] * s), 0, 0, 0, 0});
    return v;
}

class DrawRegion : public ::testing::Test {
   protected:
    void SetUp() override {
        sintab_set(databuild::sintab_values().data());
        draw_setup(0);
        view_centre_x = view_scale_x = 160;
        view_centre_y = view_scale_y = 100;
        camera_position = camera_position_copy = {0, 0, 0};
        camera_external = 0;
        scope_region = nullptr;
        commanded_craft = nullptr;
        view_kind = VIEW_INTERCEPTOR;
        anim_object_clock = -128;
        blink_phase = 1;
        light_vector = {0, 0, 0};
        render_light = &light_vector;
        std::memcpy(saved_options, setup_options, sizeof saved_options);
        region.group = &scenery.group;
        region.surface = 0;
        saved_mesh = terrain_mesh;
    }
    void TearDown() override {
        std::memcpy(setup_options, saved_options, sizeof saved_options);
        terrain_mesh = saved_mesh;
        visible_nodes_clear();
    }
    void draw(int32_t terrain = 1, const Matrix34& view = view_along_x()) {
        ++anim_frame_clock;
        anim_object_clock = -128;
        draw_region(&region, region.group, 0, view, view, 3, terrain);
    }
    // A model whose one face is the notched face, seen from in front.
    void build_model(TestGroup& g, int16_t colour = 40) {
        g.set_vertices(notched(32));
        g.add_face(FACE_DOUBLE_SIDED, {0, 1, 2, 3, 4, 5}, {0, 0, 0}, 2000, colour);
    }
    void add_object(WorldObject& o, ModelGroup* group, Vec3 at, uint32_t flags = 0x8000) {
        o.flags = flags;
        o.position = at;
        o.orientation = placed_at(at);
        o.radius = 2000;
        o.group = group;
        o.destruction = DESTRUCTION_INTACT;
        o.next = region.objects;
        region.objects = &o;
    }
    std::vector<uint8_t> picture() const {
        return std::vector<uint8_t>(back_buffer, back_buffer + BACK_BUFFER_SIZE);
    }
    void clear_screen() { std::memset(back_buffer, DRAW_BACKGROUND, BACK_BUFFER_SIZE); }

    Region region{};
    TestGroup scenery;
    int16_t saved_options[SETUP_WORDS];
    ModelGroup* saved_mesh = nullptr;
};

TEST(WreckRule, WhichNodesShow) {
    struct Case {
        uint32_t flags;
        int32_t clock;
        bool hidden;
    };
    const Case cases[] = {
        {0, -128, false},       {FACE_WRECK, -128, true},  {FACE_ANIMATED | FACE_WRECK, -128, true},
        {0, -5, false},         {FACE_WRECK, -5, true},    {0, 0, true},
        {FACE_WRECK, 0, false}, {FACE_ANIMATED, 0, false}, {FACE_ANIMATED | FACE_WRECK, -5, false},
        {0, 100, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wreck_hidden(c.flags, c.clock), c.hidden) << c.flags << " " << c.clock;
}

TEST(PackVertices, OneShiftBringsEveryCoordinateIntoSixteenBits) {
    struct Case {
        int32_t largest;
        int16_t shift;
    };
    for (const Case c : {Case{0x7FFF, 0}, Case{0x8000, 1}, Case{-0x8000, 1}, Case{0x12345, 2},
                         Case{0x7FFFFFFF, 16}}) {
        ModelGroup g{};
        g.vertex_count = 2;
        g.mesh_vertices =
            new MeshVertex[2]{{c.largest, -3, 5, 1, 2, 3, 9}, {-7, 100, -64, -1, 0, 1, 0}};
        pack_vertices(&g);
        EXPECT_EQ(g.vertex_shift, c.shift) << c.largest;
        ASSERT_NE(g.packed_vertices, nullptr);
        EXPECT_EQ(g.mesh_vertices, nullptr);
        EXPECT_EQ(g.packed_vertices[0].x, int16_t(c.largest >> c.shift));
        EXPECT_EQ(g.packed_vertices[1].z, int16_t(-64 >> c.shift));
        EXPECT_EQ(g.packed_vertices[0].nx, 1);
        EXPECT_EQ(g.packed_vertices[1].nx, -1);
        delete[] g.packed_vertices;
    }
}

TEST_F(DrawRegion, ManyPointFacesOfTheRegionUseTheConcaveFiller) {
    // Region group: world units, the face at depth 1000.
    std::vector<PackedVertex> v = notched(1);
    for (PackedVertex& p : v) p.x = 1000;
    scenery.set_vertices(v);
    scenery.add_face(FACE_DOUBLE_SIDED, {0, 1, 2, 3, 4, 5}, {1000, 0, 0}, 2000, 40);
    draw();
    EXPECT_NE(pixel_at(208, 100), DRAW_BACKGROUND);  // inside
    EXPECT_EQ(pixel_at(144, 60), DRAW_BACKGROUND);   // in the notch

    // The same face in an object's group goes to the polygon drawer, which
    // fills across the notch.
    TestGroup empty;
    region.group = &empty.group;
    TestGroup model;
    build_model(model);
    WorldObject o{};
    add_object(o, &model.group, {1000, 0, 0});
    clear_screen();
    draw();
    EXPECT_NE(pixel_at(208, 100), DRAW_BACKGROUND);
    EXPECT_NE(pixel_at(144, 60), DRAW_BACKGROUND);
}

TEST_F(DrawRegion, GlowHidesOrFadesAnObject) {
    TestGroup model;
    build_model(model);
    DynObject o{};
    add_object(o, &model.group, {1000, 0, 0}, 0x8000 | OBJ_DYNAMIC);
    auto frame = [&](int8_t glow) {
        o.cloak_level = glow;
        clear_screen();
        draw();
        EXPECT_EQ(poly_translucent, 0) << int(glow);  // restored after the object
        return picture();
    };
    const std::vector<uint8_t> none = frame(0), blank = [&] {
        clear_screen();
        return picture();
    }();
    EXPECT_NE(none, blank);
    EXPECT_EQ(frame(1), none);
    EXPECT_EQ(frame(20), frame(-20));
    EXPECT_NE(frame(20), none);
    EXPECT_EQ(frame(64), blank);
    EXPECT_EQ(frame(-100), blank);
}

TEST_F(DrawRegion, TheCommandedCraftIsNotDrawnInItsOwnCockpit) {
    TestGroup model;
    build_model(model);
    CraftRecord craft{};
    add_object(craft, &model.group, {1000, 0, 0}, 0x8000 | OBJ_DYNAMIC);
    commanded_craft = &craft;
    struct Case {
        int32_t external;
        uint8_t seat;
        int32_t kind;
        bool drawn;
    };
    for (const Case c : {Case{0, 0, VIEW_INTERCEPTOR, false}, Case{1, 0, VIEW_INTERCEPTOR, true},
                         Case{0, 1, VIEW_INTERCEPTOR, true}, Case{0, 0, VIEW_TACTICAL, true}}) {
        camera_external = c.external;
        craft.camera_seat = c.seat;
        view_kind = c.kind;
        craft.identification = 0x7FFFFFFF;
        clear_screen();
        draw();
        EXPECT_EQ(pixel_at(208, 100) != DRAW_BACKGROUND, c.drawn) << c.external << int(c.seat);
    }
    // The tactical view shows only identified objects.
    craft.identification = 0;
    clear_screen();
    draw();
    EXPECT_EQ(pixel_at(208, 100), DRAW_BACKGROUND);
    commanded_craft = nullptr;
}

TEST_F(DrawRegion, LightsBlinkByTheirMask) {
    scenery.set_vertices({});
    ModelFace& light = scenery.add_face(FACE_LIGHT, {}, {1000, 0, 0}, 100, 0x0250);
    struct Case {
        int16_t colour;
        int32_t phase;
        bool drawn;
    };
    for (const Case c :
         {Case{0x0250, 2, true}, Case{0x0250, 1, false}, Case{int16_t(0x8150), 1, true},
          Case{int16_t(0x8150), 0x8000, true}, Case{0x0150, 0x8000, false}}) {
        light.colour = c.colour;
        blink_phase = c.phase;
        clear_screen();
        draw();
        EXPECT_EQ(pixel_at(160, 100) == 0x50, c.drawn) << c.colour << " " << c.phase;
    }
}

TEST_F(DrawRegion, PlanetsAsOneSphereAFrameThenDiscs) {
    TestGroup empty;
    StaticInstance statics[2]{};
    statics[0].kind = 1;
    statics[1].kind = 2;
    region.first_static = 10;
    region.static_count = 2;
    region.statics = statics;
    WorldObject near{}, far{};
    add_object(far, &empty.group, {30000000, -5000000, 0}, 0x8000 | FACE_UNROTATED);
    add_object(near, &empty.group, {20000000, 5000000, 0}, 0x8000 | FACE_UNROTATED);
    far.type_index = 11;
    near.type_index = 10;
    near.radius = far.radius = 2000000;
    draw();
    EXPECT_EQ(impostor_drawn, 1);
    // The far one is drawn first (as the sphere); the near one is a disc of
    // radius 150 x 2,000,000 / 20,000,000.
    EXPECT_EQ(pixel_at(200, 100), 105);
    EXPECT_EQ(pixel_at(200 + 14, 100), 105);
    EXPECT_EQ(pixel_at(200 + 17, 100), DRAW_BACKGROUND);

    // Past the sphere range both are discs, the far one in kind 2's colour.
    far.position = {300000000, -50000000, 0};
    far.orientation = placed_at(far.position);
    near.position = {200000000, 50000000, 0};
    near.orientation = placed_at(near.position);
    clear_screen();
    draw();
    EXPECT_EQ(impostor_drawn, 0);
    EXPECT_EQ(pixel_at(200, 100), 105);
    EXPECT_EQ(pixel_at(160 - 27, 100), 32);

    // An index outside the statics (below the first too) is an ordinary
    // static body.
    near.type_index = 5;
    far.type_index = 12;
    clear_screen();
    draw();
    EXPECT_EQ(drawn_pixels().size(), 0u);
}

TEST_F(DrawRegion, DishesTurnOnceAFrame) {
    TestGroup dish;
    char name[] = "dIsH";
    dish.group.name = name;
    TestGroup model;
    build_model(model);
    // The model places the dish as a sub-group.
    WorldObject node{};
    node.flags = 0x8000 | FACE_VISIBLE | FACE_UNROTATED;
    node.radius = 2000;
    node.group = &dish.group;
    node.orientation = placed_at({0, 0, 0});
    node.destruction = DESTRUCTION_INTACT;
    node.next = model.group.nodes;
    model.group.nodes = &node;
    WorldObject a{}, b{};
    add_object(a, &model.group, {1000, 0, 0});
    add_object(b, &model.group, {1000, 300, 0});
    sim_step_ms = 100;
    Matrix34 expect = node.orientation;
    mat_rotate_z(expect, 3200);
    draw();
    EXPECT_EQ(std::memcmp(&node.orientation, &expect, sizeof expect), 0);
    EXPECT_FALSE(node.flags & FACE_UNROTATED);
    mat_rotate_z(expect, 3200);
    draw();
    EXPECT_EQ(std::memcmp(&node.orientation, &expect, sizeof expect), 0);
}

TEST_F(DrawRegion, TractorBeamsDrawEightRandomLinesWithOrWithoutJitter) {
    TestGroup model;
    build_model(model);
    DynObject holder{}, target{};
    add_object(holder, nullptr, {1000, -300, 0}, 0x8000 | OBJ_DYNAMIC);
    add_object(target, nullptr, {1000, 300, 0}, 0x8000 | OBJ_DYNAMIC);
    holder.tractor_target = &target;
    target.tractor_holder = &holder;
    std::vector<uint32_t> states;
    for (const int32_t r : {400, 3}) {
        target.radius = r;
        clear_screen();
        game_srand(5);
        draw();
        states.push_back(game_rand_state());
        int beams = 0;
        for (int x = 0; x < 320; ++x)
            for (int y = 0; y < 200; ++y) {
                const uint8_t c = pixel_at(x, y);
                if (c == DRAW_BACKGROUND) continue;
                ++beams;
                EXPECT_GE(c, 102);
                EXPECT_LE(c, 111);
            }
        EXPECT_GT(beams, 0);
    }
    EXPECT_EQ(states[0], states[1]);
    // Only a target that is held by its holder is pulled.
    target.tractor_holder = nullptr;
    clear_screen();
    draw();
    EXPECT_EQ(drawn_pixels().size(), 0u);
}

TEST_F(DrawRegion, AnAnomalyIsACameraFacingSquare) {
    scenery.set_vertices({});
    // Five spare records after the region group's for its square.
    ModelFace& anomaly = scenery.add_face(FACE_ANIMATED | FACE_CLOSED | FACE_DOUBLE_SIDED,
                                          {0, 1, 2, 3, 0}, {1000, 0, 0}, 2, 77);
    for (int i = 0; i < 5; ++i) vertex_buffer[i] = ScreenVertex{};
    draw();
    // Half-size 32 x 2 = 64 around the camera-space centre (0, 0, 1000),
    // shaded by its colour; projected, so it went on to the filler.
    EXPECT_EQ(anomaly.shade, 77);
    const int32_t corners[4][2] = {{-64, 64}, {64, 64}, {64, -64}, {-64, -64}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(vertex_buffer[i].cam_x, corners[i][0]) << i;
        EXPECT_EQ(vertex_buffer[i].cam_y, corners[i][1]) << i;
        EXPECT_EQ(vertex_buffer[i].depth, 1000) << i;
        EXPECT_TRUE(vertex_buffer[i].vertex_flags & VERTEX_PROJECTED) << i;
    }
}

TEST_F(DrawRegion, TheDiscsOfARealAnomalyAreFacesOfTheList) {
    scenery.set_vertices(notched(1));
    WorldObject ship{};
    ship.region = &region;
    ship.position = {1000, 0, 0};
    ship.radius = 64 * 32;  // discs of radius 64
    Anomaly* a = anomaly_create(&ship, 1000);
    ASSERT_NE(a, nullptr);
    draw();
    // Each disc went through the animated-face path as a face: shaded by its
    // colour, its square written to the spare slots past the group's six.
    for (WorldObject* n : {a->entry_node, a->exit_node})
        EXPECT_EQ(static_cast<ModelFace*>(n)->shade, static_cast<ModelFace*>(n)->colour);
    EXPECT_EQ(vertex_buffer[6].depth, 1000);
    region.anomalies = nullptr;
    region_group_remove_node(&region, a->entry_node);
    region_group_remove_node(&region, a->exit_node);
    anomaly_free(a);
}

TEST_F(DrawRegion, TheOffScreenPlanetImageIsKeptUntilTheViewTurns) {
    std::vector<uint8_t> pixels(256 * 256, 0);
    std::vector<uint8_t*> rows(256);
    for (int i = 0; i < 256; ++i) rows[i] = pixels.data() + i * 256;
    Texture image{256, 256, rows.data(), TEXTURE_OPAQUE, 0xFFFF, 8, nullptr, nullptr};
    planet_image_texture = &image;
    planet_draw_direct = 0;
    planet_view_dir = {0, 0, 0};
    TestGroup sphere;
    WorldObject planet{};
    planet.position = {100000000, 0, 0};
    planet.orientation = placed_at(planet.position);
    const Matrix34 view = view_along_x();
    struct Step {
        Vec3 at;
        bool redrawn;
    };
    // cos 0.3 degrees is above the keep threshold, cos 1 degree below it.
    const Step steps[] = {{{100000000, 0, 0}, true},
                          {{100000000, 0, 0}, false},
                          {{100000000, 500000, 0}, false},
                          {{100000000, 1800000, 0}, true}};
    for (const Step& s : steps) {
        pixels[0] = 9;
        planet.position = s.at;
        planet_group_draw(&sphere.group, 0, view, 1, 0, &planet);
        EXPECT_EQ(pixels[0] == 0, s.redrawn) << s.at.y;
        EXPECT_EQ(view_scale_x, 160);  // the projection is given back
        EXPECT_EQ(view_centre_y, 100);
    }
    planet_image_texture = nullptr;
    planet_draw_direct = 1;
}

// ---- Planet surfaces -------------------------------------------------------------

class DrawSurface : public DrawRegion {
   protected:
    void SetUp() override {
        DrawRegion::SetUp();
        region.surface = 1;
        setup_options[SETUP_CLOUD_COVER] = 1;
        sky_ceiling = 7200000;
    }
};

TEST_F(DrawSurface, LayersHazeAndTerrainByTheCameraHeight) {
    // A sky-layer object in a sky-ramp colour across the horizon row: drawn
    // before the haze it is raised there, drawn after it it stays.
    TestGroup model;
    build_model(model, 245);
    WorldObject high{};
    const int32_t ceiling = sky_ceiling;
    add_object(high, &model.group, {1000, 0, ceiling});
    auto at_horizon = [&](int32_t eye_z) {
        camera_position_copy = {0, 0, eye_z};
        std::memset(back_buffer, 240, BACK_BUFFER_SIZE);
        draw(1, view_along_x({0, 0, eye_z}));
        return pixel_at(208, 100);
    };
    // Its colour as drawn, away from the horizon.
    camera_position_copy = {0, 0, ceiling - 100};
    std::memset(back_buffer, 240, BACK_BUFFER_SIZE);
    draw(1, view_along_x({0, 0, ceiling - 100}));
    const uint8_t own = pixel_at(208, 110);
    ASSERT_GE(own, 241);
    ASSERT_LT(own, 255);
    EXPECT_EQ(at_horizon(ceiling - 100), 255);  // below: the sky layer, then the haze
    EXPECT_EQ(at_horizon(ceiling + 100), own);  // above: the haze, then the sky layer
    // Terrain detail 0: one pass, the haze first.
    setup_options[SETUP_CLOUD_COVER] = 0;
    EXPECT_EQ(at_horizon(ceiling - 100), own);
}

TEST_F(DrawSurface, DrawnSurfaceInstancesAreListedWithTheirGamePositions) {
    TestGroup mesh, model;
    build_model(model);
    SurfaceNode sn[2]{};
    WorldObject inst[2]{};
    for (int i = 0; i < 2; ++i) {
        inst[i].flags = 0x8000 | FACE_VISIBLE;
        inst[i].radius = 2000;
        inst[i].group = &model.group;
        inst[i].destruction = DESTRUCTION_INTACT;
        inst[i].hit_points = 200;
        sn[i].position = {123 + i * 100000, 456, 789};
        inst[i].static_link = &sn[i];
    }
    // Mesh coordinates: turned a quarter about z by the drawer.
    inst[0].position = {0, 1000, 0};
    inst[0].orientation = placed_at({0, 32 * 1000, 0});
    inst[1].position = {0, 2000, 100};
    inst[1].orientation = placed_at({0, 32 * 2000, 100});
    inst[0].next = &inst[1];
    mesh.group.nodes = &inst[0];
    terrain_mesh = &mesh.group;
    // The mesh as the region drawer draws it: a quarter turn, its centre at
    // the game origin.
    auto mesh_frame = [&] {
        ++anim_frame_clock;
        Matrix34 v = view_along_x();
        mat_rotate_z(v, 0xC000);
        draw_mesh_group(&region, &mesh.group, 0, v, v, 3, 0);
    };

    visible_nodes_clear();
    mesh_frame();
    ASSERT_EQ(visible_nodes.size(), 2u);
    // In drawing order, far to near, with the surface nodes' positions.
    EXPECT_NE(visible_nodes[0].object, visible_nodes[1].object);
    EXPECT_GE(visible_nodes[0].object->header_vector.z, visible_nodes[1].object->header_vector.z);
    for (const VisibleNode& n : visible_nodes) {
        const SurfaceNode* s = static_cast<SurfaceNode*>(n.object->static_link);
        EXPECT_EQ(n.position.x, s->position.x);
        EXPECT_EQ(n.position.z, 789);
    }

    // The hit test of surface regions finds an instance where it was drawn.
    Projectile* mover = projectile_alloc();
    mover->flags = OBJ_PROJECTILE;
    Vec3 b{100123 + 5000, 456, 789};
    EXPECT_EQ(segment_hit_object(mover, {100123 - 5000, 456, 789}, b, 10), &inst[1]);
    projectile_delete(mover);

    // A region frame without the terrain (the tactical scope's) starts the
    // list again and leaves it empty; a forgotten instance leaves it.
    draw(0);
    EXPECT_TRUE(visible_nodes.empty());
    mesh_frame();
    EXPECT_EQ(visible_nodes.size(), 2u);
    visible_nodes_forget(&inst[1]);
    ASSERT_EQ(visible_nodes.size(), 1u);
    EXPECT_EQ(visible_nodes[0].object, &inst[0]);
}

}  // namespace
