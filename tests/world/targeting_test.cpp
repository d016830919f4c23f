// The nearest eight, target choice, home defence, turrets and fire control.
#include "world/targeting.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/world/combat_fixture.h"
#include "world/alliance.h"
#include "world/manoeuvre.h"
#include "world/objtypes.h"

namespace {

using namespace combat_test;

// Combat scenarios are built from objects placed at chosen positions, one targeting or firing
// routine is run, and the chosen pointers, timers and list lengths are compared with worked
// values. raider() and military() create the two opposing roles, so hostility comes from the role
// and not from the type. The enemy tables are created after the base set-up and released before
// the base tear-down. Missiles show up as growth of the region's object list and gun or turret
// shots as growth of its projectile list, so a test can tell which weapon fired.
class Targeting : public Combat {
   protected:
    void SetUp() override {
        Combat::SetUp();
        enemies = std::make_unique<EnemyTables>(true);
    }
    void TearDown() override {
        enemies.reset();
        Combat::TearDown();
    }
    DynObject* raider(Vec3 at = {0, 0, 0}) {
        DynObject* o = make(SAMPLE_RAIDER, at);
        o->role = ROLE_RAIDER;
        return o;
    }
    DynObject* military(Vec3 at, int type = SAMPLE_ZODIAC) {
        DynObject* o = make(type, at);
        o->role = ROLE_MILITARY;
        return o;
    }
    // Fire control of o at its target, aiming from o's position.
    void aim_and_fire(DynObject* o) {
        // fire_control() takes the two points from these globals, so both must be set before every
        // call. The target must not be null, because its position is read here.
        step_position = o->position;
        aim_point = o->target->position;
        fire_control(o);
    }
    std::unique_ptr<EnemyTables> enemies;
};

TEST_F(Targeting, EqualDistancesKeepTheListOrderAndNineGiveTheNearestEight) {
    DynObject* o = raider();
    // Both ships lie exactly 1000 from the raider, one on each axis, so distance cannot decide
    // between them and only the order of the list can.
    DynObject* first = military({0, 1000, 0});
    DynObject* second = military({1000, 0, 0});
    EXPECT_EQ(find_nearest_hostile(o, space, o, 0, 0), first);
    scan_nearest_objects(o);
    EXPECT_EQ(o->nearest[0], first);
    EXPECT_EQ(o->nearest[1], second);

    // Nine more, farthest first in the list.
    std::vector<DynObject*> ring;
    for (int i = 9; i >= 1; --i) ring.push_back(military({0, 0, 100000 * i}));
    // Destruction 0 takes these two out of the running. At a distance of 1000 they would otherwise
    // hold the first two places and push out two of the ring.
    first->destruction = second->destruction = 0;
    scan_nearest_objects(o);
    // ring[8] lies at 100000 and ring[0] at 900000. Place 0 must hold ring[8] and place 7 ring[1]
    // at 800000, so the ninth ship is the one left out although it comes first in the ring.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(o->nearest[k], ring[8 - k]) << k;
}

TEST_F(Targeting, CloakedHeldAndDyingAreNeverListedAndMissilesNeverChosen) {
    // The three unusable ships stand nearer than the missile and the good ship, so a missing
    // exclusion would show at once as a wrong first entry.
    DynObject* o = raider();
    DynObject* cloaked = military({0, 1000, 0});
    cloaked->cloak_level = 64;
    DynObject* held = military({0, 2000, 0});
    held->tractor_holder = o;
    DynObject* dying = military({0, 3000, 0});
    dying->destruction = 3;
    DynObject* missile = military({0, 4000, 0}, SAMPLE_MISSILE);
    DynObject* ship = military({0, 5000, 0});
    scan_nearest_objects(o);
    // The list of nearest objects and the choice of a target have different rules: the missile at
    // 4000 takes the first place in the list, yet the search passes over it and returns the ship
    // at 5000.
    EXPECT_EQ(o->nearest[0], missile);
    EXPECT_EQ(o->nearest[1], ship);
    EXPECT_EQ(o->nearest[2], nullptr);
    EXPECT_EQ(find_nearest_hostile(o, space, o, 0, 0), ship);
    // Only the ones targeting the reference, and within the range.
    EXPECT_EQ(find_nearest_hostile(o, space, o, 0, HOSTILE_TARGETING_REFERENCE), nullptr);
    ship->target = o;
    EXPECT_EQ(find_nearest_hostile(o, space, o, 0, HOSTILE_TARGETING_REFERENCE), ship);
    // The ship is at 5000, so a limit of 4999 shuts it out. The calls above pass 0 and still find
    // it, which shows that 0 means no limit.
    EXPECT_EQ(find_nearest_hostile(o, space, o, 4999, 0), nullptr);
}

TEST_F(Targeting, ClassTwentySixEngagesEveryClass) {
    // With every entry zero no class engages another by the table. The raider therefore finds
    // nothing, and what the station finds can only come from the exception for its class.
    std::memset(class_engagement, 0, sizeof class_engagement);
    DynObject* station = make(SAMPLE_STATION);
    station->role = ROLE_RAIDER;
    DynObject* o = raider();
    DynObject* ship = military({0, 1000, 0});
    EXPECT_EQ(find_nearest_hostile(station, space, station, 0, 0), ship);
    EXPECT_EQ(find_nearest_hostile(o, space, o, 0, 0), nullptr);
}

TEST_F(Targeting, HomeDefenceNeedsTheDefenderNearTheHome) {
    // The two distances lie on either side of the limit for defending a home. At 4000000 the
    // raider takes the ship that targets its home, although another enemy is only 1000 away; at
    // 6000000 it ignores the home and takes the near one.
    for (const int32_t defender_at : {4000000, 6000000}) {
        SCOPED_TRACE(defender_at);
        DynObject* home = make(SAMPLE_CARGO, {0, 0, 0});
        DynObject* o = raider({defender_at, 0, 0});
        o->orders = ORDERS_SAD;
        o->home = home;
        DynObject* attacker = military({0, 2400000, 0});
        attacker->target = home;
        DynObject* nearer = military({defender_at, 1000, 0});
        ai_retarget(o, space);
        EXPECT_EQ(o->target, defender_at < 5000000 ? attacker : nearer);
        EXPECT_EQ(o->manoeuvre, MANOEUVRE_PURE_PURSUE);
        // The objects of this pass are retired, since the next pass puts new ones in the same
        // region and the old ones would still be candidates.
        for (DynObject* x : {home, o, attacker, nearer}) x->destruction = 0;
    }
    // A home that is gone is forgotten.
    DynObject* o = raider();
    DynObject* home = make(SAMPLE_CARGO);
    // Any value other than intact serves here, and the pointer must be dropped so that later steps
    // do not go on reading an object that is on its way out.
    home->destruction = 7;
    o->home = home;
    o->orders = ORDERS_SAD;
    ai_retarget(o, space);
    EXPECT_EQ(o->home, nullptr);
}

TEST_F(Targeting, RetargetByOrders) {
    CraftRecord* ship = craft(0, SAMPLE_CAPITAL_SHIP);
    CraftRecord* ic = craft(1, SAMPLE_INTERCEPTOR);
    ship->role = ic->role = ROLE_TRADER;
    // A craft returning to base gets the capital ship as both target and return target, and flies
    // at it with the collide manoeuvre, which is also how objects head for a gateway below.
    ic->orders = ORDERS_RTB;
    ai_retarget(ic, space);
    EXPECT_EQ(ic->target, ship);
    EXPECT_EQ(ic->return_target, ship);
    EXPECT_EQ(ic->manoeuvre, MANOEUVRE_COLLIDE);

    DynObject* alone = raider();
    alone->orders = ORDERS_SAD;
    ai_retarget(alone, space);
    // With nobody to fight it leaves the region through a gateway.
    EXPECT_EQ(alone->orders, ORDERS_LEAVE);
    EXPECT_EQ(alone->manoeuvre, MANOEUVRE_COLLIDE);

    DynObject* strike = raider();
    // The strike order turns into ORDERS_SAD within the same call, and that call goes on to pick
    // the enemy, so no second retarget is needed.
    strike->orders = ORDERS_STRIKE;
    DynObject* enemy = military({0, 1000, 0});
    ai_retarget(strike, space);
    EXPECT_EQ(strike->orders, ORDERS_SAD);
    EXPECT_EQ(strike->target, enemy);
}

TEST_F(Targeting, TurretsKeepTheirLastTargetAndFireWithinRange) {
    DynObject* o = raider();
    DynObject* x = military({0, 100000, 0});
    scan_nearest_objects(o);
    EXPECT_EQ(o->turrets[0].target, x);
    // The ship is moved far off but stays in the region. A new scan keeps it as the turret's
    // target, so the range has to be tested when the turret fires and not when it is aimed.
    x->position = {0, 3000000, 0};
    scan_nearest_objects(o);
    EXPECT_EQ(o->turrets[0].target, x);
    const int shots = count_list(space->projectiles);
    turrets_fire(o);
    EXPECT_EQ(count_list(space->projectiles), shots);  // out of reach
    x->position = {0, 100000, 0};
    turrets_fire(o);
    EXPECT_EQ(count_list(space->projectiles), shots + 1);
    // The shot loads the recharge timer from the type. No time passes before the next call, so the
    // turret is still blocked and the count stays at one shot.
    EXPECT_EQ(o->turrets[0].recharge_timer, o->type->tgcharge);
    turrets_fire(o);  // recharging
    EXPECT_EQ(count_list(space->projectiles), shots + 1);
}

TEST_F(Targeting, MissilesNeedTheirKindBitsRangeAndLock) {
    DynObject* o = raider();
    DynObject* t = military({100000, 0, 0});
    o->target = t;
    // Guns fire only at charge 0, so any other value holds them back. A launched missile sets the
    // charge to 3000, which keeps them quiet through the later loops too.
    o->gun_charge = 1;  // keep the guns quiet
    // It engages the target's class: missiles only once its condition drops.
    o->condition = 100;
    o->tubes[0] = {0, 501};
    aim_and_fire(o);
    EXPECT_EQ(o->tubes[0].lock_time, 501);
    // At condition 100 the lock of 501 was neither spent nor changed. At 79 the same lock is good
    // for a launch, so the remaining cases run at this value.
    o->condition = 79;
    ASSERT_NE(o->tubes, nullptr);
    ASSERT_EQ(o->tube_load_count, 1);
    // The cases below change the kind code of this missile type, which only has an effect if the
    // tube really carries it.
    ASSERT_EQ(o->tube_loads[0].missile_type, SAMPLE_MISSILE);
    int16_t& missile_kind = type_names[SAMPLE_MISSILE].kind_code;
    const int16_t kind = missile_kind;
    // In space the 0x1000 bit is needed and the 0x0400 bit forbids the launch, so 0x1400 fails. On
    // a surface the missile and target codes must share a bit: 0x0400 with 0x0400 fires, 0x0800
    // with 0x0400 does not.
    const struct {
        const char* what;
        int16_t missile_kind, target_kind;
        int16_t surface;
        bool fires;
    } cases[] = {
        {"space missile in space", 0x1000, 0, 0, true},
        {"no space bit", 0x0010, 0, 0, false},
        {"ground bit in space", 0x1400, 0, 0, false},
        {"ground target, ground missile", 0x0400, 0x0400, 1, true},
        {"ground target, air missile", 0x0800, 0x0400, 1, false},
        {"air target, air missile", 0x0800, 0x0800, 1, true},
        {"air target, space missile", 0x1000, 0x0800, 1, false},
    };
    const int16_t target_kind = type_names[SAMPLE_ZODIAC].kind_code;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        missile_kind = c.missile_kind;
        type_names[SAMPLE_ZODIAC].kind_code = c.target_kind;
        space->surface = c.surface;
        o->tubes[0] = {0, 501};
        o->tube_loads[0].carried = 4;
        const int objects = count_list(space->objects);
        aim_and_fire(o);
        EXPECT_EQ(count_list(space->objects) - objects, c.fires ? 1 : 0);
        if (c.fires) {
            EXPECT_EQ(o->gun_charge, 3000);
            EXPECT_EQ(o->tubes[0].reload_timer, o->type->tmreload);
            EXPECT_EQ(o->tubes[0].lock_time, 0);
            EXPECT_EQ(o->tube_loads[0].carried, 3);
            // The missile is after t: no second one while it flies.
            o->tubes[0] = {0, 501};
            aim_and_fire(o);
            EXPECT_EQ(count_list(space->objects) - objects, 1);
            // The launched missile is linked directly behind o, so o->next reaches it. While it
            // still targets t no other may follow, hence its target is cleared before the next
            // case.
            o->next->destruction = 0;
            as_dynamic(o->next)->target = nullptr;
        }
    }
    // The type names are a table shared by all objects, so the codes go back before the lock and
    // range cases.
    missile_kind = kind;
    type_names[SAMPLE_ZODIAC].kind_code = target_kind;
    space->surface = 0;

    // The lock must grow past TMACQ (500).
    const struct {
        int32_t lock, after;
        bool fires;
    } locks[] = {{0, 1, false}, {500, 500, false}, {501, 0, true}};
    for (const auto& l : locks) {
        SCOPED_TRACE(l.lock);
        o->tubes[0] = {0, l.lock};
        const int objects = count_list(space->objects);
        aim_and_fire(o);
        // A lock of 0 grows to 1, a lock of 500 stays and does not fire, and 501 fires and drops
        // to 0. The load stood at 4 after the last kind case; this launch and the two in the range
        // loop leave 1, so it never runs out.
        EXPECT_EQ(o->tubes[0].lock_time, l.after);
        EXPECT_EQ(count_list(space->objects) - objects, l.fires ? 1 : 0);
        if (l.fires) as_dynamic(o->next)->target = nullptr;
    }

    // Range strictly between MIN R (2000) and MAX R (600000), net of the radii.
    const int32_t radii = o->radius + t->radius;
    // The range is the gap between the hulls, not the distance of the centres. A gap of 2000 is
    // refused and 2001 accepted, 599999 is accepted and 600000 refused, so both limits are
    // exclusive.
    const struct {
        int32_t distance;
        bool fires;
    } ranges[] = {{radii + 2000, false},
                  {radii + 2001, true},
                  {radii + 599999, true},
                  {radii + 600000, false}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.distance);
        t->position = {r.distance, 0, 0};
        o->tubes[0] = {0, 501};
        const int objects = count_list(space->objects);
        aim_and_fire(o);
        EXPECT_EQ(count_list(space->objects) - objects, r.fires ? 1 : 0);
        if (r.fires) as_dynamic(o->next)->target = nullptr;
    }
    // Aiming away clears every lock.
    t->position = {0, 100000, 0};
    // The target now stands to the side, while o faces along x. A lock of 400 that is partly built
    // falls to 0 and has to start again.
    o->tubes[0] = {0, 400};
    aim_and_fire(o);
    EXPECT_EQ(o->tubes[0].lock_time, 0);
}

TEST_F(Targeting, PreciseGunsNeedClearRangeAndATargetLargerThanTheAimError) {
    DynObject* o = raider();
    DynObject* t = military({100000, 0, 0});
    o->target = t;
    // Without tube loads no missile can be launched, so what fires here is the guns alone.
    o->tube_load_count = 0;
    int16_t& flags = object_types[SAMPLE_RAIDER].flags;
    const int16_t saved = flags;
    const int32_t radii = o->radius + t->radius;
    // Both slightly-off cases miss by the same slope, 5000 in 100000 and 300 in 6000. The precise
    // gun refuses the first and accepts the second, so the error is measured as a distance at the
    // target. At twice the radii the gap equals the radii, which stops precise guns only.
    const struct {
        const char* what;
        bool precise;
        Vec3 at;
        bool fires;
    } cases[] = {
        {"plain guns, slightly off", false, {100000, 5000, 0}, true},
        {"precise, slightly off and far", true, {100000, 5000, 0}, false},
        {"precise, slightly off and near", true, {6000, 300, 0}, true},
        {"precise, dead ahead", true, {100000, 0, 0}, true},
        {"precise, radii reach the range", true, {radii * 2, 0, 0}, false},
        {"plain, radii reach the range", false, {radii * 2, 0, 0}, true},
        {"plain, beyond the gun range", false, {radii + 200000, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Bit 8 of the type's flags makes the guns precise. It belongs to the type and not to the
        // object, so the saved value is put back after the loop.
        flags = static_cast<int16_t>(c.precise ? (saved | 8) : (saved & ~8));
        t->position = c.at;
        o->gun_charge = 0;
        const int shots = count_list(space->projectiles);
        aim_and_fire(o);
        EXPECT_EQ(count_list(space->projectiles) - shots, c.fires ? 1 : 0);
    }
    flags = saved;
    // Guns wait for the charge.
    o->gun_charge = 10;
    t->position = {100000, 0, 0};
    const int shots = count_list(space->projectiles);
    aim_and_fire(o);
    EXPECT_EQ(count_list(space->projectiles), shots);
}

TEST_F(Targeting, PlayerCraftWaitLongerWithoutHostilesAndArmWhenTheyAppear) {
    CraftRecord* ic = craft(1, SAMPLE_INTERCEPTOR);
    ic->role = ROLE_MILITARY;
    ic->retarget_timer = 4000;
    scan_nearest_objects(ic);
    // Without hostiles the timer is tripled: 4000 becomes 12000, and 9999 becomes 29997.
    EXPECT_EQ(ic->retarget_timer, 12000);
    ASSERT_FALSE(pilot_chatter_recorded.empty());
    EXPECT_EQ(pilot_chatter_recorded.back().clip, 48);
    ic->retarget_timer = 9999;
    scan_nearest_objects(ic);
    EXPECT_EQ(ic->retarget_timer, 29997);

    raider({0, 1000, 0});
    ic->shield_setting = 0;
    scan_nearest_objects(ic);
    EXPECT_EQ(ic->weapons_armed, 1);
    EXPECT_EQ(ic->shield_setting, ic->shield_max);
    EXPECT_EQ(pilot_chatter_recorded.back().clip, 45);
    // Still there: nothing new.
    ic->weapons_armed = 0;
    // The raider was already there at the last scan, so the weapons stay off. Arming belongs to
    // the moment hostiles appear, and a later scan does not override the setting.
    scan_nearest_objects(ic);
    EXPECT_EQ(ic->weapons_armed, 0);
}

}  // namespace
