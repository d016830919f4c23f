// The manoeuvre step: the state tables' names, the manoeuvres that move an
// object, the jinks and overrides, the motion integrator and the braking.
#include "world/manoeuvre.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/fixed.h"
#include "tests/world/step_world.h"
#include "world/steering.h"

namespace {

// Time step of each update. A step moves an object by velocity x DT / 32000, so a velocity of
// 320000 gives 1000 units.
constexpr int32_t DT = 100;

// Fixture with a small region holding a mover, o, and a target that stays where it is put. Tests
// set the mover's state, run one step, and then read the object together with the globals that the
// step writes: step_position, steer_point, speed_measured and pursuit_steps_run. These globals
// carry over between calls, so a test resets the ones it is about to check.
class Manoeuvre : public ::testing::Test {
   protected:
    void SetUp() override {
        target = w.add(&inert);
        target->position = {10000000, 0, 0};
        o = w.add();
        // Set well above the 3020 steps of 100, or 302000, that the longest test can run.
        o->retarget_timer = 1000000;
    }
    // planet_static is declared after w and is therefore destroyed before it. Clearing the
    // region's pointer here keeps w from being torn down while it refers to a dead object.
    void TearDown() override {
        w.region.statics = nullptr;
        w.region.static_count = 0;
    }
    // A planet node: the region's first static instance.
    WorldObject& add_planet() {
        // The planet node keeps type_index 0 from its value initialisation, which matches the
        // first and only entry of statics.
        planet_static.kind = STATIC_PLANET;
        w.region.statics = &planet_static;
        w.region.static_count = 1;
        planet.region = &w.region;
        planet.destruction = DESTRUCTION_INTACT;
        return planet;
    }
    // The step works on the global step_position, which must first be loaded from the object. The
    // result is not copied back here, so tests read the movement from step_position.
    void step(DynObject* d) {
        step_position = d->position;
        manoeuvre_step(d, DT);
    }
    StepWorld w;
    StaticInstance planet_static{};
    WorldObject planet{};
    // Its flags are all zero, so it lacks the 0x20 that the integrator requires before it moves
    // anything.
    ObjectType inert{};
    DynObject* target = nullptr;
    DynObject* o = nullptr;
};

// Values on both sides of a table's end are checked: order 29 is the last name and 30 is UNKNOWN,
// manoeuvre 26 is the last and 27 is UNKNOWN. A negative value must also give UNKNOWN rather than
// index before the table.
TEST(ManoeuvreNames, TablesAndUnknownValues) {
    EXPECT_STREQ(order_state_name(0), "STRIKE");
    EXPECT_STREQ(order_state_name(14), "ENTER ATMOSPHERE");
    EXPECT_STREQ(order_state_name(25), "ESCAPE");
    EXPECT_STREQ(order_state_name(28), "ESCAPE");
    EXPECT_STREQ(order_state_name(29), "NONE");
    EXPECT_STREQ(order_state_name(30), "UNKNOWN");
    EXPECT_STREQ(order_state_name(-1), "UNKNOWN");
    EXPECT_STREQ(manoeuvre_state_name(13), "PURE_PURSUE");
    EXPECT_STREQ(manoeuvre_state_name(19), "FALL TERMINAL V");
    EXPECT_STREQ(manoeuvre_state_name(26), "PROJECTILE");
    EXPECT_STREQ(manoeuvre_state_name(27), "UNKNOWN");
    EXPECT_STREQ(steering_state_name(7), "FIXED ORBIT");
    EXPECT_STREQ(steering_state_name(9), "UNKNOWN");
}

TEST_F(Manoeuvre, AccelerateNearTheTargetDeceleratesOrCruisesWhenFast) {
    o->target = target;
    o->manoeuvre = MANOEUVRE_ACCELERATE;
    step(o);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_DECELERATE);
    EXPECT_EQ(steer_point.x, target->position.x);
    EXPECT_NEAR(o->range, 10000000, 1);

    // Faster than VMAX x 10000 (10000000): the second test wins.
    o->manoeuvre = MANOEUVRE_ACCELERATE;
    // The target is still 10000000 away, near enough to decelerate, so both conditions hold and
    // the speed test has to decide the result.
    o->velocity = {10000001, 0, 0};
    step(o);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_CRUISE);

    // Far away and slow it keeps accelerating; without a target it halts.
    o->manoeuvre = MANOEUVRE_ACCELERATE;
    o->velocity = {0, 0, 0};
    // The distance at which braking starts lies between the 10000000 used above and this 40000000.
    target->position = {40000000, 0, 0};
    step(o);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_ACCELERATE);
    o->target = nullptr;
    step(o);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_HALT);
}

TEST_F(Manoeuvre, DecelerateEndsInPursuitOrInOrbitAtAPlanet) {
    // This reference hides the fixture member of the same name but refers to the same object.
    WorldObject& planet = add_planet();
    planet.position = {50000000, 0, 0};
    target->type_index = 1;  // not a static instance of the region
    struct Case {
        WorldObject* target;
        int32_t speed;
        uint8_t after;
    } cases[] = {
        {target, 99999, MANOEUVRE_PURE_PURSUE},
        {target, 100000, MANOEUVRE_DECELERATE},
        {&planet, 99999, MANOEUVRE_ENTER_ORBIT},
        {&planet, 200000, MANOEUVRE_DECELERATE},
    };
    // A step may change the manoeuvre and the speed setting, so every case sets all its inputs
    // again. The velocity lies along x alone, which makes the speed equal to c.speed: 99999 ends
    // the braking and 100000 does not.
    for (const Case& c : cases) {
        o->target = c.target;
        o->manoeuvre = MANOEUVRE_DECELERATE;
        o->velocity = {c.speed, 0, 0};
        o->speed_setting = 0;
        o->destination = {3000000, 0, 0};
        step(o);
        EXPECT_EQ(o->manoeuvre, c.after) << c.speed;
        // Toward a planet it flies at the destination point.
        EXPECT_EQ(steer_point.x, c.target == &planet ? 3000000 : target->position.x);
    }
}

TEST_F(Manoeuvre, HaltHalvesTheVelocityEachStep) {
    o->manoeuvre = MANOEUVRE_HALT;
    // The halving rounds down: 7 becomes 3, and -1 stays -1, where a division would give 0. A
    // small negative component therefore does not die out by halving alone.
    o->velocity = {7, -1, 0};
    o->range = 55;
    step(o);
    EXPECT_EQ(o->velocity.x, 3);
    EXPECT_EQ(o->velocity.y, -1);
    EXPECT_EQ(o->velocity.z, 0);
    EXPECT_EQ(o->range, 0);
}

TEST_F(Manoeuvre, JinksFlyOnlyWithATimerAbove100) {
    // The timer must exceed 100: jink 3 does nothing at 100, and jink 1 already works at 101.
    // Jinks 1 and 3 both move and turn, 9 only turns, 5 to 8 only move, and 10 does neither.
    struct Case {
        uint8_t jink;
        int32_t timer;
        bool moves, turns;
    } cases[] = {
        {3, 200, true, true},  {3, 100, false, false}, {1, 101, true, true},
        {9, 200, false, true}, {5, 200, true, false},  {6, 200, true, false},
        {7, 200, true, false}, {8, 200, true, false},  {10, 200, false, false},
    };
    for (const Case& c : cases) {
        // A turning jink leaves the orientation changed, which would tilt the direction of the
        // next case's movement.
        matrix_identity(o->orientation);
        o->manoeuvre = MANOEUVRE_LEAVE_ORBIT;  // moves nothing itself
        o->jink = c.jink;
        o->jink_timer = c.timer;
        o->turn = 0;
        o->velocity = {320000, 0, 0};
        o->position = {0, 0, 0};
        step(o);
        const bool moved = step_position.x != 0 || step_position.y != 0 || step_position.z != 0;
        EXPECT_EQ(moved, c.moves) << int(c.jink) << " " << c.timer;
        EXPECT_EQ(o->turn != 0, c.turns) << int(c.jink) << " " << c.timer;
        if (c.jink == 3 && c.moves) {
            // The third axis starts along z, so a slight pitch keeps most of the 320000 x 100 /
            // 32000 = 1000 units in z. The tolerance of 4 allows for fixed-point rounding.
            EXPECT_GT(step_position.z, 0);
            EXPECT_NEAR(vec_length(step_position.x, step_position.y, step_position.z), 1000,
                        4);                        // v x dt / 32000, along the pitched third axis
            EXPECT_NE(o->orientation.m[2][0], 0);  // pitched
        }
    }
    // The hand-flown commanded craft does not jink.
    CraftRecord* ship = w.add_craft(CRAFT_CAPITAL_SHIP);
    commanded_craft = ship;
    ship->manoeuvre = MANOEUVRE_LEAVE_ORBIT;
    ship->jink = 5;
    ship->jink_timer = 500;
    ship->velocity = {320000, 0, 0};
    step(ship);
    EXPECT_EQ(step_position.x, 0);
    // With this value the commanded craft no longer counts as hand-flown, and the same jink moves
    // it the full 1000 units toward negative x.
    ship->control_bits = 2;
    step(ship);
    EXPECT_EQ(step_position.x, -1000);
}

TEST_F(Manoeuvre, OverridesLeaveTheStoredManoeuvre) {
    o->manoeuvre = MANOEUVRE_ACCELERATE;
    o->target = target;
    // The target is near enough that a real ACCELERATE step would switch to DECELERATE. The
    // unchanged manoeuvre together with the halved velocity shows that the halt ran in its place.
    o->hold = 1;
    o->velocity = {8, 0, 0};
    step(o);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_ACCELERATE);
    EXPECT_EQ(o->velocity.x, 4);  // halted

    // A cached gateway flies COLLIDE (here: the pursuit step).
    o->hold = 0;
    WorldObject gate{};
    gate.flags = OBJ_INSTANCE_MASK;  // a gateway is a placed instance
    o->gateway = &gate;
    target->region = nullptr;  // elsewhere, so the gateway stays
    // The counter is global and only grows, so it is cleared before each check that expects an
    // exact number of runs.
    pursuit_steps_run = 0;
    step(o);
    EXPECT_EQ(pursuit_steps_run, 1);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_ACCELERATE);
    // Target and gateway go back to their earlier state so that the interceptor part below is not
    // affected by the override.
    target->region = &w.region;
    o->gateway = nullptr;

    // An interceptor on a surface with its engines off falls whatever its
    // stored manoeuvre.
    w.region.surface = 1;
    CraftRecord* ic = w.add_craft(CRAFT_IC1);
    ic->manoeuvre = MANOEUVRE_PURE_PURSUE;
    ic->drive_running = 0;
    pursuit_steps_run = 0;
    step(ic);
    EXPECT_EQ(pursuit_steps_run, 0);
    EXPECT_EQ(ic->manoeuvre, MANOEUVRE_PURE_PURSUE);
    EXPECT_LT(step_position.z, 0);  // the speed step's gravity
    // With the engines on, the same craft on the same surface flies its stored pursuit again.
    ic->drive_running = 1;
    step(ic);
    EXPECT_EQ(pursuit_steps_run, 1);
}

TEST_F(Manoeuvre, FallDecelerateStopsAtHeightZero) {
    o->manoeuvre = MANOEUVRE_FALL_DECELERATE;
    o->position = {0, 0, -5};
    // This velocity alone would carry the object another 200 units down from -5. It must end at
    // exactly 0 instead, with the fall turned into a halt.
    o->velocity = {0, 0, -64000};
    step(o);
    EXPECT_EQ(step_position.z, 0);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_HALT);
    // The OR of the three components is 0 only when each of them is 0.
    EXPECT_EQ(o->velocity.x | o->velocity.y | o->velocity.z, 0);
    EXPECT_EQ(o->step_start.z, 0);  // the header position
}

TEST_F(Manoeuvre, EnterOrbitBecomesOrbitWithinTheArrivalDistance) {
    // Interceptor 1 entering orbit: the orbit report shows on its record.
    region_remove_object(&w.region, o, 0);
    // The object leaves the region before it is deleted, so the region does not keep a reference
    // to freed memory. o is then pointed at the craft, which step and the checks use from here on.
    dynamic_delete(o);
    o = w.add_craft(1);
    o->retarget_timer = 1000000;
    craft_table[1].orbit_state = 1;
    w.ship.arrival_distance = 2000000;
    target->position = {0, 0, 0};
    o->target = target;
    // The craft is 500 units from its orbit point, far inside the arrival distance of 2000000, so
    // a single step is enough to arrive.
    o->position = {8000000, 0, 0};
    o->destination = {8000000, 500, 0};
    o->manoeuvre = MANOEUVRE_ENTER_ORBIT;
    scope_centre = {0, 0, 0};
    step(o);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_ORBIT);
    EXPECT_EQ(o->speed_setting, 150000);
    EXPECT_EQ(speed_measured, 0);
    EXPECT_EQ(scope_centre.z, 500000000);
    // The orbit point was moved ahead onto the orbit's circle.
    EXPECT_NEAR(vec_distance(o->destination, target->position), 8000000, 16);
    EXPECT_EQ(craft_table[1].orbit_state, 2);
    EXPECT_EQ(o->steering, STEER_FIXED_ORBIT);
    // ASSERT stops the test here if nothing was recorded, because the next lines read element 0.
    ASSERT_EQ(script_hooks_recorded.size(), 1u);
    EXPECT_EQ(script_hooks_recorded[0].hook, "recovered");
    EXPECT_EQ(script_hooks_recorded[0].a, -1);  // no orbit object
}

TEST_F(Manoeuvre, PursuitStatesRunThePursuitStep) {
    // LEAVE_PLANET runs the pursuit step twice in one update, while HYPER_HALT and ODS_ORBIT do
    // not use it at all.
    struct Case {
        uint8_t m;
        int runs;
    } cases[] = {{MANOEUVRE_BREAK, 1},        {MANOEUVRE_ESCORT, 1},
                 {MANOEUVRE_PURE_PURSUE, 1},  {MANOEUVRE_PROJECTILE, 1},
                 {MANOEUVRE_LEAVE_PLANET, 2}, {MANOEUVRE_TARGET_SEARCH, 1},
                 {MANOEUVRE_HYPER_HALT, 0},   {MANOEUVRE_ODS_ORBIT, 0}};
    for (const Case& c : cases) {
        pursuit_steps_run = 0;
        o->manoeuvre = c.m;
        step(o);
        EXPECT_EQ(pursuit_steps_run, c.runs) << int(c.m);
    }
}

TEST_F(Manoeuvre, TheIntegratorMovesOnlyFlaggedTypes) {
    // A type without 0x20 stays put.
    o->type = &inert;
    o->velocity = {32000, 0, 0};
    o->speed_setting = 5000;
    // motion_integrate is called directly here, without the fixture's step, so the test has to set
    // step_position itself.
    step_position = {0, 0, 0};
    motion_integrate(o, DT);
    EXPECT_EQ(step_position.x, 0);
    EXPECT_EQ(speed_measured, 0);
    o->type = &w.ship;

    // Free flight: thrust along the nose, then the measured speed.
    motion_integrate(o, DT);
    // The nose points along x, so the thrust of 5000 adds to the 32000 already there, giving about
    // 37000. The step then moves the object roughly 115 units, and speed_setting is overwritten
    // with the measured speed.
    EXPECT_NEAR(o->velocity.x, 32000 + 5000, 8);
    EXPECT_EQ(step_position.x, fix_muldiv(o->velocity.x, DT, 32000));
    EXPECT_NEAR(o->speed_setting, o->velocity.x, 8);
    EXPECT_EQ(speed_measured, 1);

    // FIXED ORBIT: the velocity is the thrust alone and nothing is measured.
    o->steering = STEER_FIXED_ORBIT;
    o->speed_setting = 64000;
    step_position = {0, 0, 0};
    motion_integrate(o, DT);
    // The earlier 37000 is discarded: the result is 64000, not about 101000. speed_setting keeps
    // its value here because it still holds the thrust.
    EXPECT_NEAR(o->velocity.x, 64000, 8);
    EXPECT_EQ(o->speed_setting, 64000);
    EXPECT_EQ(speed_measured, 0);
    o->steering = STEER_FOLLOW;

    // The velocity turns toward the nose.
    o->velocity = {100000, 100000, 0};
    o->speed_setting = 0;
    motion_integrate(o, DT);
    // The velocity starts at 45 degrees to the nose, with x and y equal. After one step y must be
    // the smaller but still above 0, as the turn is gradual and does not snap to the nose.
    EXPECT_LT(o->velocity.y, o->velocity.x);
    EXPECT_GT(o->velocity.y, 0);
}

TEST_F(Manoeuvre, OnASurfaceTooLittleLiftLetsTheObjectFall) {
    w.region.surface = 1;
    // Lift grows with forward speed: 84000 is still too slow to stay up and 200000 is enough, so
    // the limit lies between them.
    struct Case {
        int32_t forward;
        bool falls;
    } cases[] = {{0, true}, {84000, true}, {200000, false}};
    for (const Case& c : cases) {
        o->velocity = {c.forward, 0, 0};
        o->speed_setting = 0;
        step_position = {0, 0, 0};
        motion_integrate(o, DT);
        EXPECT_EQ(o->velocity.z < 0, c.falls) << c.forward;
    }
    // The full fall, with the velocity left off the nose (flag 0x8000).
    w.ship.flags = static_cast<int16_t>(0x8020);
    o->velocity = {0, 0, 0};
    o->speed_setting = 0;
    motion_integrate(o, DT);
    // With no forward speed there is no lift, so one step of 100 adds the whole fall, 288 for each
    // unit of time. The flag 0x20 has to stay set beside 0x8000, or the integrator would not move
    // the object at all.
    EXPECT_EQ(o->velocity.z, -28800);
}

TEST_F(Manoeuvre, BrakingSkipsAndItsThrust) {
    o->range = 1000000;  // isqrt 1000
    o->speed_setting = 50000;
    motion_brake(o, DT);
    // Braking replaces the setting of 50000 with a reverse thrust. speed_measured is 0 because the
    // field no longer holds a measured speed.
    EXPECT_EQ(o->speed_setting, -5000);
    EXPECT_EQ(speed_measured, 0);

    ModelGroup normal{}, bay{};
    CraftRecord* ship = w.add_craft(CRAFT_CAPITAL_SHIP);
    ship->range = 1000000;
    // An open bay is recognised by the shown group being the bay group. When both groups are the
    // same model that says nothing about the bay, so the ship brakes as usual.
    struct Case {
        const char* what;
        int32_t sequence;
        ModelGroup* shown;
        ModelGroup *normal_group, *bay_group;
        int32_t range;
        bool brakes;
    } cases[] = {
        {"automatic sequence", 1, &normal, &normal, &bay, 1000000, false},
        {"open bay", 0, &bay, &normal, &bay, 1000000, false},
        {"range 0", 0, &normal, &normal, &bay, 0, false},
        {"one file in both groups", 0, &bay, &bay, &bay, 1000000, true},
        {"normal model", 0, &normal, &normal, &bay, 1000000, true},
    };
    for (const Case& c : cases) {
        auto_sequence = c.sequence;
        ship->group = c.shown;
        ship_group_normal = c.normal_group;
        ship_group_bay = c.bay_group;
        ship->range = c.range;
        // A braking case overwrites the setting, so it is restored before each call; an untouched
        // 50000 then proves that the brake was skipped.
        ship->speed_setting = 50000;
        motion_brake(ship, DT);
        EXPECT_EQ(ship->speed_setting, c.brakes ? -5000 : 50000) << c.what;
    }
    // normal and bay are locals of this test, so the craft must not keep a pointer to them after
    // it ends.
    ship->group = nullptr;
}

TEST_F(Manoeuvre, NavdelayToOrbitAtAPlanet) {
    WorldObject& planet = add_planet();
    planet.position = {5000000, 8000000, 0};
    w.ship.arrival_distance = 4950000;
    o->target = &planet;
    o->destination = {5000000, 0, 0};
    o->manoeuvre = MANOEUVRE_NAVDELAY;
    o->steering = STEER_FOLLOW;
    o->velocity = {300000, 0, 0};
    // The list starts with the current state and grows only on a change, so it holds the order of
    // states and not their duration. A skipped, repeated or extra state makes the comparison below
    // fail.
    std::vector<uint8_t> seen{o->manoeuvre};
    // The limit of 3000 steps ends the loop even if the orbit is not reached; the comparison of
    // the states then reports it.
    for (int i = 0; i < 3000 && o->manoeuvre != MANOEUVRE_ORBIT; ++i) {
        // The whole region is updated here instead of one object, so each step continues from the
        // position the last one reached.
        region_update_objects(DT, &w.region);
        if (o->manoeuvre != seen.back()) seen.push_back(o->manoeuvre);
    }
    const std::vector<uint8_t> chain{MANOEUVRE_NAVDELAY, MANOEUVRE_ACCELERATE, MANOEUVRE_DECELERATE,
                                     MANOEUVRE_ENTER_ORBIT, MANOEUVRE_ORBIT};
    EXPECT_EQ(seen, chain);
    // In orbit it keeps circling its orbit point.
    for (int i = 0; i < 20; ++i) region_update_objects(DT, &w.region);
    // Twenty more steps check that ORBIT is a stable state and does not fall back to an approach.
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_ORBIT);
}

}  // namespace
