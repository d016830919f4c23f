// The joystick: position arithmetic with both timing strategies, buttons and
// hats, JOYSTICK.SET and the /J report, the settings at start; and the
// per-frame flight controls of the commanded craft.
#include "core/joystick.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/fixed.h"
#include "core/keyboard.h"
#include "flight/flight_controls.h"
#include "flight/joystick_controls.h"
#include "gfx2d/palette.h"
#include "gfx2d/screen.h"
#include "platform/joystick.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "scene/view.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/sintab.h"
#include "world/approach.h"
#include "world/objtypes.h"
#include "world/region.h"

namespace {

// What a poll count comes to for a pulse of this many timer counts.
int32_t polls(int32_t counts) {
    return int32_t(int64_t(counts) * 1000000 / 1193180);
}

void calibrate_axis(int axis, int32_t min, int32_t centre, int32_t max) {
    JoystickAxis& a = joystick.set.axis[axis];
    a.timer_min = min;
    a.timer_centre = centre;
    a.timer_max = max;
    a.cpu_min = polls(min);
    a.cpu_centre = polls(centre);
    a.cpu_max = polls(max);
}

class Joystick : public ::testing::Test {
   protected:
    void SetUp() override {
        plat_init();
        plat_reset_for_tests();
        init_graph_mode();
        sintab_set(databuild::sintab_values().data());
        plat_joystick_inject_plug(true);
        joystick = JoystickState{};
        use_type(JOY_CH_FLIGHTSTICK);
        for (int a = 0; a < 4; ++a) calibrate_axis(a, 100, 600, 1100);
        type.rates[2] = 90;  // offset 90: axis 0
        type.rates[0] = 45;  // offset 86: axis 1
        craft = new CraftRecord{};
        craft_record_construct(craft);
        craft->type2 = &type;
        craft->region = &region;
        craft->is_interceptor = 1;
        commanded_craft = craft;
        std::memset(keyboard_state.key_down, 0, sizeof keyboard_state.key_down);
        while (key_queue_pop() != 0) {
        }
        camera_external = 0;
        view_kind = 0;
        camera_yaw = camera_pitch = 0;
        camera_distance = 2000;
        yaw_disturbance = 0;
        control_pan_x = control_pan_y = 0;
    }
    void TearDown() override {
        commanded_craft = nullptr;
        delete craft;
        plat_joystick_inject_plug(false);
        setup_options[SETUP_FLIGHT_CONTROL] = 0;
    }
    void use_type(uint16_t t) {
        joystick.type = t;
        joystick.set.type = t;
        joystick.set.mask = joystick_type_mask(t);
    }
    int32_t position_for(int axis, int32_t pulse) {
        plat_joystick_inject_axis(axis, pulse);
        joystick_axis_position(axis);
        return joystick.set.axis[axis].position;
    }
    void hold(int scan, bool down = true) { keyboard_state.key_down[scan] = down ? 255 : 0; }

    TempDir dir;
    ObjectType type{};
    Region region{};
    CraftRecord* craft = nullptr;
};

TEST_F(Joystick, PositionsScaleClampAndKeepADeadZone) {
    struct Case {
        int32_t pulse, position;
    } cases[] = {
        {600, 0},     // centre
        {640, 0},     // inside the dead zone
        {700, 50},    // 100 moves 50 towards 0
        {1100, 450},  // full deflection: 500 - 50
        {1210, 450},  // 10% above the maximum is clamped
        {100, -450},  // the other end
        {95, -450},   // 5% below the minimum is clamped
    };
    for (const Case& c : cases)
        EXPECT_NEAR(position_for(3, c.pulse), c.position, 1) << "pulse " << c.pulse;
}

TEST_F(Joystick, FailedAttemptsKeepTheOldPosition) {
    position_for(3, 1100);
    const int32_t old = joystick.set.axis[3].position;
    // 15% above the maximum, a timed-out axis, and strategies that disagree.
    EXPECT_EQ(position_for(3, 1265), old);
    EXPECT_EQ(position_for(3, -1), old);
    joystick.set.axis[3].cpu_centre = polls(500);
    EXPECT_EQ(position_for(3, 600), old);
    // A missing calibration reads nothing at all.
    joystick.set.axis[2] = JoystickAxis{};
    joystick.set.mask |= 4;
    joystick.set.axis[2].position = 77;
    EXPECT_EQ(position_for(2, 600), 77);
}

TEST_F(Joystick, DamagedCalibrationFromTheFileStaysWithinItsNumbers) {
    // Extremes that JOYSTICK.SET may hold: differences and the wheel's
    // opposite do not fit in 32 bits (the sanitizer build would report
    // them), and the result is still a plain position.
    struct Case {
        int32_t min, centre, max, position;
    } cases[] = {
        {-7, 0, INT32_MIN, 77},      // every reading lies far above the maximum
        {100, INT32_MIN, 1100, 77},  // the two strategies disagree
        {INT32_MIN, 1000, 1100, 0},  // a huge span below the centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre);
        JoystickAxis& a = joystick.set.axis[3];
        a.timer_min = c.min;
        a.timer_centre = c.centre;
        a.timer_max = c.max;
        a.position = 77;
        EXPECT_EQ(position_for(3, 600), c.position);
    }
    // Stored wheel positions: one with no opposite, and one whose throttle
    // (three times the wheel) does not fit, on a craft on the ground.
    joystick.set.axis[3].position = INT32_MIN;
    EXPECT_EQ(joystick_throttle(), INT32_MAX);
    calibrate_axis(3, 100, 600, 1100);
    joystick.set.axis[3].position = INT32_MIN / 2;
    craft->on_ground = 1;
    control_update(100);
    EXPECT_EQ(craft->throttle, INT32_MAX);
}

TEST_F(Joystick, StickAxesScaleWithTheCraftsTurnRates) {
    EXPECT_NEAR(position_for(0, 1100), 90 * 65536 / 360 - 50, 40);
    EXPECT_NEAR(position_for(1, 100), -(45 * 65536 / 360 - 50), 40);
    // The throttle is minus axis 3, for the wheel types only.
    position_for(3, 1100);
    EXPECT_NEAR(joystick_throttle(), -450, 1);
    use_type(JOY_GENERIC_2AXIS);
    EXPECT_EQ(joystick_throttle(), JOYSTICK_NO_THROTTLE);
}

TEST_F(Joystick, TimingWrapsWithTheCounter) {
    int32_t loops = 0, ticks = 0;
    plat_joystick_inject_axis(0, 600);
    EXPECT_EQ(game_port_time(1, &loops, &ticks, 65536), polls(600));
    EXPECT_EQ(ticks, 600);
    EXPECT_EQ(loops, polls(600));
    plat_joystick_inject_axis(2, -1);
    EXPECT_EQ(game_port_time(4, &loops, &ticks, 65536), -1);
    EXPECT_EQ(loops, GAME_PORT_POLLS);
}

TEST_F(Joystick, PortByteAsTheGamePortGivesIt) {
    plat_joystick_inject_axis(2, -1);
    plat_joystick_inject_buttons(1 | 4);
    EXPECT_EQ(plat_game_port_read(), 0xA4);  // buttons 2 and 4 up, axis 2 never ends
    EXPECT_EQ(plat_game_port_axis(2), -1);
    plat_joystick_inject_plug(false);
    EXPECT_EQ(plat_game_port_read(), 0xFF);
    EXPECT_EQ(plat_game_port_axis(0), -1);
    EXPECT_EQ(joystick_buttons(), 0);
}

TEST_F(Joystick, ButtonsPostKeysOnlyWhenNewlyPressed) {
    use_type(JOY_GENERIC_4BUTTON);
    view_kind = 13;
    plat_joystick_inject_buttons(4);  // button 3
    EXPECT_EQ(joystick_buttons(), 4);
    EXPECT_EQ(key_queue_pop(), 50);
    joystick_buttons();
    EXPECT_EQ(key_queue_pop(), 0);  // held, not pressed again
    // Button 4 counts only on the poll where it goes down, and in view 13
    // it posts F1.
    plat_joystick_inject_buttons(8);
    EXPECT_EQ(joystick_buttons(), 8);
    EXPECT_EQ(key_queue_pop(), 59);
    EXPECT_EQ(joystick_buttons(), 0);
    EXPECT_EQ(joystick.hat_mode, -1);  // no hat on this type
}

TEST_F(Joystick, HatsOfTheStickModels) {
    // CH Flightstick Pro: buttons 1 and 2 together make a hat from 3 and 4.
    use_type(JOY_CH_FLIGHTSTICK_PRO);
    plat_joystick_inject_buttons(1 | 2 | 4);
    EXPECT_EQ(joystick_buttons(), 0);
    EXPECT_EQ(joystick.hat, 1);
    EXPECT_EQ(key_queue_pop(), 62);  // hat mode 0
    joystick_buttons();
    EXPECT_EQ(key_queue_pop(), 0);  // the same direction again posts nothing

    // Button 4 switches to hat mode 1, where hat 3 arms the weapons.
    plat_joystick_inject_buttons(0);
    joystick_buttons();
    plat_joystick_inject_buttons(8);
    joystick_buttons();
    EXPECT_EQ(joystick.hat_mode, 1);
    EXPECT_EQ(craft->cvd_page, 1);
    plat_joystick_inject_buttons(0);
    joystick_buttons();
    while (key_queue_pop() != 0) {
    }
    plat_joystick_inject_buttons(1 | 2 | 4 | 8);
    joystick_buttons();
    EXPECT_EQ(joystick.hat, 3);
    EXPECT_EQ(craft->weapons_armed, 1);
    EXPECT_EQ(craft->cvd_on, 1);
    EXPECT_EQ(key_queue_pop(), 14);

    // CH Combat: the combinations stand for directions.
    use_type(JOY_CH_COMBAT);
    joystick.hat_mode = 0;
    joystick.hat_previous = HAT_CENTRED;
    joystick.buttons_previous = 0;
    plat_joystick_inject_buttons(12);
    EXPECT_EQ(joystick_buttons(), 0);
    EXPECT_EQ(joystick.hat, 0);
    EXPECT_EQ(key_queue_pop(), 60);

    // Thrustmaster: the hat is a resistance on axis 3.
    use_type(JOY_THRUSTMASTER);
    const int32_t readings[5] = {-400, -200, 200, 400, 0};
    std::memcpy(joystick.set.hat, readings, sizeof readings);
    joystick.set.axis[3].position = 190;
    joystick.hat_previous = HAT_CENTRED;
    plat_joystick_inject_buttons(0);
    joystick_buttons();
    EXPECT_EQ(joystick.hat, 2);
    joystick.set.axis[3].position = 100;  // nearer none than 50
    joystick_buttons();
    EXPECT_EQ(joystick.hat, HAT_CENTRED);
}

TEST_F(Joystick, SettingsFileRoundTripAndReport) {
    use_type(JOY_CH_FLIGHTSTICK);
    joystick.set.axis[1].timer_last = 612;
    joystick.set.hat[4] = -9;
    ASSERT_TRUE(joystick_settings_save(joystick.set));
    const std::string bytes = dir.read(JOYSTICK_FILE);
    ASSERT_EQ(bytes.size(), 168u);
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    EXPECT_EQ(le_s32(b + 36 + 24), 612);
    EXPECT_EQ(le_s32(b + 144 + 16), -9);
    EXPECT_EQ(le_u16(b + 164), 11);
    EXPECT_EQ(le_u16(b + 166), JOY_CH_FLIGHTSTICK);
    JoystickSettings back{};
    ASSERT_TRUE(joystick_settings_load(&back));
    EXPECT_EQ(std::memcmp(&back, &joystick.set, sizeof back), 0);

    testing::internal::CaptureStdout();
    joystick_print_settings();
    const std::string report = testing::internal::GetCapturedStdout();
    EXPECT_EQ(report,
              "Joystick is CH Flightstick (3-axis)\n\n"
              "     ------ Timer Strategy -----    ------ CPU Strategy -------\n"
              "axis    min    mid    max   last       min    mid    max   last\n"
              "   0    100    600   1100      0        83    502    921      0\n"
              "   1    100    600   1100    612        83    502    921      0\n"
              "   2 ------ ------ ------ ------    ------ ------ ------ ------\n"
              "   3    100    600   1100      0        83    502    921      0\n");

    dir.write(JOYSTICK_FILE, std::string(100, '\0'));
    testing::internal::CaptureStdout();
    joystick_print_settings();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid JOYSTICK.SET\n");
}

TEST_F(Joystick, SettingsAtStartWithoutAStickDoNotWait) {
    // First start: type 0 and no JOYSTICK.SET: no calibration prompt.
    setup_options[SETUP_FLIGHT_CONTROL] = 0;
    control_open();
    EXPECT_EQ(joystick.type, JOY_DISABLED);
    EXPECT_FALSE(plat_file_exists(JOYSTICK_FILE));

    // A file made for the type in use is checked; a stick that answers stays.
    setup_options[SETUP_FLIGHT_CONTROL] = JOY_GENERIC_2AXIS;
    use_type(JOY_GENERIC_2AXIS);
    for (int a = 0; a < 2; ++a) calibrate_axis(a, 100, 600, 1100);
    ASSERT_TRUE(joystick_settings_save(joystick.set));
    joystick = JoystickState{};
    control_read_settings();
    EXPECT_EQ(joystick.type, JOY_GENERIC_2AXIS);
    EXPECT_EQ(joystick.set.axis[0].timer_centre, 600);

    // Unplugged: the axes time out, the message waits for a key, the stick is
    // disabled.
    plat_joystick_inject_plug(false);
    plat_inject_key(0x39, false, true);
    plat_inject_key(0x39, false, false);
    EXPECT_EQ(joystick_check(), 0);
    EXPECT_EQ(joystick.type, JOY_DISABLED);
    EXPECT_EQ(joystick.set.mask, 0);
}

TEST_F(Joystick, CalibrationStoresTheExtremesAndTheFile) {
    setup_options[SETUP_FLIGHT_CONTROL] = JOY_GENERIC_2AXIS;
    joystick = JoystickState{};
    // Each prompt waits for a press and a release; the stick is moved before
    // each of the three presses.
    const int32_t pulses[3][2] = {{120, 130}, {1080, 1090}, {590, 610}};
    int prompt_index = 0;
    bool pressed = false;
    // The test drives the stick from a poll hook, as a player would.
    struct Driver {
        const int32_t (*pulses)[2];
        int* index;
        bool* pressed;
        int ticks = 0;
        bool shown_faded = false;
    } driver{pulses, &prompt_index, &pressed};
    const int hook = plat_poll_hook_add(
        [](void* user) {
            auto* d = static_cast<Driver*>(user);
            if (*d->index < 3 && palette_faded) d->shown_faded = true;
            if (++d->ticks % 5 != 0 || *d->index >= 3) return;
            if (!*d->pressed) {
                plat_joystick_inject_axis(0, d->pulses[*d->index][0]);
                plat_joystick_inject_axis(1, d->pulses[*d->index][1]);
                plat_joystick_inject_buttons(1);
            } else {
                plat_joystick_inject_buttons(0);
                ++*d->index;
            }
            *d->pressed = !*d->pressed;
        },
        &driver);
    joystick_calibrate();
    plat_poll_hook_remove(hook);
    // The prompts were on a visible screen, which is faded out afterwards.
    EXPECT_FALSE(driver.shown_faded);
    EXPECT_EQ(palette_faded, 1);
    EXPECT_EQ(joystick.type, JOY_GENERIC_2AXIS);
    EXPECT_EQ(joystick.set.axis[0].timer_min, 120);
    EXPECT_EQ(joystick.set.axis[1].timer_max, 1090);
    EXPECT_EQ(joystick.set.axis[1].timer_centre, 610);
    EXPECT_EQ(joystick.set.axis[0].cpu_max, polls(1080));
    JoystickSettings back{};
    ASSERT_TRUE(joystick_settings_load(&back));
    EXPECT_EQ(back.type, JOY_GENERIC_2AXIS);
    EXPECT_EQ(back.axis[0].timer_centre, 590);
}

// ------------------------------------------------------------------ control_update

TEST_F(Joystick, HeldKeysTurnAndInputsFade) {
    use_type(JOY_DISABLED);
    craft->yaw_input = 1000;
    craft->pitch_input = -5;
    craft->roll_input = 7;
    hold(75);  // left
    hold(82);  // Ins
    yaw_disturbance = 3;
    control_update(100);
    EXPECT_EQ(craft->yaw_input, 500 + 3 - 250);
    EXPECT_EQ(craft->pitch_input, -2);
    EXPECT_EQ(craft->roll_input, 4 + 250);
    // Without the throttle flag the throttle and boost stay 0.
    craft->throttle = 9;
    control_update(100);
    EXPECT_EQ(craft->throttle, 0);
}

TEST_F(Joystick, StickRollsOrYawsByCraftAndButton) {
    use_type(JOY_GENERIC_2AXIS);
    plat_joystick_inject_axis(0, 1100);
    plat_joystick_inject_axis(1, 600);
    control_update(100);
    const int32_t x = joystick.set.axis[0].position;
    ASSERT_GT(x, 10000);
    EXPECT_EQ(craft->roll_input, int16_t(-x));  // interceptor in space, button 2 up
    craft->roll_input = 0;
    plat_joystick_inject_buttons(2);
    control_update(100);
    EXPECT_EQ(craft->yaw_input, int16_t(x));
    EXPECT_EQ(craft->roll_input, 0);
    // On a surface it is the other way round, and the lift byte gives both.
    region.surface = 1;
    plat_joystick_inject_buttons(0);
    craft->yaw_input = 0;
    control_update(100);
    EXPECT_EQ(craft->yaw_input, int16_t(x));
    craft->lift = 1;
    craft->yaw_input = craft->roll_input = 0;
    control_update(100);
    EXPECT_EQ(craft->yaw_input, int16_t(x));
    EXPECT_EQ(craft->roll_input, int16_t(-x));
}

TEST_F(Joystick, ExternalCameraKeysAndTheDistanceClamp) {
    use_type(JOY_DISABLED);
    camera_external = 1;
    hold(71);  // Home
    for (int i = 0; i < 10; ++i) control_update(100);
    EXPECT_EQ(camera_distance, 3000);
    hold(71, false);
    hold(73);  // PgUp: 20 x step
    for (int i = 0; i < 1000; ++i) control_update(100);
    EXPECT_EQ(camera_distance, 1000000);
    hold(73, false);
    hold(81);
    for (int i = 0; i < 1000; ++i) control_update(100);
    EXPECT_EQ(camera_distance, 1000);
    hold(81, false);
    // The turn is a signed 16-bit product of the step.
    hold(77);
    control_update(100);
    EXPECT_EQ(camera_yaw, 1000);
    control_update(4000);
    EXPECT_EQ(camera_yaw, 1000 + int16_t(40000));
    EXPECT_EQ(craft->yaw_input, 0);  // the craft is not turned
    hold(77, false);
    hold(72);
    control_update(50);
    EXPECT_EQ(camera_pitch, -500);
}

TEST_F(Joystick, ThrottleWheelAndKeys) {
    use_type(JOY_CH_FLIGHTSTICK);
    craft->on_ground = 1;
    craft->fuel = 10;
    craft->reactor_online = 1;          // the engines can start
    plat_joystick_inject_axis(3, 100);  // wheel at maximum: axis 3 at its minimum
    // The wheel is read before the stick is polled: one frame late.
    control_update(100);
    EXPECT_EQ(craft->throttle, 0);
    control_update(100);
    EXPECT_NEAR(craft->throttle, 3 * 450, 3);
    EXPECT_EQ(craft->throttle_lever, craft->throttle);
    EXPECT_EQ(craft->drive_running, 1);  // the engines were started
    // Released to its minimum: 0 once; the keypad + raises it afterwards.
    plat_joystick_inject_axis(3, 1100);
    control_update(100);
    control_update(100);
    EXPECT_EQ(craft->throttle, 0);
    hold(78);
    control_update(100);
    control_update(100);
    EXPECT_EQ(craft->throttle, 2);
    hold(78, false);
    // Boost: key 41 without Shift while the drive runs.
    hold(41);
    control_update(100);
    EXPECT_EQ(craft->boost, 1);
    hold(42);
    control_update(100);
    EXPECT_EQ(craft->boost, 0);
}

TEST_F(Joystick, LevellingTurnsTowardsTheHorizonAndViewPan) {
    use_type(JOY_DISABLED);
    matrix_identity(craft->orientation);
    mat_rotate_y(craft->orientation, 0x1000);  // nose tilted
    const int32_t tilt = std::abs(craft->orientation.m[2][0]);
    ASSERT_GT(tilt, 0x10000000);
    hold(76);
    for (int i = 0; i < 20; ++i) control_update(100);
    EXPECT_LT(std::abs(craft->orientation.m[2][0]), tilt / 4);
    hold(76, false);

    // An ATV pans its view with the pitch input.
    craft->is_interceptor = 0;
    craft->is_atv = 1;
    craft->pitch_input = 200;  // fades to 100 first
    control_update(100);
    EXPECT_EQ(control_pan_x, 1600 * 100 / 500);
    EXPECT_EQ(craft->pitch_input, (1600 * 100 / 500) >> 5);
    EXPECT_NE(craft->aiming.m[0][2], 0);
    craft->is_atv = 0;
    control_update(100);
    EXPECT_EQ(control_pan_x, 0);
    EXPECT_EQ(craft->aiming.m[0][2], 0);
    EXPECT_EQ(craft->aiming.m[0][0], MATRIX_ONE);
}

}  // namespace
