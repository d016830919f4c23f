// One region step: the projectile list, the per-object bookkeeping, tractor
// holds, ground contact, hyperspace transit, the order of the step's parts
// and the list walk.
#include "world/region_step.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/profiler.h"
#include "player/component.h"
#include "player/setup_file.h"
#include "shell/handover.h"
#include "tests/world/step_world.h"
#include "world/anomalies.h"
#include "world/manoeuvre.h"

namespace {

// Length of each step in these tests. Timers run down by it, so a timer of 250 needs three steps
// and a timer of exactly 100 ends on zero.
constexpr int32_t DT = 100;

// Fixture with a small world and one object type that its objects share. A test that changes a
// field of still, such as clearance, turret_count or type_class, changes it for each object
// already using that type.
class RegionStep : public ::testing::Test {
   protected:
    void SetUp() override { still.type_class = 1; }  // not moved by the integrator
    // TearDown runs before the members are destroyed, so the global stops pointing at the PLAYER
    // before the unique_ptr frees it.
    void TearDown() override { gamer = nullptr; }
    // Adds an object that leaves the random generator alone. Tests that compare generator states
    // depend on this: one extra draw by a bystander would shift each later result.
    DynObject* add_still(const char* name = nullptr) {
        DynObject* d = w.add(&still, name);
        d->manoeuvre = MANOEUVRE_DRIFT;
        d->retarget_timer = 1000000;  // no retarget draws
        return d;
    }
    StepWorld w;
    // The braces zero all fields. Tests count on this, for example for a clearance of 0, which
    // leaves ground contact to use the object's radius.
    ObjectType still{};
    std::unique_ptr<PLAYER> player;
};

// Two shots run out in the same step and one stays. The object given to add_projectile supplies
// the name in the log line, and a shot without one is logged as LASER.
TEST_F(RegionStep, AProjectileThatRunsOutIsPurgedAndLogged) {
    w.log_open();
    DynObject* raider = add_still("RAIDER");
    Projectile* shot = w.add_projectile(raider);
    // 100 - 100 is exactly 0, which already counts as run out. The second shot, with 50, passes
    // below zero and must end the same way.
    shot->lifetime = 100;
    Projectile* own = w.add_projectile(nullptr);
    own->lifetime = 50;
    Projectile* unlimited = w.add_projectile(raider);
    region_update_objects(DT, &w.region);
    EXPECT_EQ(w.region.projectiles, unlimited);
    EXPECT_EQ(unlimited->next, nullptr);
    EXPECT_GT(unlimited->position.x, 0);  // a shot without a time limit flies on
    EXPECT_EQ(w.log_text(), "LASER missed target\nRAIDER missed target\n");
}

// Both timers go from 100 to exactly 0 in one step, the boundary where the two kinds differ. The
// projectile still names its launcher afterwards, while the pod's pointer is cleared.
TEST_F(RegionStep, AnImmunityEndingOnZeroKeepsItsObjectOnlyForProjectiles) {
    DynObject* launcher = add_still();
    Projectile* shot = w.add_projectile(launcher);
    shot->lifetime = 1000;
    shot->immune_to = launcher;
    shot->immunity_timer = 100;
    DynObject* pod = add_still();
    pod->immune_to = launcher;
    pod->immunity_timer = 100;
    region_update_objects(DT, &w.region);
    EXPECT_EQ(shot->immunity_timer, 0);
    EXPECT_EQ(shot->immune_to, launcher);
    EXPECT_EQ(pod->immunity_timer, 0);
    EXPECT_EQ(pod->immune_to, nullptr);
}

// The limit is 0x30000000 on either side of the origin and is itself still inside. The rock is one
// unit over and gets destruction 0, the start of the wreck count, not DESTRUCTION_GONE.
TEST_F(RegionStep, LeavingTheWorldCubeDestroysAllButCraftRecords) {
    DynObject* rock = add_still();
    rock->position = {0x30000001, 0, 0};
    DynObject* inside = add_still();
    inside->position = {0x30000000, 0, -0x30000000};
    CraftRecord* ic = w.add_craft(CRAFT_IC1);
    // The craft shares its type with the rock and is just as far out, though on another axis, so
    // its survival comes from being a craft record and not from its type.
    ic->type = &still;
    ic->manoeuvre = MANOEUVRE_DRIFT;
    ic->position = {0, 0x30000001, 0};
    region_update_objects(DT, &w.region);
    EXPECT_EQ(rock->destruction, 0);
    EXPECT_EQ(inside->destruction, DESTRUCTION_INTACT);
    EXPECT_EQ(ic->destruction, DESTRUCTION_INTACT);
}

// A larger rate loses a tenth in a step of 100, with integer division: 1000 drops by 100 to 900
// and 16 drops by 1 to 15. At 15 or less, in either direction, the rate goes straight to 0 instead
// of creeping down.
TEST_F(RegionStep, TumbleRatesWithinFifteenStop) {
    struct Case {
        int32_t rate, after;
    } cases[] = {{15, 0}, {16, 15}, {-15, 0}, {-16, -15}, {1000, 900}};
    for (const Case& c : cases) {
        DynObject* o = add_still();
        // The axis lies along z, so a turn mixes x and y and shows up in m[1][0], which is 0 for
        // an object that has not turned.
        o->tumble_axis = {0, 0, 0x40000000};
        o->tumble_rate = c.rate;
        region_update_objects(DT, &w.region);
        EXPECT_EQ(o->tumble_rate, c.after) << c.rate;
        // It turned about the axis by the rate before the decay.
        if (c.rate >= 1000) {
            EXPECT_NE(o->orientation.m[1][0], 0) << c.rate;
        }
    }
}

// The timer goes 250, 150, 50 and then past zero, so the object appears in the third step. The
// stored timer must end at 0, not at -50.
TEST_F(RegionStep, AnArrivingObjectWaitsThenAppearsWithItsTriggers) {
    DynObject* o = add_still();
    o->destruction = 0;
    o->arrival_timer = 250;
    o->immunity_timer = 10000;
    for (int step = 1; step <= 3; ++step) {
        // Set again before each step, so that a step which leaves the count alone can be told from
        // the arrival, which resets it to -1.
        contact_count = 5;
        region_update_objects(DT, &w.region);
        if (step < 3) {
            EXPECT_EQ(o->destruction, 0) << step;
            EXPECT_EQ(contact_count, 5) << step;
            EXPECT_TRUE(script_hooks_recorded.empty()) << step;
        }
    }
    EXPECT_EQ(o->arrival_timer, 0);
    EXPECT_EQ(o->destruction, DESTRUCTION_INTACT);
    EXPECT_EQ(contact_count, -1);
    // A fatal check, because the lines below index both entries. The order matters too: the start
    // hook runs before the sighted hook.
    ASSERT_EQ(script_hooks_recorded.size(), 2u);
    EXPECT_EQ(script_hooks_recorded[0].hook, "start");
    EXPECT_EQ(script_hooks_recorded[1].hook, "sighted");
    EXPECT_EQ(script_hooks_recorded[0].object, o);
    // The timers before the arrival ran every step.
    EXPECT_EQ(o->immunity_timer, 10000 - 3 * DT);

    DynObject* waiting = add_still();
    // This value is a marker and not a time. Five steps add up to 500 units, yet it must stay as
    // it is, or an object waiting for its trigger would arrive by itself.
    waiting->arrival_timer = ARRIVAL_WAIT_TRIGGER;
    for (int i = 0; i < 5; ++i) region_update_objects(DT, &w.region);
    EXPECT_EQ(waiting->arrival_timer, ARRIVAL_WAIT_TRIGGER);
}

// The holder states its wish in tractor_target, and the step answers by setting tractor_holder on
// the held object. Clearing the wish makes the next step drop the link and log the loss under the
// held object's name.
TEST_F(RegionStep, ATractorLockClosesPullsAndIsLost) {
    w.log_open();
    DynObject* holder = add_still("TUG");
    DynObject* held = add_still("POD");
    held->position = {20000, 0, 0};
    holder->tractor_target = held;
    region_update_objects(DT, &w.region);
    EXPECT_EQ(held->tractor_holder, holder);
    EXPECT_EQ(w.log_text(), "TUG tractor lock on \n");
    // Held: pulled half-way to the tow point (the holder's position, both
    // radii being 0) by its holder's step.
    region_update_objects(DT, &w.region);
    // Half of 20000, so the step that made the lock did not pull yet. With a pull in that step
    // too, the pod would already be at 5000 here.
    EXPECT_EQ(held->position.x, 10000);
    region_update_objects(DT, &w.region);
    EXPECT_EQ(held->position.x, 5000);
    holder->tractor_target = nullptr;
    region_update_objects(DT, &w.region);
    EXPECT_EQ(held->tractor_holder, nullptr);
    EXPECT_EQ(w.log_text(), "TUG tractor lock on \nPOD lost tractor lock\n");
    // The step that ends the hold no longer pulls: the pod stays at 5000 instead of moving on to
    // 2500.
    EXPECT_EQ(held->position.x, 5000);
}

// The offer needs several things at once: the holder is the commanded craft, it is marked as a
// capital ship, and the object it locks is a carried craft. One step that makes the lock posts one
// message.
TEST_F(RegionStep, RecoveryIsOfferedWhenTheCommandedCapitalShipLocksACarriedCraft) {
    CraftRecord* ship = w.add_craft(CRAFT_CAPITAL_SHIP);
    ship->type = &still;
    ship->is_capital_ship = 1;
    commanded_craft = ship;
    CraftRecord* ic = w.add_craft(CRAFT_IC1);
    ic->type = &still;
    ic->position = {1000, 0, 0};
    ship->tractor_target = ic;
    region_update_objects(DT, &w.region);
    // Fatal on a wrong count, since the reference below would otherwise point into an empty
    // vector.
    ASSERT_EQ(crew_messages_posted.size(), 1u);
    const PostedCrewMessage& m = crew_messages_posted[0];
    EXPECT_EQ(m.text, "ATTEMPT RECOVERY (Y/N)?");
    EXPECT_EQ(m.voice_a, "BAT21.WAV");
    EXPECT_EQ(m.voice_b, "BAT22.WAV");
    EXPECT_EQ(m.speaker, 0);
    EXPECT_EQ(m.duration, 0);
    EXPECT_EQ(m.colour, 15);
    EXPECT_EQ(m.kind, 8);
}

// Held objects can be reached twice, from the list and from their holder. The pair is the hard
// case: each is held, so a walk that left held objects to their holders would never start on
// either of them.
TEST_F(RegionStep, HeldObjectsAreSteppedOnceWhateverHoldsThem) {
    // A chain (c held by b, b held by a; the list runs c, b, a) and a pair
    // holding each other.
    DynObject* c = add_still();
    DynObject* b = add_still();
    DynObject* a = add_still();
    a->tractor_target = b;
    b->tractor_holder = a;
    b->tractor_target = c;
    c->tractor_holder = b;
    DynObject* p = add_still();
    DynObject* q = add_still();
    p->tractor_target = q;
    q->tractor_holder = p;
    q->tractor_target = p;
    p->tractor_holder = q;
    // The timer serves as a step counter. One step leaves 9900, a second would leave 9800, and an
    // object passed over would still have 10000.
    for (DynObject* o : {a, b, c, p, q}) o->immunity_timer = 10000;
    region_update_objects(DT, &w.region);
    for (DynObject* o : {a, b, c, p, q}) EXPECT_EQ(o->immunity_timer, 10000 - DT);
}

// Ground contact is tested with the region marked as a surface. An object below the floor is
// lifted onto it and flagged as on the ground, whether or not it takes damage.
TEST_F(RegionStep, GroundContactLiftsAndDamagesBelowTheFloor) {
    w.region.surface = 1;
    flat_ground(23);
    const int32_t floor = ground_height_of(23) + 10;  // the ground, then the radius
    ASSERT_EQ(floor, 3135);
    struct Case {
        int32_t z;
        int16_t shields_after;
    } cases[] = {{floor - 3010, 1000 - 63},
                 {floor - 980, 1000},
                 {floor - 1012, 1000 - 1},
                 {floor + 990, 1000}};
    for (const Case& c : cases) {
        DynObject* o = add_still();
        o->radius = 10;
        o->shields = o->shield_max = 1000;
        o->position = {0, 0, c.z};
        region_update_objects(DT, &w.region);
        EXPECT_EQ(o->shields, c.shields_after) << c.z;
        EXPECT_EQ(o->position.z, c.z < floor ? floor : c.z) << c.z;
        EXPECT_EQ(o->on_ground, c.z < floor ? 1 : 0) << c.z;
    }
    // The clearance word, in 1/32 units, wins over the radius.
    still.clearance = 64 * 32;
    DynObject* o = add_still();
    o->radius = 10;
    region_update_objects(DT, &w.region);
    EXPECT_EQ(o->position.z, ground_height_of(23) + 64);
}

// The position in transit is computed from elapsed and duration each time, not added up from step
// to step, so the test can jump to any moment in any order.
TEST_F(RegionStep, TransitEasesFromTheStartToTheEndNode) {
    WorldObject entry{}, exit{};
    entry.position = {-0x20000000, 0, 0};
    exit.position = {0x20000000, 1000, 0};
    Anomaly a{};
    a.entry_node = &entry;
    a.exit_node = &exit;
    a.state = 2;
    DynObject* o = add_still();
    o->anomaly = &a;
    // Runs one step at a chosen moment of the transit and returns the new position. The step uses
    // elapsed as given: with 0 the object is exactly at the entry node, although 100 units pass in
    // the step.
    auto at = [&](int32_t t, int32_t total) {
        a.elapsed = t;
        a.duration = total;
        region_update_objects(DT, &w.region);
        return o->position;
    };
    EXPECT_EQ(at(0, 1000).x, entry.position.x);
    EXPECT_EQ(at(1000, 1000).x, exit.position.x);
    EXPECT_EQ(o->position.y, 1000);
    // The ease is symmetric: f(250) + f(750) is the whole way (dx = 2^30).
    const int64_t x250 = at(250, 1000).x, x750 = at(750, 1000).x;
    EXPECT_EQ(x250 + x750 - 2 * int64_t(entry.position.x), 0x40000000);
    // The middle of the way is at x = 0, so a quarter of the time in, the object must still be on
    // the entry side.
    EXPECT_LT(x250, 0);
    // A transit of no time is at its end at once.
    EXPECT_EQ(at(0, 0).x, exit.position.x);
    // The motion block keeps the position from before the move.
    at(0, 1000);
    at(500, 1000);
    // The call before left the object at the entry node. The second call moves it to the middle,
    // and step_start must still hold the place it came from.
    EXPECT_EQ(o->step_start.x, entry.position.x);
}

// A charge counts down to 0 by a percentage taken from the condition of a component or system. In
// a step of 100 the loss equals that percentage, so a component at 50 takes 1000 to 950.
TEST_F(RegionStep, RechargeRatesByKindOfObject) {
    // The conditions of the player's craft come from this PLAYER through the global gamer, so it
    // has to be in place before the first step.
    player = std::make_unique<PLAYER>();
    gamer = player.get();
    gamer->components[24].integrity = 50;
    gamer->interceptors[0].components[11].integrity = 40;
    gamer->atvs[0].components[8].integrity = 30;
    struct Case {
        const char* what;
        int craft;  // -1 none
        uint8_t disabled;
        int32_t after;
    } cases[] = {
        {"capital ship, component 24 at 50", CRAFT_CAPITAL_SHIP, 0, 950},
        {"interceptor, its component 11 at 40", CRAFT_IC1, 0, 960},
        {"shuttle, always 100", CRAFT_SC1, 0, 900},
        {"ATV, its component 8 at 30", CRAFT_ATV1, 0, 970},
        {"other object, weapons 70", -1, 0, 930},
        {"other object, disabled", -1, 1, 1000},
    };
    for (const Case& c : cases) {
        DynObject* o = c.craft >= 0 ? static_cast<DynObject*>(w.add_craft(c.craft)) : add_still();
        o->type = &still;
        o->manoeuvre = MANOEUVRE_DRIFT;
        o->retarget_timer = 1000000;
        // Set on each object, including the player's craft, to show that they ignore it: an
        // interceptor that used the 70 would end at 930 and not at 960.
        o->system_condition[1] = 70;
        o->disabled = c.disabled;
        o->gun_charge = 1000;
        region_update_objects(DT, &w.region);
        EXPECT_EQ(o->gun_charge, c.after) << c.what;
    }
}

// The level climbs by one per step while no charge is running down. On reaching 63 the object
// disappears as a target for others, which is why the watcher is there.
TEST_F(RegionStep, TheCloakRisesUnlessSomethingRecharges) {
    DynObject* watcher = add_still();
    DynObject* o = add_still();
    watcher->target = o;
    o->cloak_on = 1;
    o->cloak_level = 62;
    o->gun_charge = 500;  // recharging: the level holds
    region_update_objects(DT, &w.region);
    EXPECT_EQ(o->cloak_level, 62);
    EXPECT_EQ(watcher->target, o);
    o->gun_charge = 0;
    region_update_objects(DT, &w.region);
    EXPECT_EQ(o->cloak_level, 63);
    EXPECT_EQ(watcher->target, nullptr);  // dropped as a target
    region_update_objects(DT, &w.region);
    EXPECT_EQ(o->cloak_level, 64);

    // With its tractor beam engaged it steps back from 63 and from 64.
    DynObject* tug = add_still();
    DynObject* far = add_still();
    // Far enough away to stay at a distance during the steps below, so the beam remains engaged on
    // something that is still out there.
    far->position = {10000000, 0, 0};
    tug->tractor_target = far;
    tug->cloak_on = 1;
    tug->cloak_level = 62;
    region_update_objects(DT, &w.region);
    EXPECT_EQ(tug->cloak_level, 62);
    tug->cloak_level = 64;
    region_update_objects(DT, &w.region);
    EXPECT_EQ(tug->cloak_level, 63);

    // Switched off, the level falls to 1 and stays there.
    o->cloak_on = 0;
    o->cloak_level = -3;
    for (int i = 0; i < 4; ++i) region_update_objects(DT, &w.region);
    // The resting level is 1 and not 0. The repair test further down expects the same 1 when an
    // object gets its cloak back.
    EXPECT_EQ(o->cloak_level, 1);
}

// The missile decides anew in each step whether it homes. A lost lock leaves its target in place,
// so the next step draws again and may return it to homing.
TEST_F(RegionStep, AJammedMissileLosesItsLockOnFourteenDrawsInAHundred) {
    ObjectType missile{};
    missile.flags = 0x4000;
    CraftRecord* ic = w.add_craft(CRAFT_IC1);
    ic->type = &still;
    ic->manoeuvre = MANOEUVRE_DRIFT;
    ic->jammer = 1;
    DynObject* m = w.add(&missile);
    m->target = ic;
    game_srand(77);
    int lost = 0;
    for (int i = 0; i < 200; ++i) {
        const uint32_t before = game_rand_state();
        // Remainders 86 to 99 lose the lock, which is fourteen of the hundred. The draw is made
        // here first to learn the outcome, then the generator is wound back so that the step makes
        // the same draw.
        const bool expect_lost = game_rand() % 100 > 85;
        const uint32_t after_one_draw = game_rand_state();
        game_srand(before);
        // Renewed in each round so that the craft does not retarget during the 200 steps. A draw
        // of its own would break the comparison of generator states.
        ic->retarget_timer = 1000000;
        region_update_objects(DT, &w.region);
        // The one draw of the step is the missile's.
        ASSERT_EQ(game_rand_state(), after_one_draw) << i;
        EXPECT_EQ(m->manoeuvre, expect_lost ? MANOEUVRE_PROJECTILE : MANOEUVRE_COLLIDE) << i;
        lost += expect_lost;
    }
    // Makes sure the chosen seed did reach the losing branch, as otherwise the loop would have
    // tested homing alone.
    EXPECT_GT(lost, 0);
    // Without the jammer nothing is drawn and the missile homes.
    ic->jammer = 0;
    const uint32_t before = game_rand_state();
    region_update_objects(DT, &w.region);
    EXPECT_EQ(game_rand_state(), before);
    EXPECT_EQ(m->manoeuvre, MANOEUVRE_COLLIDE);
    // With no target it flies on as a projectile.
    m->target = nullptr;
    region_update_objects(DT, &w.region);
    EXPECT_EQ(m->manoeuvre, MANOEUVRE_PROJECTILE);
}

// The self-repair of an intact object that is not a craft record, replayed
// draw by draw: which draws happen and in which order.
TEST_F(RegionStep, SelfRepairDrawsInTheWrittenOrder) {
    still.type_class = 24;  // all four systems counted
    struct Case {
        // The cases differ in which draws they allow: shields partly down, shields at zero,
        // shields full, no shields fitted, then conditions of 100 and 0, where the one-in-twenty
        // repair draw must not happen.
        int16_t shields, shield_max;
        int16_t condition;
    } cases[] = {{5, 10, 50}, {0, 10, 50}, {10, 10, 50}, {0, 0, 50}, {5, 10, 100}, {5, 10, 0}};
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            DynObject* o = add_still();
            o->shields = c.shields;
            o->shield_max = c.shield_max;
            o->condition = c.condition;
            o->system_condition[0] = o->system_condition[1] = 50;
            o->system_condition[2] = o->system_condition[3] = 50;
            // The reference, drawing as the rules say.
            game_srand(seed);
            int16_t shields = c.shields;
            uint8_t systems[4] = {50, 50, 50, 50};
            // The order of the conditions is part of the rule. The generator is called last, so an
            // object with full or zero shields uses up no draw, and the draws after it keep their
            // place.
            if (shields != 0 && shields < c.shield_max && (game_rand() & 3) == 0) ++shields;
            if (c.condition >= 1 && c.condition <= 99 && game_rand() % 20 == 0) {
                // Shields at zero come back to 1 in one of ten repairs. The other repairs, and all
                // those of an object without shields, raise one of the four systems and use one
                // more draw to choose it.
                if (c.shield_max != 0 && shields == 0 && game_rand() % 10 == 0)
                    shields = 1;
                else
                    ++systems[game_rand() % 4];
            }
            // Comparing the final state also catches a draw too many or too few when the repaired
            // values happen to agree.
            const uint32_t expected_state = game_rand_state();
            game_srand(seed);
            region_update_objects(DT, &w.region);
            EXPECT_EQ(game_rand_state(), expected_state) << seed;
            EXPECT_EQ(o->shields, shields) << seed;
            for (int k = 0; k < 4; ++k) EXPECT_EQ(o->system_condition[k], systems[k]) << seed;
            // Gone before the next seed, so that a single object draws in each measured step. What
            // the purging step draws does not matter, because the generator is seeded again
            // afterwards.
            o->destruction = DESTRUCTION_GONE;  // purged by the next step
            o->lifetime = -1;
            region_update_objects(DT, &w.region);
        }
    }
}

// One repair point lifts the fourth system from 44 to 45 and with it the overall condition. At 45
// the object works again, and being able to cloak, it gets its cloak level back.
TEST_F(RegionStep, RepairBringsBackADisabledObjectAndItsCloak) {
    still.type_class = 27;  // drive and fourth
    DynObject* o = add_still();
    o->system_condition[0] = 45;
    o->system_condition[3] = 44;
    o->condition = 44;
    o->disabled = 1;
    o->cloak_capable = 1;
    // Find a seed whose first draw (no shields, so no shield draw) is 0 mod
    // 20 and whose second picks the fourth system.
    uint32_t seed = 1;
    // Both conditions hold for about one seed in eighty, so the search is short. With shield_max
    // at 0 there is no draw for reviving shields, and the second draw is the one that picks the
    // system.
    for (;; ++seed) {
        game_srand(seed);
        if (game_rand() % 20 == 0 && game_rand() % 4 == 3) break;
    }
    game_srand(seed);
    region_update_objects(DT, &w.region);
    EXPECT_EQ(o->system_condition[3], 45);
    EXPECT_EQ(o->condition, 45);
    EXPECT_EQ(o->disabled, 0);
    EXPECT_EQ(o->cloak_level, 1);
}

// The collision pass sits in the middle of the step, so its observer can check what has happened
// before it and what has not. The checks after the call cover the purge and the copying of speeds.
TEST_F(RegionStep, TheStepRunsItsPartsInOrder) {
    DynObject* o = add_still();
    o->immunity_timer = 1000;
    o->step_speed = 777;
    DynObject* dead = add_still();
    dead->lifetime = 50;
    Projectile* shot = w.add_projectile(nullptr);
    shot->lifetime = 1000;
    // Set to something else beforehand, so the test can see both that the stage is switched for
    // the collision pass and that the old value is put back.
    render_stage = RENDER_STAGE_OTHER;
    int calls = 0;
    // The lambda holds references to locals of this test, so it must not be called once the test
    // has returned.
    collide_region_observer = [&](Region* r, WorldObject* objects, WorldObject* projectiles) {
        ++calls;
        EXPECT_EQ(r, &w.region);
        EXPECT_EQ(objects, w.region.objects);
        EXPECT_EQ(projectiles, shot);
        EXPECT_EQ(render_stage, RENDER_STAGE_DYNAMIC);
        EXPECT_NE(shot->position.x, 0);     // the projectiles have moved
        EXPECT_EQ(o->immunity_timer, 900);  // the objects have been stepped
        EXPECT_LT(dead->lifetime, 0);       // and are not purged yet
        EXPECT_EQ(w.region.objects->next, dead);
        EXPECT_NE(o->speed, 777);  // nor their speeds copied
    };
    region_update_objects(DT, &w.region);
    // Without this check, a step that skipped the collision pass would also skip all the checks
    // inside the observer and still succeed.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w.region.objects, o);
    EXPECT_EQ(o->next, nullptr);  // purged
    EXPECT_EQ(o->speed, 777);
    EXPECT_EQ(o->step_start.x, o->moved.x);
    EXPECT_EQ(render_stage, RENDER_STAGE_OTHER);
}

TEST_F(RegionStep, TheWalkSurvivesObjectsLeavingAndJoiningTheList) {
    DynObject* first = add_still();
    // Having a script makes the step ask for the object's next move, which calls the observer. The
    // other three have none, so two steps record two moves.
    first->script = new uint8_t[1]{0};
    DynObject* behind = add_still();
    DynObject* last = add_still();
    // Allocated but not yet on the list. The observer links it in right behind the first object
    // while that object is being stepped, and it must still get its own step in the same pass.
    DynObject* joiner = dynamic_alloc();
    StepWorld::init(joiner, &still, nullptr);
    joiner->manoeuvre = MANOEUVRE_DRIFT;
    joiner->retarget_timer = 1000000;
    bool leave = false;
    script_next_move_observer = [&](WorldObject* object) {
        // Stands in for a launch behind the object, or for a transfer that
        // takes it off the list during its own step.
        if (leave)
            region_remove_object(&w.region, object, 0);
        else
            region_add_object(&w.region, joiner, object);
    };
    for (DynObject* d : {first, behind, last, joiner}) d->immunity_timer = 10000;
    region_update_objects(DT, &w.region);
    for (DynObject* d : {first, joiner, behind, last}) EXPECT_EQ(d->immunity_timer, 10000 - DT);
    EXPECT_EQ(first->next, joiner);

    leave = true;
    // The first object takes itself off the list in this step. A removed object has its next
    // pointer cleared, so the walk cannot rely on that pointer afterwards and must still reach the
    // other three.
    region_update_objects(DT, &w.region);
    EXPECT_EQ(script_moves_recorded.size(), 2u);
    EXPECT_EQ(first->immunity_timer, 10000 - 2 * DT);
    for (DynObject* d : {joiner, behind, last}) EXPECT_EQ(d->immunity_timer, 10000 - 2 * DT);
    EXPECT_EQ(w.region.objects, joiner);
    // It is off the region's list by now, so the region no longer reaches it and the test has to
    // delete it.
    dynamic_delete(first);
}

// In mode 21 losing the commanded craft sets the exit code to 2, while in mode 0 the same event
// leaves it at 0. The option is global, so it is put back at the end.
TEST_F(RegionStep, AVanishedCommandedCraftEndsTheFlightInGameModeTwentyOne) {
    CraftRecord* ship = w.add_craft(CRAFT_CAPITAL_SHIP);
    commanded_craft = ship;
    for (int16_t mode : {0, 21}) {
        setup_options[SETUP_GAME_MODE] = mode;
        flight_exit = 0;
        dynamic_vanish(ship);
        EXPECT_EQ(flight_exit, mode == 21 ? 2 : 0) << mode;
    }
    setup_options[SETUP_GAME_MODE] = 0;
}

// Vanishing only marks the object: it is still on the list after the call, and the next step's
// purge takes it off. The region's scratch value is cleared and the manoeuvre falls back to
// drifting.
TEST_F(RegionStep, VanishingMarksTheObjectForThePurge) {
    w.log_open();
    DynObject* o = add_still("GHOST");
    o->manoeuvre = MANOEUVRE_HALT;
    w.region.scratch = 5;
    dynamic_vanish(o);
    EXPECT_EQ(w.region.scratch, 0);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_DRIFT);
    EXPECT_EQ(o->destruction, DESTRUCTION_GONE);
    EXPECT_EQ(o->lifetime, -1);
    EXPECT_EQ(w.log_text(), "GHOST vanished\n");
    region_update_objects(DT, &w.region);
    EXPECT_EQ(w.region.objects, nullptr);
}

// Bit 2 allows retargeting, and either bit lets the pursuit run. With no bits set the craft does
// neither, although its manoeuvre is a pursuit.
TEST_F(RegionStep, TheCommandedCraftIsFlownByItsControlBits) {
    CraftRecord* ship = w.add_craft(CRAFT_CAPITAL_SHIP);
    commanded_craft = ship;
    ship->type = &still;
    ship->manoeuvre = MANOEUVRE_PURE_PURSUE;
    int retargets = 0;
    ai_retarget_observer = [&](DynObject*, Region*) { ++retargets; };
    struct Case {
        uint8_t bits;
        int retargets, pursuits;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 1}, {3, 1, 1}};
    for (const Case& c : cases) {
        ship->control_bits = c.bits;
        // An expired timer makes retargeting due in each case, so a count of 0 comes from the
        // control bits and not from the timer.
        ship->retarget_timer = 0;
        retargets = pursuit_steps_run = 0;
        region_update_objects(DT, &w.region);
        EXPECT_EQ(retargets, c.retargets) << int(c.bits);
        EXPECT_EQ(pursuit_steps_run, c.pursuits) << int(c.bits);
    }
    // In planetfall only the speed step runs; the range is to the end point.
    ship->control_bits = 3;
    ship->planetfall = 1;
    ship->end_point = {0, 3000, 4000};
    retargets = pursuit_steps_run = 0;
    region_update_objects(DT, &w.region);
    EXPECT_EQ(retargets + pursuit_steps_run, 0);
    // A 3-4-5 triangle: from the origin to (0, 3000, 4000) is exactly 5000, so no rounding is
    // involved.
    EXPECT_EQ(ship->range, 5000);
    ship->planetfall = 0;
}

// Each case after the first turns off one switch, and any one of them is enough to silence the
// commanded craft. The other object has the same type and fires each time, which shows that turret
// fire itself was not stopped.
TEST_F(RegionStep, TurretsFireForTheCommandedCraftOnlyWithItsSwitches) {
    still.turret_count = 1;
    CraftRecord* ship = w.add_craft(CRAFT_CAPITAL_SHIP);
    ship->type = &still;
    ship->manoeuvre = MANOEUVRE_DRIFT;
    DynObject* other = add_still();
    int ship_fired = 0, other_fired = 0;
    turrets_fire_observer = [&](DynObject* d) {
        if (d == ship)
            ++ship_fired;
        else if (d == other)
            ++other_fired;
    };
    struct Case {
        const char* what;
        uint8_t pta, setting, camera, armed;
        bool fires;
    } cases[] = {
        {"all set", 1, 5, 0, 1, true},
        {"P.T.A. off", 0, 5, 0, 1, false},
        {"turret setting 0", 1, 0, 0, 1, false},
        {"external camera", 1, 5, 1, 1, false},
        {"weapons not armed", 1, 5, 0, 0, false},
    };
    commanded_craft = ship;
    for (const Case& c : cases) {
        ship->pta = c.pta;
        ship->pta_power = c.setting;
        ship->camera_seat = c.camera;
        ship->weapons_armed = c.armed;
        ship_fired = other_fired = 0;
        region_update_objects(DT, &w.region);
        EXPECT_EQ(ship_fired, c.fires ? 1 : 0) << c.what;
        EXPECT_EQ(other_fired, 1) << c.what;
    }
    still.turret_count = 0;
}

}  // namespace
