// Whole frames through the frame driver, pinned by checksum: a space
// battle and a planet surface, in both resolutions.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "core/fixed.h"
#include "core/random.h"
#include "core/switches.h"
#include "flight/flight_loop.h"
#include "flight/tacscope_region.h"
#include "gfx2d/palette.h"
#include "gfx2d/screen.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "scene/draw_grp.h"
#include "scene/model_face.h"
#include "scene/sky.h"
#include "scene/stars.h"
#include "scene/view.h"
#include "tests/gfx2d/draw_fixture.h"
#include "tests/scene/scene_fixture.h"
#include "tools/databuild/sintab.h"
#include "world/dynobject.h"
#include "world/region.h"

using namespace scene_test;

namespace {

// Builds small scenes from box models, renders each through scene_render and compares the back
// buffer with a stored checksum. The fixture fixes the global state a frame depends on, including
// options, random seed, blink and twinkle phases and the commanded craft, so a scene gives the
// same pixels on each run. A test first calls face to aim the craft, then uses p to turn
// view-relative offsets into world positions and place to link objects into the region, and
// renders last. The region holds plain pointers to the test's local objects and groups, so these
// must live until the frame is drawn.
constexpr int32_t ONE = 0x40000000;

// A box model in group units (32 per world unit) with outward normals.
void box_model(TestGroup& t, int16_t h, int16_t colour, uint32_t extra_flags = 0) {
    std::vector<PackedVertex> v;
    // The three low bits of i choose the signs of x, y and z: i = 5 is binary 101 and gives (h,
    // -h, h).
    for (int i = 0; i < 8; ++i)
        v.push_back(PackedVertex{int16_t((i & 1) ? h : -h), int16_t((i & 2) ? h : -h),
                                 int16_t((i & 4) ? h : -h), 0, 0, 0, 64});
    t.set_vertices(v);
    // The three tables run in parallel and must stay in step. Side 0 uses corners 1, 3, 7, 5,
    // which all have bit 0 set, so it lies at x = h with its centre at (h, 0, 0).
    const std::vector<int16_t> sides[6] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                                           {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    const std::array<int16_t, 3> normals[6] = {{-0x4000, 0, 0}, {0x4000, 0, 0},  {0, -0x4000, 0},
                                               {0, 0x4000, 0},  {0, 0, -0x4000}, {0, 0, 0x4000}};
    const Vec3 at[6] = {{h, 0, 0}, {-h, 0, 0}, {0, h, 0}, {0, -h, 0}, {0, 0, h}, {0, 0, -h}};
    // Only side 0 receives the extra flags, so a wreck box has one wreck face and five ordinary
    // ones. Colours step by 4: a base of 40 gives 40 to 60.
    for (int s = 0; s < 6; ++s)
        t.add_face(s == 0 ? extra_flags : 0, sides[s], at[s], h, int16_t(colour + 4 * s),
                   normals[s]);
}

// Keeps the rotation and replaces only the last column, which holds the translation.
Matrix34 at_with(const Matrix34& axes, Vec3 p) {
    Matrix34 m = axes;
    m.m[0][3] = p.x;
    m.m[1][3] = p.y;
    m.m[2][3] = p.z;
    return m;
}

class GoldenFrames : public ::testing::TestWithParam<int> {
   protected:
    void SetUp() override {
        sintab_set(databuild::sintab_values().data());
        draw_setup(GetParam());
        // The options are global, so they are saved before being overwritten and TearDown puts
        // them back for later tests.
        std::memcpy(saved_options, setup_options, sizeof saved_options);
        setup_options[SETUP_SPACE_DEBRIS] = 1;
        setup_options[SETUP_STARS_DENSITY] = 2;
        setup_options[SETUP_NIGHT_STARS] = 1;
        setup_options[SETUP_CLOUD_COVER] = 1;
        setup_options[SETUP_SPACE_OBJECT_RENDERING] = 3;
        setup_options[SETUP_PLANET_OBJECT_RENDERING] = 3;
        // A simple made-up table: colours below 128 are halved, so 100 becomes 50, and the rest
        // all become 200.
        for (int c = 0; c < 256; ++c) darken_remap[c] = uint8_t(c < 128 ? c / 2 : 200);
        // Seeded before stars_init, so any numbers it takes from the game generator repeat from
        // run to run.
        game_srand(4321);
        stars_init();
        scope_region = nullptr;
        view_object = nullptr;
        camera_external = 0;
        crew_view = 0;
        view_kind = VIEW_REAR;  // no cockpit tilt
        blink_phase = 1;
        flash_count = 0;
        twinkle_phase = 16;
        palette_region = nullptr;
        craft.flags = OBJ_DYNAMIC;
        craft.destruction = DESTRUCTION_INTACT;
        craft.region = &region;
        commanded_craft = &craft;
        region.group = &scenery.group;
    }
    void TearDown() override {
        std::memcpy(setup_options, saved_options, sizeof saved_options);
        // The global points at a member of this fixture, which is about to be destroyed.
        commanded_craft = nullptr;
        palette_region = nullptr;
    }
    // The craft looks along forward (world); p(x, y, z) is x to the right,
    // y up and z ahead of the view.
    void face(Vec3 forward) {
        // The direction is negated because the first column of the frame points backwards; p
        // relies on this when it multiplies that column by -z.
        matrix_from_direction(craft.orientation, Vec3{-forward.x, -forward.y, -forward.z});
        axes = craft.orientation;
        axes.m[0][3] = axes.m[1][3] = axes.m[2][3] = 0;
        craft.orientation = at_with(axes, craft.position);
    }
    Vec3 p(int32_t x, int32_t y, int32_t z) const {
        Vec3 out = craft.position;
        const int32_t k[3] = {-z, -x, y};  // the view's axes in the frame's columns
        for (int c = 0; c < 3; ++c) {
            // Axes are fixed point with 30 fraction bits, so the product needs 64 bits before the
            // shift. An axis value of ONE with k = -4000 gives -4000.
            out.x += int32_t(int64_t(axes.m[0][c]) * k[c] >> 30);
            out.y += int32_t(int64_t(axes.m[1][c]) * k[c] >> 30);
            out.z += int32_t(int64_t(axes.m[2][c]) * k[c] >> 30);
        }
        return out;
    }
    // Pushes the object on the head of the region's list, so the last one placed comes first. It
    // also sets radius and destruction, so a test that wants other values must assign them
    // afterwards.
    void place(WorldObject& o, ModelGroup* g, Vec3 at, uint32_t flags = 0x8000 | OBJ_DYNAMIC) {
        o.flags = flags;
        o.position = at;
        o.orientation = at_with(axes, at);
        o.radius = 2000;
        o.group = g;
        o.destruction = DESTRUCTION_INTACT;
        o.next = region.objects;
        region.objects = &o;
    }
    uint32_t render() {
        scene_render();
        return golden_checksum(golden_from_back_buffer());
    }

    CraftRecord craft{};
    Region region{};
    TestGroup scenery;
    Matrix34 axes{};
    int16_t saved_options[SETUP_WORDS];
};

TEST_P(GoldenFrames, SpaceBattle) {
    const Vec3 sun = vec3_unit30(Vec3{5, 20, 0});
    face(vec3_plus(sun, Vec3{0, -ONE / 8, -ONE / 10}));
    TestGroup hull, turret, wreck, lamp;
    // At 32 group units to the world unit, 3200 makes a hull reaching 100 world units from its
    // centre.
    box_model(hull, 3200, 40);
    box_model(turret, 800, 100);
    box_model(wreck, 2400, 60, FACE_WRECK);
    lamp.set_vertices({});
    lamp.add_face(FACE_LIGHT, {}, {0, 0, 4000}, 300, 0x0150);
    // The hull carries a turret and a light.
    WorldObject mount{};
    mount.flags = 0x8000 | FACE_VISIBLE;
    mount.group = &turret.group;
    mount.radius = 800;
    mount.destruction = DESTRUCTION_INTACT;
    // The position is in world units but the translation column is in group units: 4000 here
    // becomes 128000 there.
    mount.position = {0, 0, 4000};
    mount.orientation = at_with(Matrix34{{{ONE, 0, 0, 0}, {0, ONE, 0, 0}, {0, 0, ONE, 4000 * 32}}},
                                {0, 0, 4000 * 32});
    // Both nodes are spliced in at the head, giving lamp, mount, then the hull's own faces.
    // Objects a, b and d share this group, so each of them carries the turret and the light.
    mount.next = hull.group.nodes;
    hull.group.nodes = &mount;
    lamp.faces.front().next = hull.group.nodes;
    hull.group.nodes = &lamp.faces.front();

    DynObject a{}, b{}, c{}, d{};
    place(a, &hull.group, p(-800, -200, 4000));
    place(b, &hull.group, p(700, 100, 6000));
    place(c, &wreck.group, p(0, 500, 5000));
    c.destruction = 40;  // being destroyed: only its wreck faces
    place(d, &hull.group, p(300, -500, 3000));
    // A level between 1, which draws as normal, and 64, which hides the object, so this hull is
    // drawn faded.
    d.cloak_level = 30;
    // A beam needs both links: the target must also name its holder.
    a.tractor_target = &b;
    b.tractor_holder = &a;

    StaticInstance statics[2]{};
    statics[0].kind = 1;
    statics[1].kind = 2;
    // Type indexes count from first_static, so 20 picks statics[0] and 21 picks statics[1]. An
    // index outside that range would be drawn as an ordinary body instead of a planet.
    region.first_static = 20;
    region.static_count = 2;
    region.statics = statics;
    WorldObject planet1{}, planet2{};
    place(planet1, &scenery.group, p(-60000000, 30000000, 400000000), 0x8000 | FACE_UNROTATED);
    place(planet2, &scenery.group, p(80000000, -40000000, 500000000), 0x8000 | FACE_UNROTATED);
    planet1.type_index = 20;
    planet2.type_index = 21;
    planet1.radius = planet2.radius = 20000000;

    const uint32_t sum = render();
    EXPECT_GT(drawn_pixels().size(), 100u);
    EXPECT_GOLDEN(golden_from_back_buffer(), GetParam() ? "space_battle_hires" : "space_battle",
                  GetParam() ? 0xb1e1f78bu : 0xbf84be5bu)
        << sum;
}

TEST_P(GoldenFrames, PlanetSurface) {
    region.surface = 1;
    const int32_t saved_ceiling = draw_distance;
    // TearDown does not restore this global, so the test does so itself straight after rendering.
    draw_distance = 3000;
    craft.position = {0, 0, 1000};
    // Looks along x and slightly down, one unit for every sixteen ahead.
    face(Vec3{ONE, 0, -ONE / 16});
    TestGroup ground, sky;
    box_model(ground, 6400, 60);
    box_model(sky, 6400, 100);
    DynObject g1{}, g2{}, s1{};
    place(g1, &ground.group, p(-1500, -600, 8000));
    // The heights are set by hand to fall on both sides of the 3000 chosen above: 500 and 600
    // below it, 3500 above.
    g1.position.z = 500;
    place(g2, &ground.group, p(1800, -500, 12000));
    g2.position.z = 600;
    place(s1, &sky.group, p(0, 2500, 9000));
    s1.position.z = 3500;
    const uint32_t sum = render();
    draw_distance = saved_ceiling;
    EXPECT_GOLDEN(golden_from_back_buffer(), GetParam() ? "surface_hires" : "surface",
                  GetParam() ? 0xcf255717u : 0x1dd868ffu)
        << sum;
}

// Each scene runs twice; the value goes to draw_setup and also picks the golden name and checksum,
// 1 being the high resolution.
INSTANTIATE_TEST_SUITE_P(Modes, GoldenFrames, ::testing::Values(0, 1));

}  // namespace
