// The steering states, the sub-step split, the axis turn and the fixed orbit.
#include "world/steering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/fixed.h"
#include "tests/support/golden_text.h"
#include "tools/databuild/sintab.h"
#include "world/dynobject.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/region_step.h"

namespace {

// Drives the steering code with hand-made craft and checks the state changes, turn amounts and
// orbit motion. A test sets the craft's state and the globals step_position and steer_point, runs
// one or more steps, then reads back the orientation, turn and state. Both globals have to be set
// before a step, since the code steers from one toward the other. A longer run is written out as
// text and compared with a stored trace, and the fixed orbit is followed for a thousand steps.
constexpr double PI = 3.14159265358979323846;

// The three rates differ, so a mix-up of axes changes the results. Flag 8 is what lets the follow
// state turn directly: with flags 0 the transition table expects a change to yaw align instead.
ObjectType steering_type() {
    ObjectType t{};
    t.rates[0] = 10;  // yaw
    t.rates[1] = 8;   // roll
    t.rates[2] = 9;   // pitch
    t.flags = 8;
    return t;
}

// The caller owns the result and frees it with dynamic_delete. Type and region are only pointed
// to, so they must outlive the object. The identity orientation puts the nose along +x.
DynObject* steered(ObjectType* type, Region* region) {
    DynObject* d = dynamic_alloc();
    d->flags = OBJ_DYNAMIC;
    d->type = type;
    d->region = region;
    d->destruction = DESTRUCTION_INTACT;
    d->craft_index = -1;
    d->system_condition[0] = 100;
    matrix_identity(d->orientation);
    return d;
}

class Steering : public ::testing::Test {
   protected:
    void SetUp() override {
        sintab_set(databuild::sintab_values().data());
        o = steered(&type, &space);
        target = steered(&type, &space);
        target->position = {1000000, 0, 0};
    }
    void TearDown() override {
        dynamic_delete(o);
        dynamic_delete(target);
    }
    // steer_point at a yaw (degrees, toward +Y) and a pitch (toward +Z).
    void aim(double yaw_degrees, double pitch_degrees = 0) {
        const double y = yaw_degrees * PI / 180, p = pitch_degrees * PI / 180;
        step_position = o->position;
        // The point is laid out from the origin, 100000 away, so the angles hold only for a craft
        // standing there. A yaw of 20 degrees gives about (93969, 34202, 0).
        steer_point = {int32_t(100000 * std::cos(y) * std::cos(p)),
                       int32_t(100000 * std::sin(y) * std::cos(p)), int32_t(100000 * std::sin(p))};
    }
    ObjectType type = steering_type();
    Region space{};
    DynObject* o = nullptr;
    DynObject* target = nullptr;
};

TEST(SubSteps, SplitOfAStep) {
    // The step length s is dt / n rounded down, so a remainder is dropped: 75 gives 2 x 37 = 74
    // and 500 gives 6 x 83 = 498. The count does not simply grow with dt, as 75 is split in two
    // but 100 is not.
    struct Case {
        int32_t dt, n, s;
    } cases[] = {{20, 1, 20},  {75, 2, 37},   {100, 1, 100}, {101, 1, 101},
                 {150, 2, 75}, {200, 2, 100}, {500, 6, 83}};
    for (const Case& c : cases) {
        int32_t n = 0, s = 0;
        flight_substep_split(c.dt, n, s);
        EXPECT_EQ(n, c.n) << c.dt;
        EXPECT_EQ(s, c.s) << c.dt;
    }
}

TEST_F(Steering, TransitionsOfTheStates) {
    // Each row is a single step of 100 from a level craft. A row that changes state with turned
    // false spends the step on the change alone; the far-off rows show range and roll rate
    // choosing between yaw align, roll align and a direct turn.
    struct Case {
        const char* what;
        uint8_t state;
        double yaw, pitch;
        int16_t flags, roll_rate;
        int32_t range;
        bool with_target;
        uint8_t after;
        bool turned;
    } cases[] = {
        {"follow: straight ahead", STEER_FOLLOW, 0, 0, 8, 8, 0, false, STEER_FOLLOW, false},
        {"follow: no direct turn", STEER_FOLLOW, 20, 0, 0, 8, 0, false, STEER_YAW_ALIGN, false},
        {"follow: behind", STEER_FOLLOW, 170, 0, 8, 8, 0, false, STEER_PITCH_ALIGN, false},
        {"follow: far off, long range", STEER_FOLLOW, 30, 0, 8, 8, 60000, false, STEER_YAW_ALIGN,
         false},
        {"follow: far off, equal rates", STEER_FOLLOW, 30, 0, 8, 10, 60000, false, STEER_ROLL_ALIGN,
         false},
        {"follow: far off, short range", STEER_FOLLOW, 30, 0, 8, 8, 49999, false, STEER_FOLLOW,
         true},
        {"follow: nearly ahead", STEER_FOLLOW, 1, 0, 8, 8, 0, false, STEER_ROLL_LEVEL, true},
        {"pitch align: behind", STEER_PITCH_ALIGN, 180, 0, 8, 8, 0, false, STEER_PITCH_ALIGN, true},
        {"pitch align: done", STEER_PITCH_ALIGN, 0, 0, 8, 8, 0, false, STEER_ROLL_LEVEL, false},
        {"roll align: done, pitch now", STEER_ROLL_ALIGN, 0, 30, 8, 8, 0, false, STEER_PITCH_ALIGN,
         true},
        {"roll level: no reference", STEER_ROLL_LEVEL, 0, 0, 8, 8, 0, false, STEER_FOLLOW, false},
        {"roll level: level already", STEER_ROLL_LEVEL, 0, 0, 8, 8, 0, true, STEER_FOLLOW, false},
        {"yaw align: done", STEER_YAW_ALIGN, 0, 0, 8, 8, 0, false, STEER_PITCH_ALIGN, false},
        {"yaw align: turning", STEER_YAW_ALIGN, 45, 0, 8, 8, 0, false, STEER_YAW_ALIGN, true},
        {"none", STEER_NONE, 45, 0, 8, 8, 0, false, STEER_NONE, false},
    };
    for (const Case& c : cases) {
        matrix_identity(o->orientation);
        o->steering = c.state;
        // The turn is smoothed from one step to the next, so a leftover from the previous row
        // would leak into this one.
        o->turn = 0;
        // The type is shared by the fixture. The last row leaves flags and roll rate at 8, the
        // values the check after the loop runs with.
        type.flags = c.flags;
        type.rates[1] = c.roll_rate;
        o->range = c.range;
        // The target is the reference for levelling the roll; without one, roll level goes
        // straight back to follow.
        o->target = c.with_target ? target : nullptr;
        aim(c.yaw, c.pitch);
        const Matrix34 before = o->orientation;
        steering_step(o, 100);
        EXPECT_EQ(int(o->steering), int(c.after)) << c.what;
        // Compares the whole matrix, so even the smallest change of orientation counts as a turn.
        const bool turned = std::memcmp(&before, &o->orientation, sizeof before) != 0;
        EXPECT_EQ(turned, c.turned) << c.what;
    }
    // Behind, the pitch turns by the full clamp: 9 x 32 against 2048,
    // x 182 x 100 / 2000, smoothed by a quarter.
    matrix_identity(o->orientation);
    o->steering = STEER_PITCH_ALIGN;
    o->turn = 0;
    aim(180);
    steering_step(o, 100);
    // Worked out from left to right in integers: 288 x 182 x 100 / 2000 = 2620, and a quarter of
    // that is 655.
    EXPECT_EQ(o->turn, 9 * 32 * 182 * 100 / 2000 / 4);
}

TEST_F(Steering, TurningOneAxis) {
    const Vec3 x{MATRIX_ONE, 0, 0};
    const int32_t diagonal = 0x2D413CCC;  // 45 degrees
    // The angle is the sine in 2.30 form over the divisor: 759250124 / 200000 = 3796, while a
    // divisor of 10000 gives 75925 and is held to 4096. Angles count 65536 to the circle, so 4096
    // is 22.5 degrees. The parallel row still reports 16, although its sine is 0.
    struct Case {
        const char* what;
        Vec3 desired;
        int32_t divisor, maximum, forced;
        uint32_t angle;
        int direction;  // of the turned vector's y
    } cases[] = {
        {"held to the maximum", {diagonal, diagonal, 0}, 10000, 4096, 0, 4096, -1},
        {"below the maximum", {diagonal, diagonal, 0}, 200000, 0x4000, 0, 3796, -1},
        {"behind, unforced", {-diagonal, diagonal, 0}, 200000, 0x4000, 0, 3796, -1},
        {"behind, forced", {-diagonal, diagonal, 0}, 200000, 0x4000, 1, 3796, 1},
        {"parallel: no cross product", {MATRIX_ONE, 0, 0}, 10000, 4096, 0, 16, 0},
    };
    for (const Case& c : cases) {
        matrix_identity(o->orientation);
        // Each row needs a fresh copy, since the call turns the vector in place.
        Vec3 v = x;
        const uint32_t angle =
            steer_axis_toward(o, 1, c.desired, x, c.divisor, c.maximum, c.forced, &v);
        EXPECT_NEAR(double(angle), double(c.angle), 2) << c.what;
        // Reduces y to -1, 0 or 1, with values up to 1000 either way taken as no turn.
        EXPECT_EQ((v.y > 1000) - (v.y < -1000), c.direction) << c.what;
        EXPECT_EQ(o->orientation.m[0][0], MATRIX_ONE) << c.what;  // only the vector turns
    }
    // Without a vector the axes turn: the nose toward the desired direction.
    matrix_identity(o->orientation);
    steer_axis_toward(o, 1, {diagonal, diagonal, 0}, x, 200000, 0x4000, 0, nullptr);
    // The axes turn the opposite way to a passed vector: the same directions gave a negative y
    // above and move the nose toward +y here.
    EXPECT_GT(o->orientation.m[1][0], 100000);
}

TEST_F(Steering, LevelUpAxis) {
    mat_rotate_x(o->orientation, 0x1555);  // rolled 30 degrees
    // That is 53687 against a maximum of 1024, or about 5.6 degrees in one call.
    EXPECT_EQ(level_up_axis(o), 1024u);    // sin 30 x 2^30 / 10000 is far above the maximum
    double tilt = 1;
    for (int i = 0; i < 40; ++i) {
        level_up_axis(o);
        // The up axis is column 2, so its y over its z is the tangent of the roll that remains.
        const double now = std::abs(double(o->orientation.m[1][2]) / o->orientation.m[2][2]);
        // A steady decrease is asked of the first 15 calls only; after that just the final tilt
        // counts, under 0.05 or about 3 degrees.
        if (i < 15) {
            EXPECT_LT(now, tilt) << i;
        }
        tilt = now;
    }
    EXPECT_LT(tilt, 0.05);
}

// Builds its own craft and sets the steering globals itself, so that two calls start alike.
// settled receives the first step that is back in follow with an error below 20, or -1 if there is
// none.
std::string steering_trace(int* settled) {
    sintab_set(databuild::sintab_values().data());
    ObjectType type = steering_type();
    Region space{};
    DynObject* o = steered(&type, &space);
    DynObject* aimed_at = steered(&type, &space);
    o->target = aimed_at;
    o->range = 80000;
    o->steering = STEER_FOLLOW;
    step_position = {0, 0, 0};
    steer_point = {0, 200000, 30000};  // 90 degrees off the nose, a little above
    aimed_at->position = steer_point;
    std::string trace;
    *settled = -1;
    for (int i = 0; i < 150; ++i) {
        flight_substeps(o, 100);
        Vec3 x, z, dir;
        mat_get_column(x, o->orientation, 0);
        mat_get_column(z, o->orientation, 2);
        // The steer point can serve as a direction because the run starts with step_position at
        // the origin.
        vec_normalize30(dir, steer_point.x, steer_point.y, steer_point.z);
        int32_t sign;
        // Measures how far the nose is from the wanted direction, about the craft's own up axis.
        const int32_t error = vec_turn_amount(sign, x, dir, z);
        char line[80];
        std::snprintf(line, sizeof line, "%3d state %d turn %6d error %4d\n", i, o->steering,
                      o->turn, error);
        trace += line;
        if (*settled < 0 && o->steering == STEER_FOLLOW && error < 20) *settled = i;
    }
    dynamic_delete(o);
    dynamic_delete(aimed_at);
    return trace;
}

TEST(SteeringRun, TurnsThroughTheStatesBackToFollow) {
    int settled = 0, again = 0;
    const std::string trace = steering_trace(&settled);
    EXPECT_GE(settled, 0);
    EXPECT_LT(settled, 150);
    // A second run must give the same text, which shows that nothing left in the globals by the
    // first one affects it. Without that the stored trace would depend on test order.
    EXPECT_EQ(steering_trace(&again), trace);
    expect_golden_text("world", "steering_run.txt", trace);
}

TEST_F(Steering, FixedOrbitKeepsItsRadius) {
    StaticInstance statics[2]{};
    statics[0].kind = STATIC_STATION;
    statics[1].kind = STATIC_PLANET;
    // A centre finds its static by type_index less first_static: 40 is the station and 41 the
    // planet.
    space.first_static = 40;
    space.static_count = 2;
    space.statics = statics;
    for (int which = 0; which < 2; ++which) {
        WorldObject centre{};
        centre.region = &space;
        centre.type_index = static_cast<uint16_t>(40 + which);
        centre.position = {1000000, -2000000, 300000};
        const int32_t radius = which == 0 ? 40000 : 2500000;
        matrix_identity(o->orientation);
        o->steering = STEER_FIXED_ORBIT;
        o->orbit_object = &centre;
        o->orbit_radius = radius;
        // Starts exactly one radius from the centre along x, so the distance check holds from the
        // first step.
        step_position = {centre.position.x + radius, centre.position.y, centre.position.z};
        // Any nonzero value will do; it lets the check below see that the orbit step clears it.
        speed_measured = 5;
        // The speed falls with the square root of the radius. The station gives 2162745 / (200 x
        // 10) = 1081, the planet 19500818 / (1581 x 10) = 1233.
        const int32_t expected_speed =
            int32_t((which == 0 ? 2162745u : 19500818u) / (isqrt32(uint32_t(radius)) * 10));
        const Vec3 start = step_position;
        int64_t travelled = 0;
        for (int i = 0; i < 1000; ++i) {
            const Vec3 before = step_position;
            steering_step(o, 100);
            travelled += vec_distance(before, step_position);
            // The bound of 8 is the same at step 1000 as at step 1, so rounding errors must not
            // add up into a drift.
            ASSERT_NEAR(vec_distance(step_position, centre.position), radius, 8)
                << which << "/" << i;
        }
        EXPECT_EQ(o->speed_setting, expected_speed);
        // Each step of 100 covers about one speed_setting. At the station that makes some 1081000
        // units, a little over four laps.
        EXPECT_NEAR(double(travelled), 1000.0 * expected_speed, 1000.0 * 3);
        EXPECT_NE(step_position.y, start.y);
        EXPECT_EQ(speed_measured, 0);
    }
    // No radius: the step is skipped.
    WorldObject centre{};
    o->orbit_object = &centre;
    // A radius of 0 would make the divisor in the speed formula 0, so the position has to stay as
    // it is.
    o->orbit_radius = 0;
    step_position = {5, 6, 7};
    steering_step(o, 100);
    EXPECT_EQ(step_position.x, 5);
    // The statics array is local to this test, while the fixture's region lasts through TearDown,
    // so the pointer is dropped first.
    space.statics = nullptr;
    space.static_count = 0;
}

}  // namespace
