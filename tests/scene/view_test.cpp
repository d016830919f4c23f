/*
 * Checks how the current view is chosen by button, by external mode and by numbered camera
 * position, and what each choice does to the craft, the crew view and the camera. The view state
 * lives in globals, so each test picks a commanded craft, seeds those globals, calls one of the
 * select functions and reads them back. The fixture resets the same globals before a test and
 * releases the craft after it. Expected angles and anchors are either listed in tables or rebuilt
 * with the game's own matrix routines.
 */
#include "scene/view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fixed.h"
#include "flight/crew_message_record.h"
#include "flight/self_destruct.h"
#include "flight/tacscope_region.h"
#include "player/craft_ops.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"
#include "tests/scene/scene_fixture.h"
#include "world/dynobject.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/region.h"

namespace {

// The view globals outlive a single test, so SetUp gives them known values after the new game has
// been started and gamer points at its player. A global newly read by the view code needs a reset
// here too, or results could depend on the order in which tests run.
class View : public NewGameTest {
   protected:
    void SetUp() override {
        scene_test::load_sine_table();
        install_sample_idx_tables();
        start_new_game(21);
        gamer = p;
        craft_table_init();
        craft_table_setup();
        crew_messages_posted.clear();
        self_destruct_ms = 0;
        view_kind = 0;
        crew_view = 0;
        camera_external = 0;
        view_object = nullptr;
        view_side = 0;
        scope_region = nullptr;
        scope_object = nullptr;
    }
    // The craft and view are released while gamer still points at the player; the base fixture's
    // own teardown comes last. The countdown is zeroed because the self-destruct test leaves it
    // running.
    void TearDown() override {
        scene_test::release_craft_and_view();
        gamer = nullptr;
        self_destruct_ms = 0;
        NewGameTest::TearDown();
    }
    // Returns a reference into craft_table itself, so what a test writes through it is what the
    // view code reads through commanded_craft.
    CraftRecord& command(int index) {
        commanded_craft = &craft_table[index];
        return craft_table[index];
    }
    // Places 9 + 2n and 10 + 2n fly interceptor n (0-3).
    CrewMember* seat(int n, bool copilot) {
        // The lookup starts from the crew's current duty, so it finds a member only while the duty
        // is held. A test that clears the duty has to keep the pointer it got earlier.
        return crew_member(p, pilot_place(copilot ? copilot_find_for_interceptor(p, n)
                                                  : pilot_find_for_interceptor(p, n)));
    }
};

TEST_F(View, SelectByCraftKindAndButton) {
    struct Case {
        int craft;
        int32_t before;  // view_kind before
        int32_t button;
        int32_t kind;  // after
        int32_t crew;  // crew_view after (from 0)
    };
    // A toggle needs the button's own view to be showing already: on the capital ship button 1
    // from kind 7 only arrives at 4 with crew_view 0, while from kind 4 it stays there and
    // crew_view becomes 1. Button 4 toggles on the interceptor, but not on the other three craft.
    const Case cases[] = {
        // Capital ship: 4 (toggle), 7, 8, 6.
        {CRAFT_CAPITAL_SHIP, 7, 1, 4, 0},
        {CRAFT_CAPITAL_SHIP, 4, 1, 4, 1},
        {CRAFT_CAPITAL_SHIP, 4, 2, 7, 0},
        {CRAFT_CAPITAL_SHIP, 7, 2, 7, 0},  // a side view twice leaves crew_view
        {CRAFT_CAPITAL_SHIP, 4, 3, 8, 0},
        {CRAFT_CAPITAL_SHIP, 4, 4, 6, 0},
        {CRAFT_CAPITAL_SHIP, 6, 4, 6, 0},
        // Interceptor: 0 (toggle), 2, 3, 1 (toggle).
        {CRAFT_IC1, 4, 1, 0, 0},
        {CRAFT_IC1, 0, 1, 0, 1},
        {CRAFT_IC1, 0, 2, 2, 0},
        {CRAFT_IC1, 0, 3, 3, 0},
        {CRAFT_IC1, 0, 4, 1, 0},
        {CRAFT_IC1, 1, 4, 1, 1},
        // Shuttle: 12 (toggle), 14, 15, 13.
        {CRAFT_SC1, 0, 1, 12, 0},
        {CRAFT_SC1, 12, 1, 12, 1},
        {CRAFT_SC1, 12, 2, 14, 0},
        {CRAFT_SC1, 12, 3, 15, 0},
        {CRAFT_SC1, 13, 4, 13, 0},
        // ATV: 16 (toggle), 18, 19, 17.
        {CRAFT_ATV1, 0, 1, 16, 0},
        {CRAFT_ATV1, 16, 1, 16, 1},
        {CRAFT_ATV1, 16, 2, 18, 0},
        {CRAFT_ATV1, 16, 3, 19, 0},
        {CRAFT_ATV1, 17, 4, 17, 0},
        // Button 0 only leaves the external camera.
        {CRAFT_IC1, 5, 0, 5, 0},
        {CRAFT_CAPITAL_SHIP, 5, 0, 5, 0},
    };
    for (const Case& c : cases) {
        CraftRecord& craft = command(c.craft);
        view_kind = c.before;
        crew_view = 0;
        // The external camera, its object and the camera seat start at non-neutral values, so the
        // zero and null checks below prove that view_select cleared them.
        camera_external = 1;
        view_object = &craft;
        craft.camera_seat = 2;
        view_select(c.button);
        const std::string at = std::to_string(c.craft) + "/" + std::to_string(c.before) + "/" +
                               std::to_string(c.button);
        EXPECT_EQ(view_kind, c.kind) << at;
        EXPECT_EQ(crew_view, c.crew) << at;
        EXPECT_EQ(camera_external, 0) << at;
        EXPECT_EQ(view_object, nullptr) << at;
        EXPECT_EQ(craft.camera_seat, 0) << at;
    }
    // A second press of a toggling button turns the crew view off again.
    command(CRAFT_CAPITAL_SHIP);
    view_kind = 4;
    crew_view = 1;
    view_select(1);
    EXPECT_EQ(crew_view, 0);
    // Nothing empties the list during this test, so this covers all the table's selections as well
    // as the last one.
    EXPECT_TRUE(crew_messages_posted.empty());
}

TEST_F(View, DeadOrMissingInterceptorCrew) {
    command(CRAFT_IC1 + 1);  // IC-2: interceptor 1
    ASSERT_NE(seat(1, false), nullptr);
    struct Case {
        int32_t button;
        bool copilot;
        const char* text;
    };
    // The health is put back at the end of each pass, so the copilot is tried with a living pilot
    // and the empty-seat case below starts from a living crew.
    for (const Case c : {Case{1, false, "PILOT IS DEAD"}, Case{4, true, "CO PILOT IS DEAD"}}) {
        crew_messages_posted.clear();
        CrewMember* m = seat(1, c.copilot);
        ASSERT_NE(m, nullptr);
        const int8_t health = m->health;
        m->health = 0;
        // Kind 2 is the target of neither button: a select that went through would show 0 for the
        // pilot or 1 for the copilot.
        view_kind = 2;
        camera_external = 1;
        view_select(c.button);
        EXPECT_EQ(view_kind, 2) << c.text;        // the view does not change
        EXPECT_EQ(camera_external, 0) << c.text;  // but the external camera is off
        // Has to be fatal, as the next line indexes the first message.
        ASSERT_EQ(crew_messages_posted.size(), 1u) << c.text;
        const PostedCrewMessage& msg = crew_messages_posted[0];
        EXPECT_EQ(msg.text, c.text);
        EXPECT_EQ(msg.speaker, 0);
        EXPECT_EQ(msg.voice_a, "");
        EXPECT_EQ(msg.voice_b, "");
        EXPECT_EQ(msg.duration, 1000);
        EXPECT_EQ(msg.colour, 15);
        EXPECT_EQ(msg.kind, 4);
        m->health = health;
    }
    // Nobody in the seat: nobody to be dead, so the view changes.
    crew_messages_posted.clear();
    CrewMember* pilot = seat(1, false);
    const int32_t duty = pilot->duty;
    pilot->duty = 0;
    // 255 is the finder's answer when no one holds the duty.
    ASSERT_EQ(pilot_find_for_interceptor(p, 1), 255);
    view_kind = 2;
    view_select(1);
    EXPECT_EQ(view_kind, 0);
    EXPECT_TRUE(crew_messages_posted.empty());
    pilot->duty = duty;
}

TEST_F(View, SelfDestructAllowsOnlyButton0OutsideTheBridge) {
    command(CRAFT_CAPITAL_SHIP);
    self_destruct_ms = 5000;
    struct Case {
        int32_t before, button;
        bool proceeds;
    };
    for (const Case c :
         {Case{4, 0, false}, Case{7, 0, true}, Case{7, 1, false}, Case{5, 2, false}}) {
        view_kind = c.before;
        camera_external = 1;
        view_select(c.button);
        // camera_external is the witness here, since view_select clears it when it goes ahead. The
        // kind alone could not tell for button 0, which leaves it unchanged either way.
        EXPECT_EQ(camera_external, c.proceeds ? 0 : 1) << c.before << "/" << c.button;
        EXPECT_EQ(view_kind, c.before);
    }
}

TEST_F(View, ExternalModes) {
    CraftRecord& c = command(CRAFT_IC1);
    c.position = {100000, 0, 0};
    c.radius = 500;
    matrix_identity(c.orientation);
    struct Case {
        int32_t mode;
        int32_t side, yaw, pitch;
    };
    // A full turn is 0x10000, so 0x6000 is 135 degrees, 0xA000 is 225 and -0x400 is about 5.6
    // degrees, kept negative and not wrapped. Modes 6 and 7 leave the seeded yaw and pitch alone,
    // and mode 7 the side as well. Mode 5 depends on the target and has its own test.
    const Case cases[] = {{0, 1, 0x10, -0x400},   {1, 0, 0x6000, -0x400}, {2, 0, 0xA000, -0x400},
                          {3, 0, 0x8000, -0x400}, {4, 0, 0, 0xC000},      {6, 0, 0x1234, 0x0777},
                          {7, 3, 0x1234, 0x0777}};
    for (const Case& k : cases) {
        view_side = 3;
        camera_yaw = 0x1234;
        camera_pitch = 0x0777;
        view_kind = 0;
        camera_external = 0;
        camera_distance = 0;
        view_object = nullptr;
        camera_anchor = {0, 0, 0};
        view_set_external(k.mode);
        EXPECT_EQ(camera_external, 1) << k.mode;
        // Four times the radius of 500.
        EXPECT_EQ(camera_distance, 2000) << k.mode;
        EXPECT_EQ(view_kind, VIEW_EXTERNAL) << k.mode;
        EXPECT_EQ(view_object, &c) << k.mode;
        EXPECT_EQ(view_side, k.side) << k.mode;
        EXPECT_EQ(camera_yaw, k.yaw) << k.mode;
        EXPECT_EQ(camera_pitch, k.pitch) << k.mode;
        // The anchor: two radii back along the turned forward axis.
        Matrix34 m;
        // The craft's orientation is the identity, so yaw about z followed by pitch about y gives
        // the whole camera frame. Swapping the two turns would give a different forward axis.
        matrix_identity(m);
        mat_rotate_z(m, k.yaw);
        mat_rotate_y(m, k.pitch);
        Vec3 back;
        vec_scale30(back, m.m[0][0], m.m[1][0], m.m[2][0], 1000);
        EXPECT_EQ(camera_anchor.x, 100000 - back.x) << k.mode;
        EXPECT_EQ(camera_anchor.y, -back.y) << k.mode;
        EXPECT_EQ(camera_anchor.z, -back.z) << k.mode;
    }
    // Mode 3 (yaw half a turn) hangs the camera in front of the craft.
    view_set_external(3);
    // The forward axis now points along -x, tilted by 5.6 degrees, so stepping back 1000 units
    // lands near 100995.
    EXPECT_GT(camera_anchor.x, 100000 + 900);
}

TEST_F(View, ExternalMode5ShowsAWellIdentifiedTargetAndToggles) {
    CraftRecord& c = command(CRAFT_IC1);
    c.radius = 500;
    matrix_identity(c.orientation);
    DynObject* target = dynamic_alloc();
    target->flags = OBJ_DYNAMIC;
    ObjectType type{};
    target->type = &type;
    struct Case {
        WorldObject* target;
        int32_t identification;
        WorldObject* shown;
    };
    view_side = 0;
    // Dividing before multiplying can lose up to 99 units; the extra 1000 makes up for it, so the
    // reading is 99 percent and not 98.
    const int32_t percent_99 = IDENTIFICATION_FULL / 100 * 99 + 1000;
    // With no target, or one short of full identification, mode 5 falls back to the commanded
    // craft.
    const Case cases[] = {
        {nullptr, 0, &c}, {target, percent_99, &c}, {target, IDENTIFICATION_FULL, target}};
    int32_t side = 0;
    for (const Case& k : cases) {
        c.target = k.target;
        target->identification = k.identification;
        if (k.target) {
            ASSERT_EQ(object_identification_percent(target),
                      k.identification == IDENTIFICATION_FULL ? 100 : 99);
            target->identification = k.identification;  // reading it marks it done
        }
        // view_side is deliberately not reset between rows, so the three calls give 1, 0, 1.
        view_set_external(5);
        side = side == 1 ? 0 : 1;
        EXPECT_EQ(view_object, k.shown) << k.identification;
        EXPECT_EQ(view_side, side) << "called again, LOCKED and FLOATING swap";
        EXPECT_EQ(camera_yaw, 0x10);
        EXPECT_EQ(camera_pitch, -0x400);
    }
    // A tactical-scope region makes mode 6 show the scope's object.
    Region region{};
    // Without a scope region mode 6 shows the commanded craft, as the ExternalModes table has it.
    scope_region = &region;
    scope_object = target;
    view_set_external(6);
    EXPECT_EQ(view_object, target);
    // The craft and the scope let go of the target before it is deleted, and the scope drops the
    // region, which lives on this function's stack.
    c.target = nullptr;
    scope_region = nullptr;
    scope_object = nullptr;
    dynamic_delete(target);
}

TEST_F(View, CameraPositions) {
    CraftRecord& ship = command(CRAFT_CAPITAL_SHIP);
    ObjectType type{};
    // The mount is a pair of points, its place and a point it looks at; their difference {0, 960,
    // 0} is the direction used for the expected frame below.
    MountPoint mount = {{0, 0, 960}, {0, 960, 960}};  // looking along +y
    // Camera positions count from 1 and seat 0 means none, so with one turret position 1 is valid
    // and 2 is already out of range.
    type.turret_count = 1;
    type.turrets = &mount;
    TurretSlot turret{};
    ship.type = &type;
    ship.turrets = &turret;
    view_kind = 4;
    crew_view = 1;
    // Set so that the check below can see the selection clear it.
    ship.alt_control_mode = 1;

    view_select_camera(1);
    EXPECT_EQ(view_kind, VIEW_CAMERA_POSITION);
    EXPECT_EQ(ship.camera_seat, 1);
    EXPECT_EQ(ship.alt_control_mode, 0);
    EXPECT_EQ(crew_view, 1);  // kept through the button-1 select
    Matrix34 expected;
    matrix_from_direction(expected, {0, 960, 0});
    for (int r = 0; r < 3; ++r)
        // The selection's flight step re-aims the turret, which moves it by
        // the rounding of its frame only.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(turret.orientation.m[r][k], expected.m[r][k], 64);
    // Column 0 is the forward axis and row 1 its y part. One is 0x40000000 in this fixed-point
    // format, so the bound asks for more than 0.98.
    EXPECT_GT(turret.orientation.m[1][0], 0x3F000000);  // its forward axis is +y

    // A position beyond the type's turrets has nothing to look through.
    view_select_camera(2);
    // The refused request leaves the earlier selection whole; it does not drop back to the bridge.
    EXPECT_EQ(ship.camera_seat, 1);
    EXPECT_EQ(view_kind, VIEW_CAMERA_POSITION);

    // The same position again: back to the bridge.
    view_select_camera(1);
    EXPECT_EQ(ship.camera_seat, 0);
    EXPECT_EQ(view_kind, VIEW_BRIDGE);
    EXPECT_EQ(crew_view, 1);

    // Only the capital ship has camera positions.
    command(CRAFT_IC1);
    view_kind = 0;
    view_select_camera(1);
    EXPECT_EQ(view_kind, 0);
}

}  // namespace
