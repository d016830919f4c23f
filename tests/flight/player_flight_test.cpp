// The player's flight dynamics: the rate filters of both handling models,
// vertical flight, thrust and acceleration, and the turret of a camera seat.
#include "flight/player_flight.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/fixed.h"
#include "core/joystick.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "tools/databuild/sintab.h"
#include "world/objtypes.h"
#include "world/region.h"

namespace {

constexpr int32_t ONE = 1 << 30;
constexpr int32_t NEAR_ONE = 1 << 22;

class PlayerFlight : public ::testing::Test {
   protected:
    void SetUp() override {
        sintab_set(databuild::sintab_values().data());
        for (int i = 0; i < CRAFT_COUNT; ++i)
            std::memcpy(&saved[i], &craft_table[i], sizeof saved[i]);
        type.acc = 50000;
        for (int i : {0, 1, 5, 9}) {
            CraftRecord& c = craft_table[i];
            c.type = &type;
            c.region = &space;
            matrix_identity(c.orientation);
            c.velocity = c.command_vec = c.rate_inputs = c.rate_filters = {0, 0, 0};
            c.turn_setting[0] = c.turn_setting[1] = c.turn_setting[2] = 0;
            c.pitch_input = c.yaw_input = c.roll_input = c.throttle_lever = 0;
            c.throttle = c.lift = c.boost = c.boost_bits = c.camera_seat = c.orbit_state = 0;
            c.is_capital_ship = i == 0;
            c.is_interceptor = i == 1;
            c.is_shuttle = i == 5;
            c.is_atv = i == 9;
            c.craft_index = static_cast<int16_t>(i);
        }
        joystick.buttons = 0;
        setup_options[SETUP_FLIGHT_DYNAMICS] = 0;
        turret_elevation = 0;
    }
    void TearDown() override {
        for (int i = 0; i < CRAFT_COUNT; ++i)
            std::memcpy(&craft_table[i], &saved[i], sizeof saved[i]);
        gamer = nullptr;
        joystick.buttons = 0;
        setup_options[SETUP_FLIGHT_DYNAMICS] = 0;
        turret_elevation = 0;
    }
    CraftRecord& ic() { return craft_table[1]; }

    CraftRecord saved[CRAFT_COUNT];
    ObjectType type{};
    Region space{};
};

TEST_F(PlayerFlight, ZeroStepChangesNothing) {
    CraftRecord& c = ic();
    c.pitch_input = 100;
    c.roll_input = -50;
    c.throttle = 800;
    c.velocity = {1000, 2000, 3000};
    c.lift = 1;
    uint8_t before[CRAFT_RECORD_IMAGE_SIZE], after[CRAFT_RECORD_IMAGE_SIZE];
    craft_record_write(c, before);
    player_flight_step(&c, 0);
    craft_record_write(c, after);
    EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
}

// Constant inputs for long enough: the conventional filters settle at twice
// the roll input, the pitch input over 0.35 (in integer steps) and four
// times the yaw input; the realistic yaw rate stops moving.
TEST_F(PlayerFlight, RateFiltersSettle) {
    CraftRecord& c = ic();
    c.pitch_input = 100;  // pitch rate input 800
    c.roll_input = 100;   // roll rate input 800
    c.yaw_input = 100;    // yaw rate input 400
    for (int i = 0; i < 200; ++i) player_flight_step(&c, 100);
    EXPECT_EQ(c.rate_inputs.x, 800);
    EXPECT_EQ(c.rate_inputs.y, 400);
    EXPECT_EQ(c.rate_inputs.z, 800);
    // Each step truncates, so the filters stop just below their limits.
    EXPECT_EQ(c.turn_setting[0], 1599);  // 2r
    EXPECT_EQ(c.turn_setting[1], 2283);  // r / 0.35
    EXPECT_EQ(c.turn_setting[2], 1597);  // 4r
    // The second joystick button holds the yaw input.
    joystick.buttons = 2;
    c.yaw_input = -100;
    player_flight_step(&c, 100);
    EXPECT_EQ(c.rate_inputs.y, 400);

    setup_options[SETUP_FLIGHT_DYNAMICS] = 1;
    joystick.buttons = 0;
    c.roll_input = 0;
    c.pitch_input = 0;
    c.yaw_input = 50;  // 200
    c.rate_filters = {0, 0, 0};
    c.turn_setting[0] = c.turn_setting[1] = c.turn_setting[2] = 0;
    for (int i = 0; i < 400; ++i) player_flight_step(&c, 100);
    const int32_t yaw = c.turn_setting[2];
    player_flight_step(&c, 100);
    EXPECT_EQ(c.turn_setting[2], yaw);
    EXPECT_NEAR(yaw, 800, 8);  // where the damping balances the input
    EXPECT_EQ(c.turn_setting[0], 0);
}

TEST_F(PlayerFlight, VerticalFlight) {
    CraftRecord& c = ic();
    c.lift = 1;
    // A forward push, then the pull back toward the reference velocity.
    c.throttle_lever = 32767;
    player_flight_step(&c, 100);
    EXPECT_NEAR(c.velocity.x, 327670 - 32767, 8);
    EXPECT_EQ(c.velocity.y, 0);

    c.throttle_lever = 0;
    c.velocity = {0, 0, 0};
    c.command_vec = {1000000, -2000000, 0};
    player_flight_step(&c, 100);
    EXPECT_EQ(c.velocity.x, 100000);
    EXPECT_EQ(c.velocity.y, -200000);

    // A held stick turns the craft only while it moves.
    c.velocity = c.command_vec = {0, 0, 0};
    c.pitch_input = 100;
    c.roll_input = -100;
    player_flight_step(&c, 10);
    EXPECT_EQ(c.rate_inputs.x, 800);
    EXPECT_EQ(c.rate_inputs.z, -800);
    EXPECT_EQ(c.bay_value1091, 796);
    EXPECT_EQ(c.bay_value1095, -796);
    player_flight_step(&c, 10);
    EXPECT_EQ(c.rate_inputs.x, 4);
    EXPECT_EQ(c.rate_inputs.z, -4);
    // The second button: the roll stick yaws.
    joystick.buttons = 2;
    player_flight_step(&c, 10);
    EXPECT_EQ(c.rate_inputs.x, 800);
    EXPECT_EQ(c.rate_inputs.y, 800);
}

TEST_F(PlayerFlight, ThrustAndSpeed) {
    struct Case {
        const char* what;
        int craft;
        int32_t throttle;
        uint8_t boost, reverse;
        int16_t surface;
        Vec3 velocity;
        int32_t acc;
        int32_t demanded, acceleration;
    } cases[] = {
        {"A/B at 300000 in space", 1, 0, 1, 0, 0, {300000, 0, 0}, 0, 6000000, 0},
        {"R/R at 300000 on a surface", 1, 0, 0, 1, 1, {300000, 0, 0}, 0, -3000000, 0},
        {"A/B below the speed window", 1, 0, 1, 0, 0, {0, 0, 0}, 0, 2000000, 0},
        // (1000 - 1) x (1,000,000 x (10^7 - 1) / 10^7) x 100 / 32,768,000
        {"stationary counts speed 1", 1, 1, 0, 0, 0, {0, 0, 0}, 500000, 1000, 3048},
        {"stationary at throttle 0", 1, 0, 0, 0, 0, {0, 0, 0}, 5000, 0, 0},
        // 2,000,000 x 9,500,000 / 10^7 = 1,900,000; (10^6 + 500000) x 190,000,000 / 32,768,000
        {"moving backward", 1, 1000, 0, 0, 0, {-500000, 0, 0}, 1000000, 1000000, 8697509},
        {"capital ship at its top speed", 0, 1500, 0, 0, 0, {15000000, 0, 0}, 1000000, 1500000, 0},
        {"capital ship beyond it", 0, 1500, 0, 0, 0, {0, 16000000, 0}, 1000000, 1500000, 0},
        // A data file's engine figure: the product passes 64 bits.
        {"saturated over a long step", 9, 1500, 0, 0, 0, {0, 0, 0}, 2000000000, 1500000, INT32_MAX},
    };
    for (const Case& k : cases) {
        CraftRecord& c = craft_table[k.craft];
        c.throttle = k.throttle;
        c.boost = k.boost;
        c.boost_bits = k.reverse;
        space.surface = k.surface;
        c.velocity = k.velocity;
        type.acc = k.acc;
        c.acceleration = -7;
        craft_drive_update(&c, k.craft == 9 ? 100000 : 100);
        EXPECT_EQ(c.demanded_speed, k.demanded) << k.what;
        EXPECT_EQ(c.acceleration, k.acceleration) << k.what;
    }
    // No thrust while a docking sequence runs.
    CraftRecord& c = ic();
    c.orbit_state = 1;
    c.demanded_speed = 5;
    c.throttle = 1000;
    craft_drive_update(&c, 100);
    EXPECT_EQ(c.demanded_speed, 5);
}

// The engine's component scales the thrust: the capital ship's 40, an
// interceptor's 7, a shuttle's 4; an ATV's is not read.
TEST_F(PlayerFlight, EngineCondition) {
    auto player = std::make_unique<PLAYER>();
    gamer = player.get();
    gamer->components[40].integrity = 50;
    gamer->interceptors[0].components[7].integrity = 25;
    gamer->shuttles[0].components[4].integrity = 75;
    type.acc = 500000;  // e = 1,000,000
    struct Case {
        int craft;
        int32_t acceleration;
    } cases[] = {
        // (1,500,000 - 1) x (thrust x 100) / 32,768,000
        {0, 2288812},  // thrust 499,999
        {1, 1144403},  // 249,999
        {5, 3433220},  // 749,999
        {9, 4577629},  // 999,999
    };
    for (const Case& k : cases) {
        CraftRecord& c = craft_table[k.craft];
        c.throttle = 1500;
        craft_drive_update(&c, 100);
        EXPECT_EQ(c.acceleration, k.acceleration) << k.craft;
    }
}

TEST_F(PlayerFlight, TurretElevationStaysWithinLimits) {
    CraftRecord& c = craft_table[0];
    TurretSlot turrets[3]{};
    for (TurretSlot& t : turrets) matrix_identity(t.orientation);
    MountPoint mounts[3] = {
        {{0, 0, 0}, {0, 0, 1000}}, {{0, 0, 0}, {0, 0, 1000}}, {{0, 0, 0}, {0, 0, 1000}}};
    c.turrets = turrets;
    type.turrets = mounts;
    c.camera_seat = 1;
    for (int16_t stick : {int16_t(32767), int16_t(-32768)}) {
        c.pitch_input = stick;
        int32_t extreme = 0;
        for (int i = 0; i < 100; ++i) {
            player_flight_step(&c, 100);
            ASSERT_LE(turret_elevation, 15474);
            ASSERT_GE(turret_elevation, -15474);
            extreme = turret_elevation;
        }
        EXPECT_EQ(extreme, stick > 0 ? 15474 : -15474);
    }
    // The craft's own turn rates are left alone while it aims a turret.
    EXPECT_EQ(c.demanded_rate[1], 0);
    c.turrets = nullptr;
}

// The turret's frame: the mount axis becomes its up column; a forward column
// along the mount axis is replaced by the craft's forward axis (negated but
// for seat 2), and one exactly opposite it keeps the frame.
TEST_F(PlayerFlight, TurretFrame) {
    CraftRecord& c = craft_table[0];
    struct Case {
        const char* what;
        int seat;
        Vec3 aim;
        Vec3 craft_forward;
        Vec3 col[3];
    } cases[] = {
        {"crossed", 1, {0, 0, 1000000}, {1, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"crossed sideways", 1, {0, -1000000, 0}, {1, 0, 0}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
        {"aligned: the craft's nose, negated",
         1,
         {1000000, 0, 0},
         {0, 1, 0},
         {{0, -1, 0}, {0, 0, -1}, {1, 0, 0}}},
        {"aligned: seat 2 keeps the craft's nose",
         2,
         {1000000, 0, 0},
         {0, 1, 0},
         {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
        {"aligned with the craft's tail: kept",
         1,
         {1000000, 0, 0},
         {1, 0, 0},
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"opposite: kept", 1, {-1000000, 0, 0}, {1, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    };
    for (const Case& k : cases) {
        TurretSlot turrets[3]{};
        MountPoint mounts[3]{};
        for (TurretSlot& t : turrets) matrix_identity(t.orientation);
        for (MountPoint& m : mounts) m = {{0, 0, 0}, k.aim};
        c.turrets = turrets;
        type.turrets = mounts;
        c.camera_seat = static_cast<uint8_t>(k.seat);
        // The craft's frame: forward as given, up stays up.
        const Vec3 f = k.craft_forward;
        const Vec3 s = {-f.y, f.x, 0};
        matrix_identity(c.orientation);
        mat_set_column(c.orientation, 0, f.x * MATRIX_ONE, f.y * MATRIX_ONE, 0);
        mat_set_column(c.orientation, 1, s.x * MATRIX_ONE, s.y * MATRIX_ONE, 0);
        turret_elevation = 0;
        craft_drive_update(&c, 100);
        for (int col = 0; col < 3; ++col) {
            Vec3 got;
            mat_get_column(got, turrets[k.seat - 1].orientation, col);
            EXPECT_NEAR(got.x, k.col[col].x * ONE, NEAR_ONE) << k.what << " column " << col;
            EXPECT_NEAR(got.y, k.col[col].y * ONE, NEAR_ONE) << k.what << " column " << col;
            EXPECT_NEAR(got.z, k.col[col].z * ONE, NEAR_ONE) << k.what << " column " << col;
        }
    }
    c.turrets = nullptr;
}

}  // namespace
