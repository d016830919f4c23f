/*
 * Checks the pass that systems_update makes for each game minute and the effects of a single hit
 * through system_damage. The tests set component integrity in p, run one of the two, and look at
 * what changed: the ship condition, radiation flags on locations, stock, crew, the checklist and
 * the posted messages. Counters, flags and checklist keys persist between calls, so the order of
 * steps inside a test matters. Where cases must not affect each other, radiation is cleared,
 * components are restored to 100 and old messages are drained.
 */
#include "player/ship_systems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/global.h"
#include "core/random.h"
#include "player/comm_log.h"
#include "player/component.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/location.h"
#include "player/officer_reports.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "player/ship_layout.h"
#include "player/ship_power.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class ShipSystems : public NewGameTest {
   protected:
    void SetUp() override {
        install_sample_idx_tables();
        start_new_game(14);
    }
    // Radiation stays on a location until it is cleared, and it raises the ship condition, so
    // cases that share a game call this between them.
    void clear_radiation() {
        for (int id = 0; id < LOCATION_COUNT; ++id) location_clear_flags(at(id), LOC_RADIATION);
    }
    std::vector<int> radiated_decks() {
        std::vector<int> d;
        for (int deck = 0; deck < 4; ++deck)
            if (deck_is_radiated(p, deck)) d.push_back(deck);
        return d;
    }
    // (message, sub-key) of what was posted, in order.
    std::vector<std::pair<int, std::string>> drain() {
        std::vector<std::pair<int, std::string>> posted;
        // Reading empties the log, so each call returns just what was posted since the previous
        // one. The head must be read before it is dropped, and a null text becomes an empty string
        // because std::string can't be built from null.
        while (comlst_count(p) > 0) {
            const char* t = comlst_head_text(p);
            posted.emplace_back(p->comm_log->current()->message, t ? t : "");
            comlst_drop_head(p);
        }
        return posted;
    }
};

TEST_F(ShipSystems, ConditionThresholds) {
    EXPECT_EQ(systems_update(p), 0);
    EXPECT_EQ(p->ship_condition, CONDITION_GREEN);
    // A higher number is a worse condition, and each limit belongs to the worse side: component 42
    // gives 4 up to 25, 3 up to 50, 2 up to 75 and 1 from 76. The other components have their own
    // limits.
    struct Case {
        int component;
        int8_t integrity;
        int16_t condition;
    } cases[] = {
        {42, 25, 4}, {42, 26, 3}, {42, 50, 3}, {42, 51, 2}, {42, 75, 2}, {42, 76, 1},
        {39, 15, 4}, {39, 16, 3}, {39, 50, 3}, {39, 51, 2}, {39, 75, 2}, {39, 76, 1},
        {14, 0, 4},  {14, 1, 3},  {14, 25, 3}, {14, 26, 2}, {14, 50, 2}, {14, 51, 1},
        {5, 0, 4},   {5, 25, 3},  {5, 50, 2},  {51, 10, 4}, {51, 11, 3}, {51, 25, 3},
        {51, 26, 2}, {51, 35, 2}, {51, 36, 1}, {52, 10, 4}, {52, 35, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.component << " at " << int(c.integrity));
        // Component 42 below 50 contaminates a deck, and that radiation would raise the condition
        // of the following cases if it stayed.
        clear_radiation();
        p->reactor_leak = 0;
        p->ship_condition = CONDITION_GREEN;
        p->components[c.component].integrity = c.integrity;
        systems_update(p);
        EXPECT_EQ(p->ship_condition, c.condition);
        p->components[c.component].integrity = 100;
    }
    clear_radiation();
    p->ship_condition = CONDITION_GREEN;
    systems_update(p);
    EXPECT_EQ(p->ship_condition, CONDITION_GREEN);
    // One escaped prisoner, then radiation.
    const int prisoner = crew_add_prisoner(p, LOCATION_DETENTION_HOLD);
    p->roster[prisoner]->duty = DUTY_ESCAPED;
    systems_update(p);
    EXPECT_EQ(p->ship_condition, CONDITION_YELLOW);
    // Radiation outranks the escaped prisoner, who is still at large here.
    location_set_flags(at(45), LOC_RADIATION);
    systems_update(p);
    EXPECT_EQ(p->ship_condition, CONDITION_RED);
    // An evacuation is left alone.
    p->ship_condition = CONDITION_EVACUATE;
    // Both causes are removed, so a normal pass would lower the condition; CONDITION_EVACUATE must
    // survive that too.
    clear_radiation();
    p->roster[prisoner]->duty = 334;
    systems_update(p);
    EXPECT_EQ(p->ship_condition, CONDITION_EVACUATE);
}

TEST_F(ShipSystems, TheReactorLeaksDeckByDeck) {
    // 50 is the last value without a leak; 49 starts one.
    p->components[42].integrity = 50;
    for (int minute = 0; minute < 5; ++minute) systems_update(p);
    EXPECT_EQ(radiated_decks(), std::vector<int>{});
    EXPECT_EQ(p->reactor_leak, 0);

    // A location of each deck's own range (the TURBO SHAFT of deck 0 is seen
    // from every corridor, so the decks' answers would run together).
    p->components[42].integrity = 49;
    static const int sample[4] = {9, 18, 37, 42};
    int first[4] = {0, 0, 0, 0};
    for (int minute = 1; minute <= 130; ++minute) {
        EXPECT_EQ(systems_update(p), 0);
        // A zero in first means not yet seen, so a later minute can't overwrite the first one.
        for (int deck = 0; deck < 4; ++deck)
            if (!first[deck] && location_has_radiation(at(sample[deck]))) first[deck] = minute;
    }
    EXPECT_EQ(first[2], 1);  // the ENGINE ROOM's deck at once
    // The leak spreads to another deck every 30 minutes, in the order 2, 1, 0, 3.
    EXPECT_EQ(first[1], 31);
    EXPECT_EQ(first[0], 61);
    EXPECT_EQ(first[3], 91);
    // The counter stops at 100 although 130 passes were made.
    EXPECT_EQ(p->reactor_leak, 100);
    // A leak that began below 50 doesn't end when integrity climbs back over 50: at 89 the counter
    // holds, and at 90 it is reset.
    p->components[42].integrity = 89;
    systems_update(p);
    EXPECT_EQ(p->reactor_leak, 100);
    p->components[42].integrity = 90;
    systems_update(p);
    EXPECT_EQ(p->reactor_leak, 0);
}

TEST_F(ShipSystems, AFailedReactorIsReported) {
    p->components[42].integrity = 14;  // destroyed, still giving a little
    ASSERT_GT(nuclear_reactor_output(p), 0);
    // The result 5 reports the failure to the caller. Integrity 14 would also start a leak, but
    // the return comes before that step.
    EXPECT_EQ(systems_update(p), 5);
    EXPECT_EQ(p->reactor_leak, 0);  // the pass stops there
    // With component 38 at 0 the nuclear output is already 0, so the same broken component 42 is
    // no longer reported.
    p->components[38].integrity = 0;
    EXPECT_EQ(systems_update(p), 0);
}

TEST_F(ShipSystems, TheCargoHazard) {
    p->components[21].integrity = 40;
    for (int kind : {85, 92, 94}) p->stock[kind] = 5;
    // The stock was written directly, so the free storage room has to be worked out again before
    // the goods are removed.
    player_capacity_reset(p);
    int warned_at = 0;
    int minute = 0;
    // The loop ends once the goods are gone, with minute already advanced past the pass that
    // removed them; the check below therefore uses minute - 1.
    for (minute = 1; minute <= 30 && p->stock[85] != 0; ++minute) {
        systems_update(p);
        if (minute == 1) {
            EXPECT_TRUE(deck_is_radiated(p, 1));
            for (int key : {542, 543, 544}) EXPECT_TRUE(chklst_has(p, key));
        }
        // Draining after every pass ties message 545 to the minute in which it was posted.
        for (const auto& [n, text] : drain())
            if (n == 545) warned_at = minute;
    }
    EXPECT_EQ(warned_at, 14);
    EXPECT_EQ(minute - 1, 17);  // removed when the counter has passed 15
    for (int kind : {85, 92, 94}) EXPECT_EQ(p->stock[kind], 0);
    // Losing the goods also costs component 21 at least 25 points.
    EXPECT_LE(p->components[21].integrity, 40 - 25);
    EXPECT_EQ(
        p->storage_room[0], 7500 - [&] {
            // storage_room holds free space, so the expected value is 7500 less the weight of all
            // stock in storage class 0. Some kinds have no record and are skipped.
            int32_t used = 0;
            for (int kind = 0; kind < ITEM_KINDS; ++kind) {
                const uint8_t* rec = item_record(kind);
                if (rec && item_storage_class(rec) == 0) used += p->stock[kind] * item_weight(rec);
            }
            return used;
        }());
    // Repaired, the warnings are withdrawn and the counter starts again.
    p->components[21].integrity = 50;
    systems_update(p);
    for (int key : {542, 543, 544}) EXPECT_FALSE(chklst_has(p, key));
    EXPECT_EQ(p->cargo_hazard, 0);
}

TEST_F(ShipSystems, TheChiefEngineerReportsEachSystemOnce) {
    // Messages left by the new game would otherwise be counted with the engineer's reports.
    drain();
    const int16_t m = system_name_message(20);
    const std::string name = message_text(m);
    p->components[20].integrity = 10;
    systems_update(p);
    // The second pass must add nothing, because the checklist keys 537 for destroyed and 536 for
    // damaged record that both reports were made.
    systems_update(p);
    auto posted = drain();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].second, name + " IS DESTROYED");
    EXPECT_EQ(posted[1].second, name + " IS DAMAGED");
    EXPECT_TRUE(chklst_has(p, m, 537));
    EXPECT_TRUE(chklst_has(p, m, 536));

    // A repair under way, then finished.
    p->components[20].integrity = 50;
    p->components[20].status = COMPONENT_UNDER_REPAIR;
    // The duty of a crew member at work is the number of the component under repair; without this
    // match the repair would be suspended.
    p->roster[17]->duty = 20;
    systems_update(p);
    posted = drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].second, "REPAIRS UNDER WAY ON " + name);
    // At 50 the system is no longer destroyed, so that key goes, while 536 stays until the repair
    // is complete.
    EXPECT_FALSE(chklst_has(p, m, 537));
    p->components[20].integrity = 100;
    p->components[20].status = COMPONENT_OPERATIONAL;
    systems_update(p);
    posted = drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].second, "REPAIRS COMPLETED ON " + name);
    EXPECT_FALSE(chklst_has(p, m, 536));

    // Without its engineer a repair is suspended, and that is no completion.
    p->components[20].integrity = 95;
    p->components[20].status = COMPONENT_UNDER_REPAIR;
    p->roster[17]->duty = DUTY_ON_STATION;
    systems_update(p);
    EXPECT_EQ(p->components[20].status, COMPONENT_SUSPENDED);
    EXPECT_TRUE(drain().empty());

    // Off station the Chief Engineer posts and withdraws nothing.
    p->roster[PLACE_CHIEF_ENGINEER]->duty = DUTY_NONE;
    // Integrity 5 would normally bring reports, so the silence here comes from the chief's
    // absence.
    p->components[30].integrity = 5;
    const uint16_t keys = p->checklist->count();
    systems_update(p);
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(p->checklist->count(), keys);
}

TEST_F(ShipSystems, AnImpossibleIntegrityEndsTheProgram) {
    TempDir dir;
    // 101 is the smallest value over the limit.
    p->components[44].integrity = 101;
    p->clock = 136380;
    const std::string when = game_datetime_string(136380);
    // The exit happens in a child process, so this test carries on and can read the log file that
    // the child left in the temporary directory.
    EXPECT_EXIT(systems_update(p), ::testing::ExitedWithCode(1), "Internal Error logged");
    const std::string log = dir.read("ORBITANE.LOG");
    EXPECT_NE(
        log.find(std::string(system_type_name(system_record(44))) + " is above 100% at " + when),
        std::string::npos)
        << log;
}

TEST_F(ShipSystems, DamageAtZeroDoesNothing) {
    p->components[1].integrity = 0;
    game_srand(1);
    system_damage(p, 1, 100);
    // These are the people who are hurt in the next test when the same component is hit; here they
    // must lose no health and gain no fatigue.
    for (int place : {0, 2, 3, 4, 8}) {
        EXPECT_EQ(p->roster[place]->health, 100);
        EXPECT_EQ(p->roster[place]->fatigue, 0);
    }
    EXPECT_EQ(game_rand_state(), [] {
        game_srand(1);
        return game_rand_state();
    }());
}

TEST_F(ShipSystems, DamageEffects) {
    // People in the room are hurt.
    game_srand(3);
    system_damage(p, 1, 20);
    int hurt = 0;
    // Each comparison adds 1 for a person below full health. One injury is enough, since the exact
    // number depends on the random sequence.
    for (int place : {0, 2, 3, 4, 8}) hurt += p->roster[place]->health < 100;
    EXPECT_GT(hurt, 0);
    EXPECT_EQ(p->components[1].integrity, 80);

    // Thresholds compare before and after.
    struct Threshold {
        // Radiation escapes when a hit crosses the limit, not whenever integrity is low. For
        // component 6 the limit is 65: 65 to 64 crosses it, but 64 to 54 starts below it and
        // releases nothing. Component 40 has its limit at 45, so 46 to 45 stays on the good side.
        int component;
        int8_t before;
        int amount;
        int location;
        bool radiated;
    } thresholds[] = {
        {6, 65, 1, 5, true},    {6, 64, 10, 5, false},  {20, 50, 1, 16, true},
        {20, 49, 1, 16, false}, {38, 65, 1, 37, true},  {39, 50, 1, 37, true},
        {40, 45, 1, 37, true},  {40, 46, 1, 37, false}, {42, 75, 1, 37, true},
        {42, 76, 1, 37, false},
    };
    for (const Threshold& t : thresholds) {
        SCOPED_TRACE(testing::Message() << t.component << " from " << int(t.before));
        clear_radiation();
        p->components[t.component].integrity = t.before;
        system_damage(p, t.component, t.amount);
        EXPECT_EQ(location_has_radiation(at(t.location)), t.radiated);
        p->components[t.component].integrity = 100;
    }
    // The bulkhead lets the engine deck's radiation out.
    clear_radiation();
    p->components[42].integrity = 30;
    // Here the limit is 35, so the hit to 34 opens the way to deck 3. Starting from 34, a further
    // hit contaminates nothing.
    p->components[52].integrity = 35;
    system_damage(p, 52, 1);
    EXPECT_EQ(radiated_decks(), std::vector<int>{3});
    clear_radiation();
    p->components[52].integrity = 34;
    system_damage(p, 52, 1);
    EXPECT_EQ(radiated_decks(), std::vector<int>{});
    p->components[42].integrity = 100;
}

TEST_F(ShipSystems, LossesAndDestruction) {
    // 100 points empty every loaded slot, and destroy the system anyway.
    struct Slots {
        // The weapon mounts are one array shared by two components, the first ten for 25 and the
        // next ten for 28. Component 25 comes first so that the second half can still be seen
        // loaded with 275; 9999 marks an empty slot.
        int component;
        int16_t* slots;
        int16_t* untouched;
    } slots[] = {{25, p->weapon_mounts, p->weapon_mounts + 10},
                 {28, p->weapon_mounts + 10, nullptr},
                 {26, p->missile_launchers, nullptr},
                 {30, p->probe_launchers, nullptr}};
    for (const Slots& s : slots) {
        SCOPED_TRACE(s.component);
        system_damage(p, s.component, 100);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(s.slots[i], 9999);
        if (s.untouched) {
            EXPECT_EQ(s.untouched[0], 275);
        }
    }

    // A small hit loses some goods; the capacity follows the stock.
    system_damage(p, 22, 5);
    EXPECT_GT(p->components[22].integrity, 14);
    system_damage(p, 22, 100);
    // Destroying component 22 must clear every kind in storage class 1, which gives back the full
    // 7500 of room.
    for (int kind = 0; kind < 341; ++kind) {
        const uint8_t* rec = item_record(kind);
        if (rec && item_storage_class(rec) == 1) {
            EXPECT_EQ(p->stock[kind], 0) << kind;
        }
    }
    EXPECT_EQ(p->storage_room[1], 7500);

    // Each room loses its own goods: component 17 takes kind 338 and leaves 331, which goes with
    // 340 when component 18 is destroyed.
    for (int kind : {338, 331, 340}) p->stock[kind] = 3;
    system_damage(p, 17, 100);
    EXPECT_EQ(p->stock[338], 0);
    EXPECT_EQ(p->stock[331], 3);
    system_damage(p, 18, 100);
    EXPECT_EQ(p->stock[331], 0);
    EXPECT_EQ(p->stock[340], 0);

    // The cloning bay takes the clones with it.
    crew_kill(p->roster[9]);
    // The flags are set by hand to have one growing clone and one suspended; both must fall back
    // to plain dead.
    p->roster[9]->flags = CREW_DEAD | CREW_CLONING;
    p->roster[10]->flags = CREW_DEAD | CREW_SUSPENDED;
    system_damage(p, 23, 100);
    EXPECT_EQ(p->roster[9]->flags, CREW_DEAD);
    EXPECT_EQ(p->roster[10]->flags, CREW_DEAD);

    // Engineering: every repair under way takes longer.
    ComponentStatus* c = &p->components[3];
    c->integrity = 50;
    c->repair_target = 100;
    component_add_repair_time(c, 10);
    c->status = COMPONENT_UNDER_REPAIR;
    // Taken after the repair time was added, so the difference is the damage alone: 7 points add 7
    // minutes.
    const int16_t left = c->minutes_left;
    system_damage(p, 31, 7);
    EXPECT_EQ(c->minutes_left, left + 7);

    // An interceptor bay hits its craft; destroyed, the craft is lost.
    const uint8_t craft = p->interceptor_bays[1];
    ASSERT_NE(craft, BAY_EMPTY);
    system_damage(p, 35, 30);
    EXPECT_EQ(p->interceptors[craft].components[15].integrity, 70);
    system_damage(p, 35, 100);
    EXPECT_EQ(p->interceptors[craft].state, 3);
    EXPECT_EQ(p->interceptor_bays[1], BAY_EMPTY);

    // The shuttle bay hits every shuttle aboard, not one that is out.
    p->shuttles[2].state = 10;
    system_damage(p, 46, 20);
    EXPECT_EQ(p->shuttles[0].components[11].integrity, 80);
    EXPECT_EQ(p->shuttles[2].components[11].integrity, 100);
    system_damage(p, 46, 100);
    EXPECT_EQ(p->shuttles[0].state, 3);
    EXPECT_EQ(p->shuttles[2].state, 10);

    // Losing a reactor part rebalances the power.
    p->power_allocation[18] = 20;
    system_damage(p, 38, 100);
    EXPECT_EQ(nuclear_reactor_output(p), 0);
    EXPECT_GE(power_available(p), 0);
    // Consumer 18 is the first to be cut, and it stops at 10 rather than 0 because switching off
    // is left for when even the minimums don't fit.
    EXPECT_EQ(p->power_allocation[18], 10);  // down to its minimum
}

TEST_F(ShipSystems, Radiation) {
    for (int deck = 0; deck < 4; ++deck) {
        SCOPED_TRACE(deck);
        clear_radiation();
        deck_contaminate(p, deck);
        // The first and last location of each deck. Location 0 and those above 46 belong to no
        // deck and must stay clean.
        static const int ranges[4][2] = {{1, 12}, {13, 21}, {22, 37}, {38, 46}};
        for (int id = 0; id < LOCATION_COUNT; ++id)
            EXPECT_EQ(location_has_radiation(at(id)),
                      id >= ranges[deck][0] && id <= ranges[deck][1])
                << id;
    }
    // Location 1 counts for all four decks, although it lies in the range of deck 0, and 59 counts
    // for none.
    struct Case {
        int location;
        std::vector<int> decks;
    } cases[] = {{12, {0}}, {7, {0}},  {15, {1}},         {16, {1}}, {28, {2}}, {37, {2}},
                 {46, {3}}, {40, {3}}, {1, {0, 1, 2, 3}}, {59, {}},  {3, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        clear_radiation();
        location_set_flags(at(c.location), LOC_RADIATION);
        EXPECT_EQ(radiated_decks(), c.decks);
        EXPECT_EQ(ship_has_radiation(p), !c.decks.empty());
    }
    EXPECT_FALSE(deck_is_radiated(p, 4));
    deck_contaminate(p, -1);

    // A medical officer of experience reports the decks.
    clear_radiation();
    drain();
    // The report needs experience of 65, so 64 is the last value that stays silent about the same
    // radiation.
    p->roster[PLACE_MEDICAL_OFFICER]->experience = 64;
    deck_contaminate(p, 3);
    officer_reports_update(p);
    std::vector<int> numbers;
    for (const auto& [n, text] : drain()) numbers.push_back(n);
    EXPECT_EQ(std::find(numbers.begin(), numbers.end(), 409), numbers.end());
    p->roster[PLACE_MEDICAL_OFFICER]->experience = 65;
    officer_reports_update(p);
    numbers.clear();
    for (const auto& [n, text] : drain()) numbers.push_back(n);
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), 409), numbers.end());
    // Message 409 goes with deck 3; 406 must not appear, since deck 0 is clean.
    EXPECT_EQ(std::find(numbers.begin(), numbers.end(), 406), numbers.end());
    // Cleaned, the report is withdrawn, to be made again at the next leak.
    clear_radiation();
    officer_reports_update(p);
    EXPECT_FALSE(chklst_has(p, 409));
}

}  // namespace
