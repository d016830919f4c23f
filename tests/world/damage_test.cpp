// Damage and hits: the system mask, static hit points, the split between
// shields, systems and hull, the reactions and reports, the player's craft
// and their component records, mining drones and person objects.
#include "world/damage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/switches.h"
#include "player/carried_craft.h"
#include "player/crew_member.h"
#include "sound/sound.h"
#include "sound/voice_queue.h"
#include "tests/world/step_world.h"
#include "world/manoeuvre.h"

namespace {

// Deals damage to objects, craft, drones and persons and checks where each point of it ends up.
// The objects come from a StepWorld and the records from a bare PLAYER that gamer points to, with
// no library loaded. Part of the damage is drawn at random, so tests pick a seed, often by
// searching for one that gives the wanted draws, and reseed just before the hit. Person exists
// because CrewMember needs rest_location overridden before a member can be made; its answer plays
// no part in the checks.
struct Person : CrewMember {
    int16_t rest_location(int32_t) const override { return -1; }
};

class Damage : public ::testing::Test {
   protected:
    void SetUp() override {
        player = std::make_unique<PLAYER>();
        gamer = player.get();
        w.ship.type_class = 24;  // all four systems
    }
    void TearDown() override {
        // The player record goes away with the fixture, so the global must not keep its address.
        gamer = nullptr;
        craft_no_hull_damage = 0;
        sound_effects_on = 0;
        voice_queue_free();
        // The craft table is global while drone objects belong to this test's StepWorld, so a link
        // left here would outlive its object.
        for (WorldObject*& d : craft_table[0].drones) d = nullptr;
    }
    std::vector<std::string> voices() {
        std::vector<std::string> v;
        for (VoiceEntry* e = voice_queue; e; e = e->next) v.push_back(e->text);
        return v;
    }
    // A seed whose draw after the first `skip` draws gives k mod n.
    static uint32_t seed_for(int32_t n, int32_t k, int skip = 0) {
        // Tries seeds from 1 upwards until one fits, so k must lie in 0 to n - 1 or the search
        // never ends. The generator is left past the tested draw; callers have to seed it again
        // with the result.
        for (uint32_t s = 1;; ++s) {
            game_srand(s);
            for (int i = 0; i < skip; ++i) game_rand();
            if (game_rand() % n == k) return s;
        }
    }
    StepWorld w;
    std::unique_ptr<PLAYER> player;
};

TEST(SystemMask, ClassesCountTheirSystemsAndAverageThem) {
    // The values are chosen so that the averages do not come out even: 51 / 2 gives 25, 71 / 3
    // gives 23 and 101 / 4 gives 25, which pins the rounding down.
    const uint8_t systems[4] = {10, 20, 30, 41};  // drive, weapons, third, fourth
    const int16_t drive_fourth = (10 + 41) >> 1, weapons_drive_fourth = (20 + 10 + 41) / 3;
    const int16_t all = (10 + 20 + 30 + 41) >> 2;
    const int16_t expected[29] = {
        0,   // 0: none
        20,  // 1: weapons
        0,
        0,
        0,  // 2-4: none
        drive_fourth,
        drive_fourth,  // 5, 6
        weapons_drive_fourth,
        weapons_drive_fourth,
        weapons_drive_fourth,  // 7-9
        (20 + 41) >> 1,        // 10: weapons, fourth
        all,                   // 11
        drive_fourth,          // 12
        41,                    // 13: fourth
        weapons_drive_fourth,
        weapons_drive_fourth,  // 14, 15
        all,
        all,  // 16, 17
        weapons_drive_fourth,
        weapons_drive_fourth,  // 18, 19
        (30 + 10 + 41) / 3,    // 20: third, drive, fourth
        all,                   // 21
        weapons_drive_fourth,
        weapons_drive_fourth,  // 22, 23
        all,
        all,
        all,           // 24-26
        drive_fourth,  // 27
        0,             // 28: none
    };
    for (int c = 0; c <= 28; ++c) EXPECT_EQ(class_system_condition(c, systems), expected[c]) << c;
    // A class below the table counts as having no systems.
    EXPECT_EQ(class_system_condition(-1, systems), 0);
}

TEST_F(Damage, AStaticObjectKeepsZeroHitPointsAndDiesBelow) {
    // A hit of 10 on 10 points leaves exactly 0 and the object intact; 11 would go to -1, so the
    // points stop at 0 and the object is destroyed.
    for (int amount : {10, 11}) {
        WorldObject rock{};
        rock.destruction = DESTRUCTION_INTACT;
        rock.hit_points = 10;
        object_hit(&rock, amount, nullptr);
        EXPECT_EQ(rock.hit_points, 0) << amount;
        EXPECT_EQ(rock.destruction, amount == 10 ? DESTRUCTION_INTACT : 0) << amount;
    }
}

TEST_F(Damage, ShieldsSystemsAndHull) {
    struct Case {
        const char* what;
        int16_t shields, hull;
        uint8_t invulnerable;
        int32_t amount;
        int16_t shields_after, hull_after;
        bool systems_hit, destroyed;
    } cases[] = {
        {"equal to the shields", 50, 1000, 0, 50, 0, 1000, false, false},
        {"hull 100, pass 1", 0, 100, 0, 1, 0, 99, false, false},
        {"invulnerable", 30, 100, 1, 5000, 0, 100, false, false},
        {"hull gone", 0, 10, 0, 500, 0, 0, true, true},
    };
    // In the first case 50 points of shield soak up all 50. In the second a single point passes; a
    // draw mod 1 is 0, so the systems lose nothing and the hull goes from 100 to 99. The
    // invulnerable object loses its 30 shield points but no hull, and in the last case the hull
    // stops at 0 instead of going negative.
    for (const Case& c : cases) {
        DynObject* o = w.add();
        o->shields = c.shields;
        o->shield_max = 100;
        o->hull = c.hull;
        o->invulnerable = c.invulnerable;
        game_srand(3);
        object_take_damage(o, c.amount, nullptr);
        EXPECT_EQ(o->shields, c.shields_after) << c.what;
        if (!c.destroyed) {
            EXPECT_EQ(o->hull, c.hull_after) << c.what;
        }
        int sum = 0;
        for (uint8_t s : o->system_condition) sum += s;
        // Four untouched systems add up to 4 x 100 = 400, so a smaller sum means that at least one
        // was hit.
        EXPECT_EQ(sum < 400, c.systems_hit) << c.what;
        EXPECT_EQ(o->destruction == 0, c.destroyed) << c.what;
        EXPECT_EQ(o->hull, c.hull_after) << c.what;
    }
    // A fourth system at 0 destroys the object, hull or not.
    DynObject* o = w.add();
    // The hull is still whole and the hit is a single point, so the destruction can only come from
    // the dead system; the hull is emptied along with it.
    o->system_condition[3] = 0;
    object_take_damage(o, 1, nullptr);
    EXPECT_EQ(o->destruction, 0);
    EXPECT_EQ(o->hull, 0);
}

TEST_F(Damage, DrawsOfAHitOnAnOtherObject) {
    // r mod pass only when something passes the shields; r mod 4 whenever
    // the amount is not 0 for a vulnerable object.
    struct Case {
        int16_t shields;
        uint8_t invulnerable;
        int32_t amount;
        int draws;
    } cases[] = {{0, 0, 40, 2}, {50, 0, 40, 1}, {0, 1, 40, 1}, {50, 1, 40, 0}, {0, 0, 0, 0}};
    // With 40 points and no shields both draws happen; 50 points of shield save the first,
    // invulnerability saves the second, and both together or an amount of 0 leave none.
    for (const Case& c : cases) {
        DynObject* o = w.add();
        o->shields = o->shield_max = c.shields;
        o->invulnerable = c.invulnerable;
        o->hit_count = 5;  // no first-hit report
        game_srand(9);
        // Makes the expected number of draws by hand from the same seed and keeps the generator's
        // state, which the real hit must reproduce. The game shares one sequence, so an extra draw
        // would shift every later result.
        for (int i = 0; i < c.draws; ++i) game_rand();
        const uint32_t expected = game_rand_state();
        game_srand(9);
        object_take_damage(o, c.amount, nullptr);
        EXPECT_EQ(game_rand_state(), expected) << c.shields << " " << int(c.invulnerable);
    }
}

TEST_F(Damage, TheFirstHitIsReportedAndTriggersItsScripts) {
    // Without a watching probe the reports would not reach probe_reports.
    w.watch_region();
    DynObject* o = w.add(nullptr, "RAIDER");
    DynObject* attacker = w.add(nullptr, "TIGER");
    o->condition = 100;
    object_take_damage(o, 0, attacker);  // counts although it does nothing
    EXPECT_EQ(o->hit_count, 1);
    EXPECT_STREQ(report_text, "RAIDER under attack by TIGER");
    EXPECT_EQ(probe_reports(), std::vector<std::string>{"RAIDER under attack by TIGER"});
    ASSERT_EQ(script_hooks_recorded.size(), 1u);
    EXPECT_EQ(script_hooks_recorded[0].hook, "attacked_by");
    // The second hit is counted, but it brings no new report.
    object_take_damage(o, 0, attacker);
    EXPECT_EQ(o->hit_count, 2);
    EXPECT_EQ(probe_reports().size(), 1u);

    DynObject* lone = w.add(nullptr, "DRONE");
    // With no attacker the report leaves out the part that names one.
    object_take_damage(lone, 0, nullptr);
    EXPECT_STREQ(report_text, "DRONE under attack");
}

TEST_F(Damage, TheConditionBandsDisableAndBreakOff) {
    // With one system in the average, the condition checked below follows that system exactly.
    w.ship.type_class = 13;  // the fourth system alone: condition = fourth
    DynObject* o = w.add();
    o->system_condition[3] = 30;
    o->condition = 30;
    // Makes this a later hit, so that the first-hit report and its script hook do not mix with the
    // ones checked here.
    o->hit_count = 1;
    // A seed whose draws damage the fourth system by 20: pass 100 on hull
    // 1000 gives s = (r mod 100) x 200 / 1000.
    uint32_t seed = 1;
    for (;; ++seed) {
        game_srand(seed);
        const int32_t s = (game_rand() % 100) * 200 / 1000;
        // The first draw mod 100 must be 95 to 99, as 95 x 200 / 1000 = 19 and 99 x 200 / 1000 is
        // cut to 19; the second must pick the fourth system. That system then falls from 30 to 11.
        if (s == 19 && game_rand() % 4 == 1) break;
    }
    // The search has used up the draws it tested, so the seed is set again to replay them in the
    // hit.
    game_srand(seed);
    object_take_damage(o, 100, nullptr);
    EXPECT_EQ(o->condition, 11);
    EXPECT_EQ(o->disabled, 1);
    ASSERT_EQ(script_hooks_recorded.size(), 2u);
    EXPECT_EQ(script_hooks_recorded[0].hook, "damage_band");
    // The hook gets the condition before the hit and the one after it.
    EXPECT_EQ(script_hooks_recorded[0].a, 30);
    EXPECT_EQ(script_hooks_recorded[0].b, 11);
    EXPECT_EQ(script_hooks_recorded[1].hook, "disabled");
    // It broke off: without a launcher it flees.
    EXPECT_EQ(o->orders, ORDERS_ESCAPE);
    EXPECT_TRUE(crew_messages_posted.empty());

    // Launched by the commanded capital ship: the line is voiced first.
    CraftRecord* ship = w.add_craft(CRAFT_CAPITAL_SHIP);
    ship->is_capital_ship = 1;
    commanded_craft = ship;
    o->launcher = ship;
    // An amount of 0 costs nothing but still runs the reactions, and at condition 11 the object
    // breaks off again, this time with a launcher to return to.
    object_take_damage(o, 0, nullptr);
    ASSERT_EQ(crew_messages_posted.size(), 1u);
    EXPECT_EQ(crew_messages_posted[0].text, "TARGET BREAKING OFF ATTACK");
    EXPECT_EQ(crew_messages_posted[0].speaker, 8);
    EXPECT_EQ(crew_messages_posted[0].duration, 1000);
    EXPECT_EQ(crew_messages_posted[0].colour, 15);
    EXPECT_EQ(o->orders, ORDERS_RTB);  // broke off home to its launcher
    EXPECT_EQ(o->target, ship);
    // Returning to base it does not break off again.
    o->manoeuvre = MANOEUVRE_HALT;
    object_take_damage(o, 0, nullptr);
    EXPECT_EQ(o->manoeuvre, MANOEUVRE_HALT);
}

TEST_F(Damage, AnInterceptorRoutesItsDamageIntoItsComponents) {
    sound_effects_on = 1;
    CraftRecord* ic = w.add_craft(CRAFT_IC1);
    commanded_craft = ic;
    ic->control_bits = 3;
    ic->active = 1;
    ic->shields = 0;
    ic->shield_max = 100;
    ic->condition = 35;
    for (ComponentStatus& c : gamer->interceptors[0].components) c.integrity = 35;
    // One component differs from the rest, so the result shows which one took the damage.
    gamer->interceptors[0].components[15].integrity = 30;
    // The fifteen interference draws come before the component's.
    game_srand(seed_for(INTERCEPTOR_COMPONENTS, 15, 15));
    object_take_damage(ic, 10, nullptr);
    // c = 10 x 75 / 100 = 7 to component 15, h = 3 to the hull.
    EXPECT_EQ(gamer->interceptors[0].components[15].integrity, 23);
    EXPECT_EQ(ic->hull, 1000 - 3);
    // The sum is 525 + 23 = 548, and 548 / 16 is cut to 34, so the condition falls by one from 35.
    EXPECT_EQ(ic->condition, (15 * 35 + 23) / 16);
    ASSERT_EQ(pilot_chatter_recorded.size(), 1u);
    EXPECT_EQ(pilot_chatter_recorded[0].clip, 62);
    EXPECT_EQ(pilot_chatter_recorded[0].lines[0], "CONTROL I HAVE A SYSTEMS FAILURE");
    EXPECT_EQ(voices(), (std::vector<std::string>{"SBV18.WAV", "SBV4.WAV"}));
    EXPECT_EQ(ic->shield_charge, 0);

    // Shields that go to 0 are announced; the charge follows the shields.
    voice_queue_free();
    ic->shields = 40;
    game_srand(seed_for(INTERCEPTOR_COMPONENTS, 0));
    object_take_damage(ic, 40, nullptr);
    EXPECT_EQ(ic->shields, 0);
    EXPECT_EQ(voices(), (std::vector<std::string>{"SBV20.WAV"}));
    ic->shields = 50;
    object_take_damage(ic, 10, nullptr);
    // The hit takes the shields from 50 to 40 of 100, so the charge is 40 percent of 50000, which
    // is 20000.
    EXPECT_EQ(ic->shield_charge, 50000 * 40 / 100);
}

TEST_F(Damage, NoHullDamageLeavesOnlyTheShieldsToLose) {
    // A global switch, which TearDown sets back to 0 for the other tests.
    craft_no_hull_damage = 1;
    CraftRecord* ic = w.add_craft(CRAFT_IC1);
    ic->shields = 20;
    ic->shield_max = 100;
    for (ComponentStatus& c : gamer->interceptors[0].components) c.integrity = 100;
    const uint32_t seed = 5;
    game_srand(seed);
    // The shields take 20 of the 500 points; the other 480 would destroy the craft if they were
    // not dropped.
    object_take_damage(ic, 500, nullptr);
    EXPECT_EQ(ic->shields, 0);
    EXPECT_EQ(ic->hull, 1000);
    for (ComponentStatus& c : gamer->interceptors[0].components) EXPECT_EQ(c.integrity, 100);
    // The component was still chosen (one draw at least).
    EXPECT_NE(game_rand_state(), seed);
}

TEST_F(Damage, AShuttleOrATVWhoseRecordIsDestroyedGoesInTheSameHit) {
    // The record is already destroyed before the hit, so even 5 points against a full hull bring
    // the whole craft down: the hull is emptied and the craft is no longer active.
    for (int index : {CRAFT_SC1, CRAFT_ATV1}) {
        CraftRecord* c = w.add_craft(index);
        c->active = 1;
        if (index == CRAFT_SC1)
            gamer->shuttles[0].state = CRAFT_DESTROYED;
        else
            gamer->atvs[0].state = CRAFT_DESTROYED;
        object_take_damage(c, 5, nullptr);
        EXPECT_EQ(c->hull, 0) << index;
        EXPECT_EQ(c->destruction, 0) << index;
        EXPECT_EQ(c->active, 0) << index;
    }
    // A shuttle in working order only loses hull.
    gamer->shuttles[1].state = CRAFT_READY;
    CraftRecord* sc2 = w.add_craft(CRAFT_SC1 + 1);
    object_take_damage(sc2, 100, nullptr);
    // Three quarters of the 100 points go to the shuttle's record, as with the interceptor's
    // components, and the hull loses the other 25.
    EXPECT_EQ(sc2->hull, 1000 - 25);
    EXPECT_EQ(sc2->destruction, DESTRUCTION_INTACT);
}

TEST_F(Damage, AMiningDroneIsDamagedThroughItsRecordOnly) {
    w.watch_region();
    DynObject* drone = w.add();
    // This link ties the object to drone record 2, which then takes the damage in place of the
    // object's hull.
    craft_table[0].drones[2] = drone;
    gamer->drones[2].state = CRAFT_DEPLOYED;
    gamer->drones[2].condition = 100;
    object_take_damage(drone, 20, nullptr);
    EXPECT_EQ(gamer->drones[2].condition, 80);
    EXPECT_EQ(drone->hull, 1000);
    // The ordinary path is not taken, so the hit is neither counted nor reported.
    EXPECT_EQ(drone->hit_count, 0);
    EXPECT_TRUE(probe_reports().empty());
    // 80 - 70 would leave 10, and that is already low enough for the drone to count as destroyed;
    // its object goes too and the ship's link to it is cleared.
    object_take_damage(drone, 70, nullptr);
    EXPECT_EQ(gamer->drones[2].state, CRAFT_DESTROYED);
    EXPECT_EQ(drone->destruction, 0);
    EXPECT_EQ(craft_table[0].drones[2], nullptr);
}

TEST_F(Damage, APersonObjectTakesDamageAndPassesItsCondition) {
    Person member;
    member.health = 100;
    gamer->roster[40] = &member;
    DynObject* person = w.add();
    person->craft_index = 13;  // a deployed team's index: still an ordinary object
    // The place is an index into the roster, and it leads from the object to the member whose
    // health follows its condition.
    person->person_place = 40;
    person->hull = 10;
    game_srand(seed_for(4, 0));  // pass 40 on hull 200: s = (r mod 40) / 1
    object_take_damage(person, 40, nullptr);
    EXPECT_LT(person->hull, 10);
    // Health is compared as a signed byte, so the condition is cast to the same type.
    EXPECT_EQ(member.health, static_cast<int8_t>(person->condition));
    // A place that names nobody changes nothing.
    person->person_place = 255;
    object_take_damage(person, 0, nullptr);
    // The member is a local of this test and dies before the player record does, so the roster
    // must let go of it here.
    gamer->roster[40] = nullptr;
}

}  // namespace
