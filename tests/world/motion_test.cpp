// One motion step: rotation with its rate limits, the speed step with drive,
// boost and planet-surface gravity, projectile flight, the stopping angle,
// steering, and the small geometric operations.
#include "world/motion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/fixed.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "tests/support/golden_text.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/sintab.h"
#include "world/approach.h"
#include "world/dynobject.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/region_step.h"

namespace {

// The tests drive the motion code one step at a time on objects set up by hand and compare the
// resulting rates, speeds and positions with worked numbers. A step reads an object's type,
// region, drive and demands, and it moves the global step_position, not the object's own position.
// The fixture lends all objects one type and two regions, and a test may change these before it
// steps. The globals and the craft table entries in use are put back after each test. The last
// part runs many steps in a row, committing each one by hand, and compares the flight with a
// stored text.
class Motion : public ::testing::Test {
   protected:
    void SetUp() override {
        // Rotations and headings read this table, so it has to be in place before the first one.
        sintab_set(databuild::sintab_values().data());
        type.vmax = 1000;  // maximum speed 25000
        type.acc = 100;    // 800 per step at full drive
        type.rates[0] = type.rates[1] = type.rates[2] = 60;
        // This one flag is what separates the region with gravity from open space.
        surface.surface = 1;
        o = make_object();
    }
    void TearDown() override {
        dynamic_delete(o);
        commanded_craft = nullptr;
        gamer = nullptr;
        auto_sequence = 0;
        // The craft table is global and outlives the test, while its type and region pointers lead
        // into this fixture. They must be cleared before the fixture goes. An entry that was
        // borrowed twice is reset twice, which does no harm.
        for (CraftRecord* c : used_craft) {
            c->type = nullptr;
            c->region = nullptr;
            c->drive_running = c->boost = c->boost_bits = c->lift = 0;
            c->disabled = 0;
            c->system_condition[0] = 0;
            c->motion_bits = 0;
            c->speed = c->demanded_speed = c->step_speed = c->gravity_loss = 0;
        }
    }
    // The object starts with a full drive, level and at rest, and belongs to no craft. A test that
    // makes a second one has to delete it, since TearDown frees just o.
    DynObject* make_object() {
        DynObject* d = dynamic_alloc();
        d->flags = OBJ_DYNAMIC;
        d->type = &type;
        d->region = &space;
        d->destruction = DESTRUCTION_INTACT;
        d->craft_index = -1;
        d->system_condition[0] = 100;
        matrix_identity(d->orientation);
        return d;
    }
    // Hands out an entry of the global table, not a copy, and notes it for the reset in TearDown.
    // The drive is left off, so a test that wants thrust has to start it.
    CraftRecord& craft(int index) {
        CraftRecord& c = craft_table[index];
        used_craft.push_back(&c);
        c.type = &type;
        c.region = &space;
        c.disabled = 0;
        matrix_identity(c.orientation);
        return c;
    }
    // The speed of the step with demanded speed far above the current one.
    int32_t accelerated(Projectile* p) {
        p->speed = 0;
        // The demand lies far out of reach in one step. Starting from 0, the result is therefore
        // the acceleration limit itself.
        p->demanded_speed = 10000000;
        step_position = {0, 0, 0};
        motion_speed_step(p);
        return p->step_speed;
    }
    ObjectType type{};
    Region space{}, surface{};
    DynObject* o = nullptr;
    std::vector<CraftRecord*> used_craft;
};

TEST(TurnRemainder, SplitsIntoWholeSteps) {
    for (int32_t a = -205; a <= 205; ++a) {
        int32_t rest = a;
        const int32_t steps = turn_remainder_split(rest);
        // Steps and remainder must add up to the input again: nothing may get lost in the split.
        EXPECT_EQ(10 * steps + rest + 5, a + 5) << a;
        if (a + 5 >= 0) {
            EXPECT_GE(rest, -5) << a;
            EXPECT_LE(rest, 4) << a;
        } else {
            EXPECT_GE(rest, -4) << a;
            EXPECT_LE(rest, 5) << a;
        }
    }
    // The ties are not symmetric: 5 rounds up to 1 with -5 left and -5 stays at 0, but -15 goes to
    // -2 with 5 left.
    struct Case {
        int32_t remainder, steps, rest;
    } cases[] = {{4, 0, 4}, {5, 1, -5}, {-6, -1, 4}, {-15, -2, 5}, {0, 0, 0}, {-5, 0, -5}};
    for (const Case& c : cases) {
        int32_t rest = c.remainder;
        EXPECT_EQ(turn_remainder_split(rest), c.steps) << c.remainder;
        EXPECT_EQ(rest, c.rest) << c.remainder;
    }
}

TEST_F(Motion, RatesFollowTheDemandWithinTheLimit) {
    // RATES 22 on axis 0 (word 88): L = (30 / 3) x 128.
    type.rates[1] = 22;
    struct Case {
        int16_t flags;
        int32_t limit;
    } cases[] = {{0, 1280}, {0x4000, 2560}};
    // L comes from (22 + 8) / 3 x 128 = 1280, and the flag 0x4000 doubles it. A rate may change by
    // L in a step and reach 2L in all, so with a demand of ten times L it goes L, 2L and then
    // stays.
    for (const Case& c : cases) {
        type.flags = c.flags;
        for (int32_t sign : {1, -1}) {
            o->current_rate[0] = 0;
            o->demanded_rate[0] = sign * 10 * c.limit;
            int32_t last = 0;
            for (int step = 1; step <= 4; ++step) {
                motion_rotate_step(o);
                EXPECT_LE(std::abs(o->current_rate[0] - last), c.limit) << step;
                last = o->current_rate[0];
                EXPECT_EQ(o->current_rate[0], sign * std::min(step, 2) * c.limit) << step;
            }
        }
    }
}

TEST_F(Motion, EachAxisReadsItsOwnRatesWord) {
    type.rates[0] = 10;  // axis 2: L = 6 x 128
    type.rates[1] = 22;  // axis 0: L = 10 x 128
    type.rates[2] = 40;  // axis 1: L = 16 x 128
    // The demand is beyond every limit, so after one step each rate equals the L of its own axis.
    // The three words differ, which makes a mix-up of axes visible.
    for (int k = 0; k < 3; ++k) o->demanded_rate[k] = 100000;
    motion_rotate_step(o);
    EXPECT_EQ(o->current_rate[0], 1280);
    EXPECT_EQ(o->current_rate[1], 2048);
    EXPECT_EQ(o->current_rate[2], 768);
    // Motion_To_Stop brakes by R x 128 per step on the same words.
    struct Case {
        int axis, rate, stop;
    } cases[] = {
        // R 22, step 2816, half 1408: 6408 -> 3592, 776, then below 0.
        {0, 5000, 3592 + 776},
        {0, -5000, -(3592 + 776)},
        // R 40, step 5120, half 2560: 7560 -> 2440, then below 0.
        {1, 5000, 2440},
        // R 10, step 1280, half 640: 5640 -> 4360, 3080, 1800, 520.
        {2, 5000, 4360 + 3080 + 1800 + 520},
    };
    for (const Case& c : cases) {
        o->current_rate[c.axis] = c.rate;
        // The angle is the sum of the rates that are still above 0 while braking, starting half a
        // brake step high: 5000 + 1408 - 2816 = 3592, then 776, together 4368. A negative rate
        // gives the same sum with its sign turned.
        EXPECT_EQ(Motion_To_Stop(o, c.axis), c.stop) << c.axis << " " << c.rate;
        o->current_rate[c.axis] = 0;
        EXPECT_EQ(Motion_To_Stop(o, c.axis), 0) << c.axis;
    }
}

TEST_F(Motion, NegativeRatesWordsCountAsZero) {
    type.rates[0] = type.rates[1] = type.rates[2] = -40;
    for (int k = 0; k < 3; ++k) {
        o->current_rate[k] = 5000;
        // With the word counted as 0 the brake step is 0 too, and the rate would never run down.
        // The answer must be 0 all the same.
        EXPECT_EQ(Motion_To_Stop(o, k), 0) << k;
        o->current_rate[k] = 0;
        o->demanded_rate[k] = -100000;
    }
    motion_rotate_step(o);
    // L = (0 + 8) / 3 x 128 = 256: sound bounds, the demand followed by -L.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(o->current_rate[k], -256) << k;
}

TEST_F(Motion, StopAngleOfABadAxisEndsTheProgram) {
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            Motion_To_Stop(o, 3);
        },
        ::testing::ExitedWithCode(10), "^Bad direction \\(3\\) passed to Motion_To_Stop\\.\n");
    Projectile* scenery = nullptr;
    // A null object is accepted and has nothing to stop, so the answer is 0.
    EXPECT_EQ(Motion_To_Stop(scenery, 1), 0);
}

TEST_F(Motion, AccelerationFollowsTheDrive) {
    struct Case {
        uint8_t condition, disabled;
        int32_t step;
    } cases[] = {{100, 0, 800}, {50, 0, 400}, {0, 0, 0}, {100, 1, 0}};
    // The step is 800 scaled by the drive condition: 50 percent gives 400. A disabled object gets
    // nothing, however good its drive is.
    for (const Case& c : cases) {
        o->system_condition[0] = c.condition;
        o->disabled = c.disabled;
        EXPECT_EQ(accelerated(o), c.step) << int(c.condition);
    }
    // Braking is limited the same way, and two thirds of a small change.
    o->system_condition[0] = 100;
    o->disabled = 0;
    o->speed = 5000;
    o->demanded_speed = 0;
    motion_speed_step(o);
    // The result goes to step_speed and leaves speed at 5000. The next step therefore starts from
    // 5000 again: two thirds of 300 is 200, which gives 5200.
    EXPECT_EQ(o->step_speed, 4200);
    o->demanded_speed = 5300;
    motion_speed_step(o);
    EXPECT_EQ(o->step_speed, 5200);
}

TEST_F(Motion, BoostMultipliesTheCommandedCraftsAcceleration) {
    auto player = std::make_unique<PLAYER>();
    gamer = player.get();
    // Craft 1 is the first interceptor, whose drive condition is kept in the player record. Its 50
    // percent halves the 800 to 400, and boost multiplies that by 8 to 3200.
    gamer->interceptors[0].components[7].integrity = 50;
    CraftRecord& ic = craft(1);
    ic.drive_running = 1;
    struct Case {
        bool commanded;
        uint8_t boost, bits;
        int32_t step;
    } cases[] = {
        {true, 0, 0, 400},  {true, 1, 0, 3200},
        {true, 0, 2, 3200}, {true, 0, 1, 400},  // the reverse-thrust flag is not the boost
        {false, 1, 2, 400},
    };
    // Boost counts through either the boost field or the bit of value 2, but just for the craft
    // under command. The last case has both set and still gets 400.
    for (const Case& c : cases) {
        commanded_craft = c.commanded ? &ic : nullptr;
        ic.boost = c.boost;
        ic.boost_bits = c.bits;
        EXPECT_EQ(accelerated(&ic), c.step) << int(c.boost) << " " << int(c.bits);
    }
}

TEST_F(Motion, DrivePercentOfEachCraftKind) {
    auto player = std::make_unique<PLAYER>();
    player->components[40].integrity = 91;
    player->interceptors[2].components[7].integrity = 72;
    player->shuttles[1].components[4].integrity = 63;
    player->atvs[3].components[6].integrity = -5;
    struct Case {
        int index;
        int32_t percent;
    } cases[] = {{0, 91}, {3, 72}, {6, 63}, {12, -5}, {13, 44}};
    // The index selects the record: 0 is the ship, 3 the third interceptor, 6 the second shuttle
    // and 12 the fourth of the atvs. Craft 13 uses its own condition of 44. The -5 comes back as
    // it is, so a caller may not count on a range of 0 to 100.
    for (const Case& c : cases) {
        CraftRecord& r = craft(c.index);
        r.system_condition[0] = 44;
        r.drive_running = 1;
        gamer = player.get();
        EXPECT_EQ(object_drive_percent(&r), c.percent) << c.index;
        r.drive_running = 0;
        EXPECT_EQ(object_drive_percent(&r), 0) << c.index;
        r.drive_running = 1;
        gamer = nullptr;
        // Without a player the first four have no components to read and answer 0. Craft 13 is
        // left out because its value does not come from the player.
        if (c.index != 13) {
            EXPECT_EQ(object_drive_percent(&r), 0) << c.index;
        }
    }
    // An automatic sequence drives the commanded craft at full power.
    CraftRecord& ship = craft(0);
    ship.drive_running = 0;
    commanded_craft = &ship;
    auto_sequence = 1;
    // The drive is off and there is no player at this point, so the 100 can come from nothing but
    // the sequence.
    EXPECT_EQ(object_drive_percent(&ship), 100);
    EXPECT_EQ(object_drive_percent(o), 100);  // o's own drive condition
    // A full drive would look the same as the sequence's 100. Lowering it shows that the sequence
    // does not reach objects other than the commanded craft.
    o->system_condition[0] = 30;
    EXPECT_EQ(object_drive_percent(o), 30);
    // A person of a deployed team carries a craft index but no craft fields.
    o->craft_index = 13;
    // The object is not a craft record, so reading craft fields through it would run past its own
    // data. The index alone must not decide how it is treated.
    o->system_condition[0] = 77;
    EXPECT_EQ(object_drive_percent(o), 77);
    EXPECT_EQ(object_drive_percent(nullptr), 0);
}

TEST_F(Motion, DisplacementIsTruncatedTowardZero) {
    struct Case {
        int32_t speed, moved;
    } cases[] = {{-636, 0}, {-640, -1}, {-1276, -1}, {-1284, -2}, {-64000, -100}};
    // A step moves the object by speed / 640. The speeds are negative because that is where
    // truncation and rounding down differ: -636 / 640 gives 0, not -1. Speed and demand are equal,
    // so the speed itself does not change.
    for (const Case& c : cases) {
        o->speed = o->demanded_speed = c.speed;
        step_position = {100, 200, 300};
        motion_speed_step(o);
        EXPECT_EQ(o->velocity.x, c.speed) << c.speed;
        EXPECT_EQ(step_position.x, 100 + c.moved) << c.speed;
        // moved holds the new position, not the distance covered.
        EXPECT_EQ(o->moved.x, step_position.x);
        EXPECT_EQ(step_position.y, 200);
    }
}

TEST_F(Motion, SurfaceGravityBuildsUpAndIsPaidOff) {
    o->region = &surface;
    // The limit is written back into demanded_speed. On the surface the speed then takes the
    // demand at once, without the limit of 800 a step that holds in space.
    o->demanded_speed = 100000;  // above the maximum of 25000
    o->speed = 0;
    step_position = {0, 0, 0};
    motion_speed_step(o);
    EXPECT_TRUE(o->motion_bits & MOTION_GROUND);
    EXPECT_EQ(o->demanded_speed, 25000);
    EXPECT_EQ(o->speed, 25000);
    EXPECT_EQ(o->step_speed, 25000);
    // Level at 25000 the loss grows by 9800 - 9800 x 24996 / 490000 = 9301.
    EXPECT_EQ(o->gravity_loss, 9301);
    EXPECT_EQ(o->velocity.z, -9301);
    motion_speed_step(o);
    // The speed is unchanged, so the same amount is added again. The loss carries over from step
    // to step and shows up as downward velocity.
    EXPECT_EQ(o->gravity_loss, 2 * 9301);
    EXPECT_EQ(o->velocity.z, -2 * 9301);

    // Lift pays off up to 9800 a step, never below 0.
    CraftRecord& atv = craft(9);
    atv.region = &surface;
    atv.drive_running = 1;
    atv.lift = 1;
    atv.motion_bits = MOTION_GROUND;
    // The first step takes 9800 off and leaves 2200. The second would go below 0 and stops there.
    atv.gravity_loss = 12000;
    atv.speed = atv.demanded_speed = 0;
    motion_speed_step(&atv);
    EXPECT_EQ(atv.gravity_loss, 2200);
    EXPECT_EQ(atv.velocity.z, -2200);
    motion_speed_step(&atv);
    EXPECT_EQ(atv.gravity_loss, 0);
    EXPECT_EQ(atv.velocity.z, 0);

    // 490000 and more along the ground cancels gravity.
    type.vmax = 40000;
    o->gravity_loss = 0;
    // 490004 sits at the edge, as forward velocities come out 4 lower in this test. 600000 lies
    // beyond it and shows that the loss does not turn negative.
    for (int32_t speed : {490004, 600000}) {
        o->speed = o->demanded_speed = speed;
        motion_speed_step(o);
        EXPECT_EQ(o->gravity_loss, 0) << speed;
        EXPECT_EQ(o->velocity.z, 0) << speed;
    }
    // Climbing: gravity comes off the upward speed first.
    struct Case {
        // At 20000 the climb covers the full 9800 and keeps 19996 - 9800 = 10196. At 5000 it
        // covers 4996, and the missing 4804 becomes the loss and the downward velocity.
        int32_t speed, z, loss;
    } climbs[] = {{20000, 19996 - 9800, 0}, {5000, -(9800 - 4996), 9800 - 4996}};
    for (const Case& c : climbs) {
        // The rotation adds to what is there, so without this reset the second case would have the
        // nose turned half round.
        matrix_identity(o->orientation);
        mat_rotate_y(o->orientation, 0x4000);  // the nose straight up
        o->gravity_loss = 0;
        o->speed = o->demanded_speed = c.speed;
        motion_speed_step(o);
        EXPECT_EQ(o->velocity.z, c.z) << c.speed;
        EXPECT_EQ(o->gravity_loss, c.loss) << c.speed;
    }
    // Back in space the ground bit goes.
    o->region = &space;
    // The bit follows the object's region and is brought up to date by the step itself.
    motion_speed_step(o);
    EXPECT_FALSE(o->motion_bits & MOTION_GROUND);
}

TEST_F(Motion, ProjectilesFlyStraightAtTheirTopSpeed) {
    Projectile* p = projectile_alloc();
    p->flags = OBJ_PROJECTILE;
    p->type = &type;
    // The ground bit is set beforehand so that its clearing can be seen.
    p->motion_bits = MOTION_GROUND;
    matrix_identity(p->orientation);
    step_position = {10, 20, 30};
    projectile_motion_step(p);
    // A projectile's top speed is vmax x 25000, a thousand times that of other objects of the same
    // type. It is reached in the first step with no acceleration.
    EXPECT_EQ(p->speed, 25000000);
    EXPECT_EQ(p->demanded_speed, 25000000);
    EXPECT_EQ(p->step_speed, 25000000);
    EXPECT_EQ(p->velocity.x, 24999996);
    EXPECT_EQ(step_position.x, 10 + 24999996 / 640);
    EXPECT_EQ(step_position.y, 20);
    EXPECT_EQ(p->moved.x, step_position.x);
    EXPECT_FALSE(p->motion_bits & MOTION_GROUND);
    projectile_delete(p);
    // A dynamic object is not a projectile: nothing happens.
    step_position = {0, 0, 0};
    // Objects of the wrong kind are turned away before anything is written, so neither the speed
    // nor the step position changes.
    projectile_motion_step(o);
    EXPECT_EQ(o->speed, 0);
    EXPECT_EQ(step_position.x, 0);
}

TEST(Headings, AngleOfSineAndCosine) {
    sintab_set(databuild::sintab_values().data());
    struct Case {
        int32_t a, b, heading, tolerance;
    } cases[] = {
        {0, 0x4000, 0, 0},
        {0x4000, 0, 360, 1},
        {0, -0x4000, 720, 0},
        {-0x4000, 0, -360, 1},
        {0x4000, 0x4000, 180, 1},
        {0x4000, -0x4000, 540, 1},
        {-0x4000, -0x4000, 900, 1},
        {300000000, 300000000, 180, 1},  // world-sized: no overflow
        {0, 0, 360, 1},                  // no direction counts as (0x4000, 0)
    };
    for (const Case& c : cases)
        EXPECT_NEAR(heading_of(c.a, c.b), c.heading, c.tolerance) << c.a << " " << c.b;
}

TEST_F(Motion, BearingAsAClockAndABand) {
    DynObject* other = make_object();
    struct Case {
        Vec3 at;
        int32_t clock, band;
    } cases[] = {
        {{1000, 0, 0}, 12, 2},    {{-1000, 0, 0}, 6, 2},     {{0, 1000, 0}, 3, 2},
        {{0, -1000, 0}, 9, 2},    {{0, 0, 1000}, 12, 0},     {{0, 0, -1000}, 12, 4},
        {{1000, 0, 2000}, 12, 1}, {{1000, 0, -2000}, 12, 3}, {{1000, 1000, 0}, 1, 2},
    };
    // Neither object stands at the origin, so a bearing taken from raw positions instead of their
    // difference would fail.
    o->position = {5000, 5000, 5000};
    for (const Case& c : cases) {
        other->position = {5000 + c.at.x, 5000 + c.at.y, 5000 + c.at.z};
        int32_t clock = -1, band = -1;
        object_relative_bearing(o, other, clock, band);
        EXPECT_EQ(clock, c.clock) << c.at.x << "," << c.at.y << "," << c.at.z;
        EXPECT_EQ(band, c.band) << c.at.x << "," << c.at.y << "," << c.at.z;
    }
    // Turned half round, ahead is behind.
    mat_rotate_z(o->orientation, 0x8000);
    other->position = {6000, 5000, 5000};
    int32_t clock = 0, band = 0;
    object_relative_bearing(o, other, clock, band);
    EXPECT_EQ(clock, 6);
    dynamic_delete(other);
}

TEST_F(Motion, SmallOperations) {
    DynObject* other = make_object();
    o->position = {0, 0, 0};
    o->radius = 300;
    other->position = {1000, 0, 0};
    other->radius = 200;
    EXPECT_EQ(object_gap(o, other), 500);
    other->radius = 900;
    // The gap is the distance less both radii. Here 1000 - 300 - 900 is negative, and overlapping
    // objects count as 0 apart.
    EXPECT_EQ(object_gap(o, other), 0);

    // Only the part along the nose decides: 10 back is behind, even with 500 to the side.
    EXPECT_EQ(point_is_behind(o, {-10, 500, 0}), 1);
    EXPECT_EQ(point_is_behind(o, {10, -500, 0}), 0);

    Matrix34 m;
    matrix_identity(m);
    mat_rotate_z(m, 0x4000);  // the nose along -y
    Vec3 p{100, 100, 100};
    point_along_axis(m, p, 4000);
    EXPECT_NEAR(p.x, 100, 4);
    EXPECT_NEAR(p.y, -3900, 4);
    point_back_along_axis(m, p, 4000);
    EXPECT_NEAR(p.y, 100, 4);
    // The offset is given along the object's own axes. A turn about z leaves the z axis where it
    // was, so 100 becomes 2100.
    point_offset_local(p, m, 0, 0, 2000);
    EXPECT_NEAR(p.z, 2100, 4);

    struct Fraction {
        int32_t a, demanded;
    } fractions[] = {{1500000, 25000}, {1000000, 16666}, {-1000000, -16666}, {1, 0}};
    for (const Fraction& f : fractions) {
        motion_set_speed_fraction(o, f.a);
        EXPECT_EQ(o->demanded_speed, f.demanded) << f.a;
        EXPECT_EQ(motion_speed_readout(o), f.demanded / 1000) << f.a;
    }
    CraftRecord& ic = craft(2);
    // A setting of 4096 stands for a rate of 90, so -100 gives about -2.2, cut to -2.
    ic.turn_setting[0] = 0x1000;   // 90
    ic.turn_setting[1] = -0x1000;  // -90
    ic.turn_setting[2] = -100;     // -2.19
    motion_set_turn_rates(&ic);
    EXPECT_EQ(ic.demanded_rate[0], 90);
    EXPECT_EQ(ic.demanded_rate[1], -90);
    EXPECT_EQ(ic.demanded_rate[2], -2);
    // With rates of 60 the limit is 22 x 128 = 2816 a step, so a demand of 90 is met in full at
    // once.
    EXPECT_EQ(ic.current_rate[0], 90);  // the rotation step ran

    other->speed = 12345;
    motion_inherit_speed(o, other);
    EXPECT_EQ(o->demanded_speed, 12345);
    WorldObject scenery{};
    // A plain world object has no speed to pass on, so the demand drops to 0 and does not keep the
    // earlier 12345.
    motion_inherit_speed(o, &scenery);
    EXPECT_EQ(o->demanded_speed, 0);
    // The step's start and result are moved along with the object, so a jump does not leave them
    // at the old place.
    motion_set_position(o, {7, 8, 9});
    EXPECT_EQ(o->moved.y, 8);
    EXPECT_EQ(o->step_start.z, 9);
    o->gravity_loss = 50;
    motion_clear_fall(o);
    EXPECT_EQ(o->gravity_loss, 0);
    motion_full_speed(o);
    EXPECT_EQ(o->break_away, 1);
    EXPECT_EQ(o->demanded_speed, 25000);
    EXPECT_EQ(motion_max_speed(o), 25000);

    // Null and non-moving objects change nothing.
    motion_set_speed_fraction(nullptr, 1);
    motion_set_turn_rates(nullptr);
    motion_inherit_speed(nullptr, o);
    motion_set_position(nullptr, {1, 2, 3});
    motion_clear_fall(nullptr);
    EXPECT_EQ(motion_speed_readout(nullptr), 0);
    EXPECT_EQ(motion_speed_readout(&scenery), 0);
    motion_set_speed_fraction(&scenery, 1000);
    dynamic_delete(other);
}

// The region step's part: the position copied in before a step, committed
// after it.
std::string flight_trace(int steps, int32_t* first_error, int32_t* last_error,
                         int32_t* first_distance, int32_t* last_distance) {
    // The four outputs are measured at the start of a step, the first pair in step 0 and the last
    // pair in the final one. With no steps they would stay unset. The type and region live in this
    // function, so the object must be deleted before it returns.
    sintab_set(databuild::sintab_values().data());
    ObjectType type{};
    type.vmax = 1000;
    type.acc = 100;
    type.rates[0] = type.rates[1] = type.rates[2] = 60;
    Region space{};
    DynObject* o = dynamic_alloc();
    o->flags = OBJ_DYNAMIC;
    o->type = &type;
    o->region = &space;
    o->system_condition[0] = 100;
    matrix_identity(o->orientation);
    steer_point = {-6000, 2500, 1500};  // behind, to the left and above
    std::string trace;
    for (int step = 0; step < steps; ++step) {
        step_position = o->position;
        o->step_start = o->position;
        const Vec3 d{steer_point.x - o->position.x, steer_point.y - o->position.y,
                     steer_point.z - o->position.z};
        Vec3 local;
        // The transposed product turns the world direction into the object's own frame, where x is
        // ahead. The two headings below then measure how far the nose is off, and the larger one
        // counts as the error.
        mat_mul_vec_transposed(local, d.x, d.y, d.z, o->orientation);
        const Vec3 v = vec_scale_to_4000(local);
        const int32_t error =
            std::max(std::abs(heading_of(v.z, v.x)), std::abs(heading_of(v.y, v.x)));
        const int32_t distance = vec_distance(o->position, steer_point);
        if (step == 0) *first_error = error, *first_distance = distance;
        *last_error = error;
        *last_distance = distance;
        motion_fly_to_steer_point(o);
        // The step leaves its results in step_position and step_speed. Without these two lines the
        // next one would start from the same place and speed, and the object would neither gain
        // speed nor get anywhere.
        o->position = step_position;
        o->speed = o->step_speed;
        char line[200];
        std::snprintf(line, sizeof line, "%3d pos %d %d %d nose %d %d %d rates %d %d %d\n", step,
                      o->position.x, o->position.y, o->position.z, o->orientation.m[0][0],
                      o->orientation.m[1][0], o->orientation.m[2][0], o->current_rate[0],
                      o->current_rate[1], o->current_rate[2]);
        trace += line;
    }
    dynamic_delete(o);
    return trace;
}

TEST(FlightRun, TurnsTowardAPointBehindAndCloses) {
    int32_t e0, e1, d0, d1;
    const std::string trace = flight_trace(80, &e0, &e1, &d0, &d1);
    // In units of 1440 to the circle, 500 is 125 degrees off the nose and 20 is 5 degrees.
    EXPECT_GT(e0, 500);  // the point starts behind
    EXPECT_LT(e1, 20);   // and ends on the nose
    EXPECT_LT(d1, d0);
    int32_t f0, f1, g0, g1;
    // The second run has to give the same text, which shows that no state is carried over from the
    // first. A difference from the stored text then means that the motion itself has changed.
    EXPECT_EQ(flight_trace(80, &f0, &f1, &g0, &g1), trace);
    expect_golden_text("world", "flight_run.txt", trace);
}

}  // namespace
