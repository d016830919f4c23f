#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/debuglog.h"
#include "core/fixed.h"
#include "core/profiler.h"
#include "flight/cockpit_panel.h"
#include "flight/tacscope_region.h"
#include "tests/support/cockpit_calls.h"
#include "flight/instruments.h"
#include "gfx2d/clip.h"
#include "gfx2d/palette.h"
#include "gfx2d/screen.h"
#include "platform/byte_order.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "scene/draw_grp.h"
#include "scene/stages.h"
#include "scene/stars.h"
#include "scene/view.h"
#include "tests/gfx2d/draw_fixture.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/golden.h"
#include "world/approach.h"
#include "world/dynobject.h"
#include "world/model_group.h"
#include "world/objtypes.h"
#include "world/region.h"

using namespace scene_test;

namespace {

class SceneView : public ::testing::Test {
   protected:
    void SetUp() override {
        load_sine_table();
        draw_setup(0);
        gamer = nullptr;
        craft_table_init();
        craft_table_setup();
        craft = &craft_table[CRAFT_IC1];
        commanded_craft = craft;
        type.pilot_eye = {3200, 0, 640};  // 100 units ahead and 20 up
        craft->type = &type;
        craft->position = {0, 0, 0};
        craft->radius = 800;
        matrix_identity(craft->orientation);
        craft->region = &region;
        region.group = &scenery.group;
        scenery.set_vertices({});
        view_kind = VIEW_INTERCEPTOR;
        crew_view = camera_external = 0;
        view_object = nullptr;
        view_side = SIDE_LOCKED;
        camera_yaw = camera_pitch = 0;
        camera_distance = 2000;
        scope_region = nullptr;
        flash_count = 0;
        std::memset(flash_colours, 0, sizeof flash_colours);
        render_light = &light_vector;
    }
    void TearDown() override {
        release_craft_and_view();
        palette_region = nullptr;
        auto_sequence = 0;
    }
    // The camera of the frame and the projection, as scene_render sets
    // them up.
    void camera_frame() {
        view_camera_setup(&region);
        clip_reset();
        view_centre_x = view_scale_x = (clip_rect.xmax + 1 - clip_rect.xmin) / 2;
        view_centre_y = view_scale_y = (clip_rect.ymax + 1 - clip_rect.ymin) / 2;
    }
    CraftRecord* craft = nullptr;
    ObjectType type{};
    Region region{};
    TestGroup scenery;
};

// ---- Cameras -----------------------------------------------------------------------------

TEST_F(SceneView, CockpitSeatsAgainstThePilotsEye) {
    TurretSlot turrets[3] = {};
    MountPoint mounts[2] = {{{0, 0, 3200}, {0, 3200, 3200}}, {{-3200, 0, 0}, {-6400, 0, 0}}};
    type.turret_count = 2;
    type.turrets = mounts;
    craft->turrets = turrets;
    for (TurretSlot& t : turrets) matrix_identity(t.orientation);
    mat_rotate_z(turrets[0].orientation, -0x4000);  // a quarter turn to the right (+y)
    craft->position = {10000, 20000, 30000};
    struct Case {
        int seat;
        Vec3 eye;  // camera_position
        bool turned;
    };
    // The eye is the craft's rotation of -P, shifted right by 5 (P in 1/32
    // units); with the identity a product of 0x3FFFFFFF rounds P down by one
    // unit before the shift.
    const Case cases[] = {
        {0, {10000 + 100, 20000, 30000 + 20}, false}, {1, {10000, 20000, 30000 + 100}, true},
        {2, {10000 - 99, 20000, 30000}, false},        // 3200 x 0x3FFFFFFF rounds to 3196
        {3, {10000 + 100, 20000, 30000 + 20}, false},  // no third mount: the pilot's eye
        {7, {10000 + 100, 20000, 30000 + 20}, false},
    };
    for (const Case& c : cases) {
        craft->camera_seat = uint8_t(c.seat);
        camera_frame();
        EXPECT_EQ(camera_position.x, c.eye.x) << c.seat;
        EXPECT_EQ(camera_position.y, c.eye.y) << c.seat;
        EXPECT_EQ(camera_position.z, c.eye.z) << c.seat;
        EXPECT_EQ(camera_position_copy.x, camera_position.x) << c.seat;
        EXPECT_EQ(camera_anchor.x, 10000) << c.seat;
        // Depth row: the craft's forward axis, or the turret's (turned a
        // quarter about up, so along +y).
        if (c.turned) {
            EXPECT_GT(camera_matrix.m[2][1], 0x3FFF0000) << c.seat;
        } else {
            EXPECT_GT(camera_matrix.m[2][0], 0x3FFF0000) << c.seat;
        }
    }
    // The translation column takes the eye to the origin of camera space.
    craft->camera_seat = 0;
    camera_frame();
    Vec3 eye;
    mat_mul_vec(eye, camera_position.x, camera_position.y, camera_position.z, camera_matrix);
    EXPECT_EQ(camera_matrix.m[0][3], -eye.x);
    EXPECT_EQ(camera_matrix.m[1][3], -eye.y);
    EXPECT_EQ(camera_matrix.m[2][3], -eye.z);
    EXPECT_GT(camera_matrix.m[0][1], 0x3FFF0000);  // camera x: the sideways axis
    EXPECT_GT(camera_matrix.m[1][2], 0x3FFF0000);  // camera y: up
}

TEST_F(SceneView, ExternalSides) {
    WorldObject shown{};
    shown.position = {5000, 0, 0};
    shown.radius = 500;  // d = 1000
    matrix_identity(shown.orientation);
    shown.region = &region;
    view_object = &shown;
    camera_external = 1;

    view_side = SIDE_LOCKED;
    camera_frame();
    EXPECT_EQ(camera_anchor.x, 5000);
    EXPECT_EQ(camera_position.x, 5000 - 999);  // F x d, F just under 1.0
    shown.position.x = 7000;                   // follows rigidly
    camera_frame();
    EXPECT_EQ(camera_position.x, 7000 - 999);
    EXPECT_EQ(camera_position_copy.x, camera_position.x);

    view_side = SIDE_FLOATING;
    camera_anchor = {0, 2000, 0};
    camera_frame();  // half-way to (6001, 0, 0)
    EXPECT_EQ(camera_anchor.x, 3000);
    EXPECT_EQ(camera_anchor.y, 1000);
    EXPECT_EQ(camera_position.x, 3000);
    camera_frame();
    EXPECT_EQ(camera_anchor.x, 3000 + 3001 / 2);
    EXPECT_EQ(camera_anchor.y, 500);

    view_side = SIDE_STATIC;
    camera_anchor = {7000, -3000, 0};
    camera_frame();
    EXPECT_EQ(camera_position.x, 7000);
    EXPECT_EQ(camera_position.y, -3000);
    EXPECT_GT(camera_matrix.m[2][1], 0x3F000000);  // looking along +y at the object

    view_side = SIDE_ALONGSIDE;
    camera_position = {1, 2, 3};
    camera_position_copy = {9, 9, 9};
    camera_frame();
    EXPECT_EQ(camera_position.x, 1);
    EXPECT_EQ(camera_position.z, 3);
    EXPECT_EQ(camera_position_copy.x, 9);  // left alone too

    // Without an object the external camera falls back to the cockpit.
    view_object = nullptr;
    view_side = SIDE_LOCKED;
    camera_frame();
    EXPECT_EQ(camera_position.x, 100);
}

int16_t image16(const CraftRecord& c, size_t offset) {
    static uint8_t image[CRAFT_RECORD_IMAGE_SIZE];
    craft_record_write(c, image);
    return le_s16(image + offset);
}
int32_t image32(const CraftRecord& c, size_t offset) {
    static uint8_t image[CRAFT_RECORD_IMAGE_SIZE];
    craft_record_write(c, image);
    return le_s32(image + offset);
}

TEST_F(SceneView, AttitudeInTheCraftRecord) {
    // The heading grows as the nose turns toward -y (to the left), the
    // other way round from a positive turn about the up axis.
    struct Case {
        const char* name;
        int32_t turn, roll;  // turns applied: about up, then about forward
        int16_t want_heading, want_bank;
    };
    const Case cases[] = {
        {"level", 0, 0, 0, 0},
        {"bank 30", 0, 0x1555, 0, 0x1555},
        {"heading 45", -0x2000, 0, 0x2000, 0},
        {"heading 135", -0x6000, 0, 0x6000, 0},
        {"heading 225", -0xA000, 0, int16_t(0xA000), 0},
        {"heading 315", -0xE000, 0, int16_t(0xE000), 0},
    };
    for (const Case& c : cases) {
        matrix_identity(craft->orientation);
        mat_rotate_z(craft->orientation, c.turn);
        mat_rotate_x(craft->orientation, c.roll);
        camera_frame();
        // Within the sine table's steps.
        EXPECT_EQ(craft->elevation, 0) << c.name;
        EXPECT_NEAR(craft->heading, c.want_heading, 32) << c.name;
        EXPECT_NEAR(std::abs(craft->bank), c.want_bank, 32) << c.name;
        // Written where the record's image keeps them.
        EXPECT_EQ(image16(*craft, 649), craft->elevation) << c.name;
        EXPECT_EQ(image16(*craft, 651), craft->bank) << c.name;
        EXPECT_EQ(image16(*craft, 653), craft->heading) << c.name;
        const int32_t fields[6] = {craft->cos_elevation, craft->sin_elevation, craft->cos_bank,
                                   craft->sin_bank,      craft->cos_heading,   craft->sin_heading};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(image32(*craft, 655 + 4 * size_t(i)), fields[i]);
    }
    // Level flight: cosines at 1.0, sines 0.
    matrix_identity(craft->orientation);
    camera_frame();
    EXPECT_GT(craft->cos_elevation, 0x3FFF0000);
    EXPECT_EQ(craft->sin_bank, 0);
    EXPECT_EQ(craft->sin_heading, 0);
    // Straight up: the cosine of the elevation is 0 (the arc sine of the
    // clamped component lands in the table's last step) and bank and heading
    // keep their values.
    matrix_identity(craft->orientation);
    mat_rotate_z(craft->orientation, -0x2000);
    camera_frame();
    const int16_t heading = craft->heading;
    const int32_t sin_heading = craft->sin_heading;
    const int32_t cos_bank = craft->cos_bank;
    ASSERT_NE(heading, 0);
    Matrix34 up{};
    up.m[2][0] = 0x3FFFFFFF;   // forward: up
    up.m[1][1] = 0x3FFFFFFF;   // sideways: +y
    up.m[0][2] = -0x3FFFFFFF;  // up: back
    craft->orientation = up;
    camera_frame();
    EXPECT_NEAR(craft->elevation, 0x4000, 32);
    EXPECT_EQ(craft->cos_elevation, 0);
    EXPECT_EQ(craft->sin_heading, sin_heading);
    EXPECT_EQ(craft->cos_bank, cos_bank);
    EXPECT_EQ(craft->heading, heading);
}

TEST_F(SceneView, BoresightRowAndCockpitTilt) {
    struct Case {
        int32_t hires, kind, crew;
        int32_t row;
        bool tilted;
    };
    const Case cases[] = {
        {0, VIEW_INTERCEPTOR, 0, 100, false}, {0, VIEW_BRIDGE, 0, 100, false},
        {1, VIEW_INTERCEPTOR, 0, 107, true},  {1, VIEW_COPILOT, 0, 107, true},
        {1, VIEW_BRIDGE, 0, 219, true},       {1, VIEW_SHUTTLE, 0, 156, true},
        {1, VIEW_ATV, 0, 241, false},         {1, VIEW_INTERCEPTOR, 1, 240, false},
        {1, VIEW_LEFT, 0, 240, false},
    };
    for (const Case& c : cases) {
        draw_setup(c.hires);
        view_kind = c.kind;
        crew_view = c.crew;
        camera_frame();
        EXPECT_EQ(boresight_row, c.row) << c.hires << "/" << c.kind << "/" << c.crew;
        // The tilt turns the depth row out of the horizontal.
        EXPECT_EQ(camera_matrix.m[2][2] != 0, c.tilted) << c.hires << "/" << c.kind;
    }
    // The side and rear views turn about the up axis.
    draw_setup(0);
    struct Turn {
        int32_t kind;
        int col;  // world axis of the depth row
        int sign;
    };
    // The sideways axis (+y) is camera x, to the right on the screen.
    for (const Turn t : {Turn{VIEW_LEFT, 1, -1}, Turn{VIEW_RIGHT, 1, 1}, Turn{VIEW_REAR, 0, -1},
                         Turn{VIEW_SHUTTLE_LEFT, 1, -1}, Turn{VIEW_ATV_REAR, 0, -1}}) {
        view_kind = t.kind;
        camera_frame();
        EXPECT_GT(camera_matrix.m[2][t.col] * t.sign, 0x3FFF0000) << t.kind;
    }
}

// ---- Golden frames of a cube ----------------------------------------------------------------

class CubeFrames : public SceneView {
   protected:
    void SetUp() override {
        SceneView::SetUp();
        build_cube(cube, {3000, 0, 0}, 400, 8);
        shown.position = {3000, 0, 0};
        shown.radius = 600;
        matrix_identity(shown.orientation);
        shown.region = &region;
    }
    GoldenFrame frame() {
        camera_frame();
        clear_back_buffer(0);
        EXPECT_GT(draw_group(cube, camera_matrix), 0);
        return golden_from_back_buffer();
    }
    TestGroup cube;
    WorldObject shown{};
};

TEST_F(CubeFrames, CockpitAndExternalSidesInBothResolutions) {
    struct Case {
        const char* name;
        int32_t hires;
        int32_t side;  // -1 the cockpit
        uint32_t checksum;
    };
    const Case cases[] = {
        {"cube_cockpit_lores", 0, -1, 0x6eeb18e9u},  {"cube_locked_lores", 0, 0, 0xc62764a8u},
        {"cube_floating_lores", 0, 1, 0xdb440d81u},  {"cube_static_lores", 0, 2, 0x2b535c00u},
        {"cube_alongside_lores", 0, 3, 0x2dc943f1u}, {"cube_cockpit_hires", 1, -1, 0x57859876u},
        {"cube_locked_hires", 1, 0, 0x3530e755u},    {"cube_floating_hires", 1, 1, 0x7b8a8d1au},
        {"cube_static_hires", 1, 2, 0xeed364d2u},    {"cube_alongside_hires", 1, 3, 0x98528d6fu},
    };
    for (const Case& c : cases) {
        draw_setup(c.hires);
        camera_external = c.side >= 0;
        view_object = c.side >= 0 ? &shown : nullptr;
        view_side = c.side;
        camera_yaw = 0x1800;
        camera_pitch = -0x0C00;
        camera_anchor = {1000, -1500, 900};
        camera_position = {1800, 1400, -700};
        EXPECT_GOLDEN(frame(), c.name, c.checksum);
    }
}

// ---- The frame driver ---------------------------------------------------------------------

class FrameDriver : public SceneView {
   protected:
    void SetUp() override {
        SceneView::SetUp();
        cockpit_calls.clear();
        instrument_call_hook = cockpit_call;
        palette_region = nullptr;
    }
    void TearDown() override {
        instrument_call_hook = nullptr;
        SceneView::TearDown();
    }
    // Frames the view overlay drew: the pilot's seat and the bridge both ask
    // for the autopilot tunnel once a frame.
    static int overlay_frames() {
        return int(std::count(cockpit_calls.begin(), cockpit_calls.end(),
                              std::string("autopilot_tunnel_draw(m)")));
    }
};

TEST_F(FrameDriver, SpaceFlashFillsTheScreenAndCountsDown) {
    flash_colours[0] = 3;
    flash_colours[2] = 77;
    flash_count = 2;
    const int32_t clock = anim_frame_clock;
    const int32_t parity = frame_parity;
    // The tactical view's overlay is the message line alone, at the bottom;
    // it sets the view rectangle to the whole screen.
    view_kind = VIEW_TACTICAL;
    view_rectangle = {1, 2, 3, 4};
    scene_render();
    for (int y = 0; y < screen_height - 15; y += 7)
        for (int x = 0; x < screen_width; x += 5) ASSERT_EQ(pixel_at(x, y), 77) << x << "," << y;
    EXPECT_EQ(view_rectangle.x1, screen_width - 1);
    EXPECT_EQ(view_rectangle.y1, screen_height - 1);
    EXPECT_EQ(flash_count, 1);
    EXPECT_EQ(anim_frame_clock, clock + 1);
    EXPECT_EQ(frame_parity, 1 - parity);
    EXPECT_EQ(anim_object_clock, -128);
    EXPECT_EQ(haze_enable, 1);
    flash_count = 0;
    scene_render();
    EXPECT_EQ(pixel_at(0, 0), 3);
    EXPECT_EQ(flash_count, 0);
}

TEST_F(FrameDriver, CapitalShipWithoutViewScreenPowerShowsTheBackdrop) {
    // The capital ship's view screen needs 5 power units of system 6; a
    // fresh table has none to give it, so only the backdrop and the
    // overlays remain.
    commanded_craft = &craft_table[CRAFT_CAPITAL_SHIP];
    commanded_craft->type = &type;
    commanded_craft->region = &region;
    matrix_identity(commanded_craft->orientation);
    view_kind = VIEW_BRIDGE;
    flash_colours[0] = 9;
    haze_enable = 0;
    auto_sequence = 0;
    scene_render();
    EXPECT_EQ(pixel_at(60, 150), 9);  // below the speed tape, right of the readouts
    EXPECT_EQ(overlay_frames(), 1);
    EXPECT_EQ(haze_enable, 0);  // the region was not drawn
    // An automatic sequence draws the scene whatever the power.
    auto_sequence = 1;
    scene_render();
    EXPECT_EQ(haze_enable, 1);
    EXPECT_EQ(overlay_frames(), 2);
}

TEST_F(FrameDriver, PaletteLoadsOnARegionChangeAndAfterAModeChange) {
    // A load fades the palette first, which makes the presenter load its
    // panel picture again; the palette comes back at the next normal frame.
    auto loads_in_frame = [] {
        panel_view = crew_view ? 9 : view_kind;
        panel_hires_shown = hires;
        scene_render();
        const bool faded = palette_faded != 0;
        EXPECT_EQ(panel_view, crew_view ? 9 : view_kind);
        return faded;
    };
    EXPECT_TRUE(loads_in_frame());  // the first frame always loads
    EXPECT_EQ(palette_region, &region);
    EXPECT_FALSE(loads_in_frame());
    Region other{};
    craft->region = &other;
    EXPECT_TRUE(loads_in_frame());
    EXPECT_FALSE(loads_in_frame());
    // A mode change fades by itself and forgets the region, so the next
    // frame loads again.
    enter_graph_mode();
    EXPECT_EQ(palette_region, nullptr);
    loads_in_frame();
    EXPECT_EQ(palette_region, &other);
    // The scope's region is drawn while the scope is open.
    scope_region = &region;
    EXPECT_TRUE(loads_in_frame());
    EXPECT_EQ(palette_region, &region);
    scope_region = nullptr;
}

// ---- The Tracking overlay -----------------------------------------------------------------

char* owned_text(const char* s) {
    char* t = new char[std::strlen(s) + 1];
    std::strcpy(t, s);
    return t;
}

TEST_F(FrameDriver, TrackingOverlayOfAnObjectWithLeaderAndTarget) {
    draw_setup(1);
    ModelGroup body{};
    char body_name[] = "RAIDER.3DC";
    body.name = body_name;
    ObjectType raider{};
    MountPoint mount{};
    raider.turret_count = 1;
    raider.turrets = &mount;
    DynObject* objects[3];
    const char* names[3] = {"RAIDER 7", "LEADER 1", "TARGET 4"};
    for (int i = 0; i < 3; ++i) {
        DynObject* o = dynamic_alloc();
        o->flags = OBJ_DYNAMIC;
        o->region = &region;
        o->group = &body;
        o->type = &raider;
        o->radius = 120 + i;
        o->destruction = DESTRUCTION_INTACT;
        o->identification = 0x7FFFFFFF;
        o->person_place = -1;
        o->texts[2] = owned_text(names[i]);
        objects[i] = o;
    }
    DynObject* o = objects[0];
    o->leader = objects[1];
    o->target = objects[2];
    o->id = 0;
    o->second_id = 42;
    o->way = 3;
    o->steering = 1;
    o->manoeuvre = 13;
    o->orders = 200;  // beyond the table
    o->range = 12345;
    o->velocity = {300, 400, 0};
    o->turn = 6;
    o->jink = 2;
    o->texts[0] = owned_text("J. DOE");
    o->nearest[0] = objects[1];
    o->nearest[3] = objects[2];
    TurretSlot turret{};
    turret.target = objects[2];
    o->turrets = &turret;
    clear_back_buffer(0);
    tracking_overlay_draw(o, 9, "SHIP");
    EXPECT_GOLDEN(golden_from_back_buffer(), "tracking_overlay_hires", 0xc8d0d68du);
    o->turrets = nullptr;
    for (DynObject* d : objects) dynamic_delete(d);
}

}  // namespace
