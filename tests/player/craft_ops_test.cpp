/*
 * Tests the flight deck and the transporter: launching, docking, readying, rearming, damaging and
 * losing craft, and moving people to a planet and back. A launch frees the bay, cuts its links
 * with the craft and takes the components off the map; a dock restores all this and starts the
 * readying that interceptor_ready_tick works off. Launches and docks return null on success or a
 * text with the reason. The tests share the player record, the map of locations, the message queue
 * and the global player_tick_substep, so each begins with a new game and an empty queue.
 */
#include "player/craft_ops.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/random.h"
#include "player/carried_craft.h"
#include "player/comm_log.h"
#include "player/component.h"
#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/location.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "player/player_tick.h"
#include "player/ship_layout.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"

namespace {

class CraftOps : public NewGameTest {
   protected:
    void SetUp() override {
        install_sample_idx_tables();
        start_new_game(21);
        // This global enters the forecast of the ready time, so a value left by another test would
        // shift the results.
        player_tick_substep = 0;
        // Discards what the start of the game has posted, so a later drain() shows the messages of
        // the test alone.
        drain();
    }
    // Looks in one direction; a full connection has to be asked for both ways round.
    bool linked(int a, int b) {
        Location* from = at(a);
        for (uint16_t i = 0; i < from->neighbours.count(); ++i)
            if (from->neighbours.nth(i) == at(b)) return true;
        return false;
    }
    void off_station(int place) { p->roster[place]->duty = DUTY_NONE; }
    // The cast yields null for a place that holds no Pilot, so this may be used for pilot places
    // alone.
    int16_t sorties(int place) { return dynamic_cast<Pilot*>(p->roster[place])->sorties; }
    // Pilot and co-pilot of interceptor n sit in places 9 + 2n and 10 + 2n.
    static int pilot_of(int n) { return 9 + 2 * n; }
    static int copilot_of(int n) { return 10 + 2 * n; }
};

// Success is a null text; it gets a word of its own here so that the tables can name it.
std::string text_of(const char* t) {
    return t ? t : "(none)";
}

TEST_F(CraftOps, ANewGameSeatsTheCrewAndDocksEveryCraft) {
    // Interceptor 2, for example, has its crew in places 13 and 14, which the lookups answer as
    // slots 4 and 5.
    for (int n = 0; n < 4; ++n) {
        // The lookups answer pilot slots; the slot's place is 9 + slot.
        EXPECT_EQ(pilot_find_for_interceptor(p, n), pilot_of(n) - 9);
        EXPECT_EQ(copilot_find_for_interceptor(p, n), copilot_of(n) - 9);
        EXPECT_EQ(pilot_place(pilot_find_for_interceptor(p, n)), pilot_of(n));
        EXPECT_EQ(p->interceptor_bays[n], n);
        EXPECT_TRUE(linked(LOCATION_INTERCEPTOR_BAY_1 + n, LOCATION_INTERCEPTOR_1 + n));
        EXPECT_TRUE(linked(LOCATION_SHUTTLE_1 + n, LOCATION_SHUTTLE_LAUNCH_BAY));
    }
    EXPECT_EQ(flight_engineer_find(p, 0, 0), ROSTER_NOBODY);
    EXPECT_EQ(crew_find_on_atv(p, 0, 0), ROSTER_NOBODY);
    EXPECT_EQ(pilot_find_for_interceptor(p, 4), ROSTER_NOBODY);
    EXPECT_EQ(pilot_place(ROSTER_NOBODY), ROSTER_NOBODY);
    // The eight slots end at 7, place 16; a slot beyond them is answered like a missing person.
    EXPECT_EQ(pilot_place(8), ROSTER_NOBODY);
}

// Every refusal of a launch or a dock, each from a new game with one change.
TEST_F(CraftOps, LaunchAndDockRefusals) {
    enum Op { IC_LAUNCH, SHUTTLE_LAUNCH, IC_DOCK, SHUTTLE_RECOVER };
    struct Case {
        Op op;
        std::function<void(PLAYER*)> change;
        const char* text;
    };
    // These helpers return a function that makes one change, so that a row can be written before
    // there is a game to apply it to.
    auto ic_state = [](int16_t s) { return [s](PLAYER* q) { q->interceptors[0].state = s; }; };
    auto sh_state = [](int16_t s) { return [s](PLAYER* q) { q->shuttles[0].state = s; }; };
    // 14 is the highest integrity that still counts as destroyed, which puts these rows right at
    // the limit.
    auto wreck = [](int c) { return [c](PLAYER* q) { q->components[c].integrity = 14; }; };
    auto no_launch_power = [](PLAYER* q) { q->power_allocation[14] = 0; };
    // Docking needs a craft that is outside, so the launch itself is checked here before the row
    // goes on.
    auto launched = [](PLAYER* q) { EXPECT_EQ(interceptor_launch(q, 0), nullptr); };
    // The refusal rows for a launch break one condition each, so they show the text for that
    // condition but not which check comes first when several fail.
    const Case cases[] = {
        {IC_LAUNCH, ic_state(3), "INTERCEPTOR 1 IS DESTROYED"},
        {IC_LAUNCH, ic_state(13), "INTERCEPTOR 1 IS DESTROYED"},
        {IC_LAUNCH, ic_state(7), "INTERCEPTOR 1 IS STILL READYING"},
        {IC_LAUNCH, ic_state(8), "INTERCEPTOR 1 IS UNDER REPAIR"},
        {IC_LAUNCH, ic_state(9), "INTERCEPTOR 1 IS OFFLINE"},
        {IC_LAUNCH, ic_state(10), "INTERCEPTOR 1 IS ALREADY DEPLOYED"},
        {IC_LAUNCH, ic_state(4), "INTERCEPTOR 1 IS NOT READY"},
        {IC_LAUNCH, ic_state(14), "INTERCEPTOR 1 IS NOT READY"},
        {IC_LAUNCH, ic_state(15), "INTERCEPTOR 1 IS NOT READY"},
        {IC_LAUNCH, [](PLAYER* q) { q->roster[10]->duty = DUTY_NONE; },
         "INTERCEPTOR 1 IS MISSING PILOT(S)"},
        {IC_LAUNCH, [](PLAYER* q) { q->roster[9]->duty = DUTY_NONE; },
         "INTERCEPTOR 1 IS MISSING PILOT(S)"},
        {IC_LAUNCH, wreck(34), "INTERCEPTOR BAY 1 IS BADLY DAMAGED"},
        {IC_LAUNCH, wreck(43), "FLIGHT DECK IS BADLY DAMAGED"},
        {IC_LAUNCH, no_launch_power, "LAUNCH CONTROL NEEDS POWER"},
        {IC_LAUNCH, wreck(32), "INTERCEPTOR 1 LAUNCH CATAPULT IS DESTROYED"},
        {IC_LAUNCH, [](PLAYER* q) { q->interceptors[0].reactor_power = 9; },
         "INTERCEPTOR 1 IC REACTOR POWER LESS THAN 10"},
        {IC_LAUNCH, wreck(33), "(none)"},  // the other pair's catapult
        {SHUTTLE_LAUNCH, sh_state(3), "SHUTTLE 1 IS DESTROYED"},
        {SHUTTLE_LAUNCH, sh_state(10), "SHUTTLE 1 IS ALREADY DEPLOYED"},
        {SHUTTLE_LAUNCH, sh_state(9), "SHUTTLE 1 IS NOT READY"},
        {SHUTTLE_LAUNCH, sh_state(15), "SHUTTLE 1 IS NOT READY"},
        {SHUTTLE_LAUNCH, no_launch_power, "LAUNCH CONTROL NEEDS POWER"},
        {SHUTTLE_LAUNCH, wreck(46), "SHUTTLE LAUNCH BAY IS DESTROYED"},
        {SHUTTLE_LAUNCH, [](PLAYER*) {}, "(none)"},
        {IC_DOCK,
         [&](PLAYER* q) {
             launched(q);
             q->components[34].integrity = 10;  // its bay wrecked, the others full
         },
         "NO INTERCEPTOR BAYS ARE AVAILABLE"},
        {IC_DOCK, launched, "(none)"},
        {IC_DOCK,
         [](PLAYER* q) {
             // The state is set by hand and all the bays are emptied, so the damage to the bays is
             // what is left as the reason for a refusal.
             q->interceptors[0].state = 10;
             for (int b = 0; b < 4; ++b) q->interceptor_bays[b] = BAY_EMPTY;
             for (int b = 0; b < 4; ++b) q->components[34 + b].integrity = 10;
         },
         "NO INTERCEPTOR BAYS ARE AVAILABLE"},
        {IC_DOCK,
         [&](PLAYER* q) {
             // The launch comes first because a wrecked flight deck would have stopped it too.
             launched(q);
             q->components[43].integrity = 0;
         },
         "FLIGHT DECK IS BADLY DAMAGED"},
        {IC_DOCK,
         [&](PLAYER* q) {
             // The power is cut after the launch, which needs it as well.
             launched(q);
             q->power_allocation[14] = 0;
         },
         "LAUNCH CONTROL NEEDS POWER"},
        {IC_DOCK, [](PLAYER* q) { EXPECT_EQ(interceptor_launch(q, 1), nullptr); },
         "INTERCEPTOR 1 IS ALREADY IN A BAY"},
        {SHUTTLE_RECOVER, no_launch_power, "LAUNCH CONTROL NEEDS POWER"},
        {SHUTTLE_RECOVER, wreck(46), "SHUTTLE LAUNCH BAY IS DESTROYED"},
    };
    int row = 0;
    for (const Case& c : cases) {
        // Running both by hand gives each row a fresh game. The order keeps the calls paired: the
        // framework's own SetUp comes before the loop and its TearDown after the last row.
        TearDown();
        SetUp();
        c.change(p);
        const char* got = nullptr;
        switch (c.op) {
            case IC_LAUNCH:
                got = interceptor_launch(p, 0);
                break;
            case SHUTTLE_LAUNCH:
                got = shuttle_launch(p, 0);
                break;
            case IC_DOCK:
                got = interceptor_dock(p, 0);
                break;
            case SHUTTLE_RECOVER:
                got = shuttle_recover(p, 0);
                break;
        }
        // Several rows expect the same text, so the row number is needed to find the one that
        // failed.
        EXPECT_EQ(text_of(got), c.text) << "row " << row;
        ++row;
    }
}

TEST_F(CraftOps, ABrokenCatapultCostsFuelAndKeepsTheCraftAboard) {
    p->components[33].integrity = 0;  // interceptors 2 and 3
    // At 5 points or more an attempt, a full 100 falls below 10 after 19 attempts at the latest,
    // so 20 are enough.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int16_t before = p->interceptors[3].reactor_power;
        EXPECT_NE(interceptor_launch(p, 3), nullptr);
        const int cost = before - p->interceptors[3].reactor_power;
        // Below 20 the cost may be cut short because the power stops at 0, so the range is checked
        // from 20 upwards.
        if (before >= 20) {
            EXPECT_GE(cost, 5);
            EXPECT_LE(cost, 20);
        }
        EXPECT_GE(p->interceptors[3].reactor_power, 0);
        if (p->interceptors[3].reactor_power < 10) break;
    }
    // A failed launch must not have begun to undo the docking: bay and link are as before.
    EXPECT_EQ(p->interceptor_bays[3], 3);
    EXPECT_TRUE(linked(LOCATION_INTERCEPTOR_BAY_1 + 3, LOCATION_INTERCEPTOR_1 + 3));
    // Catapult and fuel are both insufficient now, and the catapult is named, so it is tested
    // first. The text below appears once it is whole again.
    EXPECT_EQ(text_of(interceptor_launch(p, 3)), "INTERCEPTOR 4 LAUNCH CATAPULT IS DESTROYED");
    p->components[33].integrity = 100;
    EXPECT_EQ(text_of(interceptor_launch(p, 3)), "INTERCEPTOR 4 IC REACTOR POWER LESS THAN 10");
    // After the refusal for lack of fuel the craft stands offline.
    EXPECT_EQ(p->interceptors[3].state, CRAFT_OFFLINE);
}

TEST_F(CraftOps, ALaunchLeavesTheBayAndADockTakesTheBestBay) {
    // Launches and docks are reported by this officer, so the message checks below depend on it.
    ASSERT_TRUE(crew_on_station(p, PLACE_TACTICAL_OFFICER));
    const ComponentStatus* c0 = &p->interceptors[1].components[0];
    EXPECT_EQ(c0->location, at(LOCATION_INTERCEPTOR_BAY_1 + 1));
    // Counted before the launch, because the bay lists components of its own besides those of the
    // craft.
    const uint16_t in_bay = at(LOCATION_INTERCEPTOR_BAY_1 + 1)->components.count();
    EXPECT_EQ(interceptor_launch(p, 1), nullptr);
    EXPECT_EQ(p->interceptors[1].state, CRAFT_DEPLOYED);
    EXPECT_EQ(p->interceptor_bays[1], BAY_EMPTY);
    EXPECT_FALSE(linked(LOCATION_INTERCEPTOR_BAY_1 + 1, LOCATION_INTERCEPTOR_1 + 1));
    EXPECT_FALSE(linked(LOCATION_INTERCEPTOR_1 + 1, LOCATION_INTERCEPTOR_BAY_1 + 1));
    // The parts of a craft outside are at no location, and the bay must have dropped them from its
    // list as well.
    for (const ComponentStatus& c : p->interceptors[1].components) EXPECT_EQ(c.location, nullptr);
    EXPECT_EQ(at(LOCATION_INTERCEPTOR_BAY_1 + 1)->components.count(),
              in_bay - INTERCEPTOR_COMPONENTS);
    EXPECT_EQ(sorties(pilot_of(1)), 1);
    EXPECT_EQ(sorties(copilot_of(1)), 1);
    EXPECT_EQ(drain(), std::vector<int>{212});

    // Without the Tactical Officer on station nothing is reported.
    off_station(PLACE_TACTICAL_OFFICER);
    EXPECT_EQ(interceptor_launch(p, 2), nullptr);
    EXPECT_TRUE(drain().empty());

    // Bays 1 and 2 are free and alike: the first wins. Then bay 2 scores
    // better than bay 1.
    EXPECT_EQ(interceptor_dock(p, 2), nullptr);
    EXPECT_EQ(p->interceptor_bays[1], 2);
    EXPECT_TRUE(linked(LOCATION_INTERCEPTOR_BAY_1 + 1, LOCATION_INTERCEPTOR_1 + 2));
    EXPECT_TRUE(linked(LOCATION_INTERCEPTOR_1 + 2, LOCATION_INTERCEPTOR_BAY_1 + 1));
    EXPECT_EQ(at(LOCATION_INTERCEPTOR_BAY_1 + 1)->components.count(), in_bay);
    // Docking has started the readying, so the same craft cannot leave at once.
    EXPECT_EQ(text_of(interceptor_launch(p, 2)), "INTERCEPTOR 3 IS STILL READYING");

    // The state is put back by hand to skip the readying; the launch then leaves bays 1 and 2 both
    // empty.
    p->interceptors[2].state = 6;
    ASSERT_EQ(interceptor_launch(p, 2), nullptr);
    // Component 34 + n is bay n. At 70 against 60 the craft goes to bay 2, although bay 1 was its
    // own before.
    p->components[34 + 1].integrity = 60;
    p->components[34 + 2].integrity = 70;
    p->roster[PLACE_TACTICAL_OFFICER]->duty = DUTY_ON_STATION;
    drain();
    EXPECT_EQ(interceptor_dock(p, 1), nullptr);
    EXPECT_EQ(p->interceptor_bays[2], 1);
    EXPECT_EQ(drain(), std::vector<int>{220});
    // The one bay left, then none.
    EXPECT_EQ(interceptor_stow(p, 2), 1);
    EXPECT_EQ(p->interceptors[2].state, CRAFT_DEPLOYED);  // no readying
    EXPECT_TRUE(drain().empty());
    // Clearing the entry is enough to make the craft count as outside, since stowing looks for it
    // in this table.
    p->interceptor_bays[1] = BAY_EMPTY;  // interceptor 2 out again
    p->components[34 + 1].integrity = 0;
    EXPECT_EQ(interceptor_stow(p, 3), 3);    // already in its bay
    EXPECT_EQ(interceptor_stow(p, 2), 255);  // the one free bay is wrecked
}

TEST_F(CraftOps, ReadyingWithTwoEngineersEndsAtTheEighthTick) {
    ASSERT_TRUE(crew_on_station(p, PLACE_COMBAT_OFFICER));
    // A launch and a dock are the way into readying; a new game starts with the craft ready.
    ASSERT_EQ(interceptor_launch(p, 0), nullptr);
    ASSERT_EQ(interceptor_dock(p, 0), nullptr);
    EXPECT_EQ(p->interceptors[0].state, CRAFT_READYING);
    EXPECT_EQ(p->interceptors[0].readying_minutes, 15);
    EXPECT_EQ(flight_engineer_find(p, 0, 0), 0);  // engineer slots: places 37 and 38
    EXPECT_EQ(flight_engineer_find(p, 0, 1), 1);
    EXPECT_EQ(flight_engineer_find(p, 0, 2), ROSTER_NOBODY);
    // Two engineers share 15 minutes of work: 15 / 2 = 7 in whole numbers. At substep 1 the
    // forecast is one minute shorter.
    EXPECT_EQ(interceptor_ready_time(p, 0), p->clock + 7);
    player_tick_substep = 1;
    EXPECT_EQ(interceptor_ready_time(p, 0), p->clock + 6);
    player_tick_substep = 3;
    // Each tick takes off 2 minutes, one for each engineer, so seven ticks leave 15 - 14 = 1 and
    // the eighth finishes.
    for (int tick = 1; tick <= 7; ++tick) {
        interceptor_ready_tick(p, 0, 1);
        EXPECT_EQ(p->interceptors[0].state, CRAFT_READYING) << tick;
    }
    EXPECT_EQ(p->interceptors[0].readying_minutes, 1);
    interceptor_ready_tick(p, 0, 1);
    EXPECT_EQ(p->interceptors[0].state, CRAFT_READY);
    // The engineers are released with the last tick and can be assigned to other work.
    EXPECT_EQ(flight_engineer_find(p, 0, 0), ROSTER_NOBODY);
    EXPECT_EQ(p->roster[37]->duty, DUTY_NONE);
    // Zero means that no readying is in progress.
    EXPECT_EQ(interceptor_ready_time(p, 0), 0);
}

TEST_F(CraftOps, ReadyingWithoutTheCombatOfficer) {
    off_station(PLACE_COMBAT_OFFICER);
    ASSERT_EQ(interceptor_launch(p, 0), nullptr);
    ASSERT_EQ(interceptor_dock(p, 0), nullptr);
    // Nobody assigns engineers: offline at once.
    EXPECT_EQ(p->interceptors[0].state, CRAFT_OFFLINE);
    // The work is also longer than the 15 minutes with the officer present, by 10 to 20.
    EXPECT_GE(p->interceptors[0].readying_minutes, 25);
    EXPECT_LE(p->interceptors[0].readying_minutes, 35);

    // Readying with its engineers gone: offline at the next tick.
    p->interceptors[0].state = CRAFT_READYING;
    interceptor_ready_tick(p, 0, 1);
    EXPECT_EQ(p->interceptors[0].state, CRAFT_OFFLINE);
    // Offline with an intact catapult starts again (and goes offline for
    // want of engineers); with catapult 32 destroyed it stays as it is.
    p->roster[PLACE_COMBAT_OFFICER]->duty = DUTY_ON_STATION;
    // With the officer back the new start holds, and the state after the tick is readying.
    interceptor_ready_tick(p, 0, 1);
    EXPECT_EQ(p->interceptors[0].state, CRAFT_READYING);
    p->interceptors[0].state = CRAFT_OFFLINE;
    p->components[32].integrity = 0;
    interceptor_ready_tick(p, 0, 1);
    EXPECT_EQ(p->interceptors[0].state, CRAFT_OFFLINE);
}

TEST_F(CraftOps, RefuellingFromTheStockUpToTheReactorsIntegrity) {
    InterceptorRecord& ic = p->interceptors[0];
    // Docking needs a craft that is out, so it is launched first and its reactor is run down
    // afterwards.
    ASSERT_EQ(interceptor_launch(p, 0), nullptr);
    ic.reactor_power = 50;
    ic.components[6].integrity = 75;
    ASSERT_EQ(interceptor_dock(p, 0), nullptr);
    p->stock[71] = 100;
    // Ten points a tick until the reactor's integrity of 75 caps the power.
    const std::vector<int16_t> power = {60, 70, 75, 75};
    for (size_t tick = 0; tick < power.size(); ++tick) {
        interceptor_ready_tick(p, 0, 1);
        EXPECT_EQ(ic.reactor_power, power[tick]) << tick;
    }
    // Three ticks draw ten each, the third one too although the cap lets just five of them count;
    // the fourth draws nothing.
    EXPECT_EQ(p->stock[71], 70);
    // From 95 to a full 100 takes the five that are missing; too few in stock
    // gives what is left.
    ic.components[6].integrity = 100;
    ic.reactor_power = 95;
    interceptor_ready_tick(p, 0, 1);
    EXPECT_EQ(ic.reactor_power, 100);
    EXPECT_EQ(p->stock[71], 65);
    // Three in stock for a wish of ten: the power rises by three and the stock ends at 0, not
    // below.
    ic.reactor_power = 40;
    p->stock[71] = 3;
    interceptor_ready_tick(p, 0, 1);
    EXPECT_EQ(ic.reactor_power, 43);
    EXPECT_EQ(p->stock[71], 0);
}

TEST_F(CraftOps, PartsUnderRepairWithoutAnEngineerAreSuspended) {
    InterceptorRecord& ic = p->interceptors[0];
    ASSERT_EQ(interceptor_launch(p, 0), nullptr);
    // The part is marked while the craft is out, so the dock finds repair work and sets the
    // engineering state instead of readying.
    ic.components[3].status = COMPONENT_UNDER_REPAIR;
    ASSERT_EQ(interceptor_dock(p, 0), nullptr);
    EXPECT_EQ(ic.state, CRAFT_ENGINEERING);
    EXPECT_EQ(text_of(interceptor_launch(p, 0)), "INTERCEPTOR 1 IS UNDER REPAIR");
    // No one has this part as a duty, so the tick suspends the repair first and then finds nothing
    // that holds up the readying.
    interceptor_ready_tick(p, 0, 1);
    EXPECT_EQ(ic.components[3].status, COMPONENT_SUSPENDED);
    EXPECT_EQ(ic.state, CRAFT_READYING);  // nothing under repair: readying again
}

TEST_F(CraftOps, RearmFromStockOrTheWeaponsFamily) {
    InterceptorRecord& ic = p->interceptors[0];
    interceptor_set_mission(&ic, 0);
    // Rearming fills empty slots, so the loadout that came with the mission has to go first.
    for (int16_t& w : ic.weapons) w = EMPTY_WEAPON_SLOT;
    // With all weapon kinds at 0 the five of kind 259 are all that can really be taken.
    for (int kind = 257; kind <= 285; ++kind) p->stock[kind] = 0;
    player_capacity_reset(p);
    p->stock[259] = 5;
    // Kind 258's family, loaded in turn with none in stock: the slot ends
    // with the family's last kind.
    const char* name = weapon_name(weapon_record(258 - 257));
    int last = -1;
    // A family is the kinds whose names share their first three characters. Record r is kind 257 +
    // r, so the last match gives the kind expected in the slots that cannot be served from stock.
    for (int r = 0; r < WEAPONS_RECORDS; ++r)
        if (std::string(weapon_name(weapon_record(r))).compare(0, 3, name, 3) == 0) last = 257 + r;
    ASSERT_GE(last, 258);

    // With these two modes the rearm must leave the slots alone; mode 11 below loads them.
    for (uint8_t mode : {0, 12}) {
        ic.rearm_mode = mode;
        interceptor_rearm(p, 0);
        EXPECT_EQ(ic.weapons[0], EMPTY_WEAPON_SLOT) << int(mode);
    }
    ic.rearm_mode = 11;
    interceptor_rearm(p, 0);
    EXPECT_EQ(ic.weapons[0], 259);
    EXPECT_EQ(ic.weapons[1], 259);
    // Slots 0 and 1 took one each, 5 - 2 = 3.
    EXPECT_EQ(p->stock[259], 3);
    EXPECT_EQ(ic.weapons[2], last);
    EXPECT_EQ(ic.weapons[3], last);
    // Slots 2 and 3 were loaded without stock, which must not push a count below 0.
    for (int kind = 257; kind <= 285; ++kind) EXPECT_GE(p->stock[kind], 0);

    // No mission: the slots stay as they are.
    ic.mission = MISSION_UNASSIGNED;
    // A marker in the slot would show if a rearm without a mission still wrote to it.
    ic.weapons[0] = 270;
    interceptor_rearm(p, 0);
    EXPECT_EQ(ic.weapons[0], 270);
}

TEST_F(CraftOps, ReadyingEndsWithTheRearmWhileTheTacticalOfficerIsOnStation) {
    InterceptorRecord& ic = p->interceptors[0];
    interceptor_set_mission(&ic, 1);
    // Emptied before the launch, so what the slots hold at the end was loaded by the readying.
    for (int16_t& w : ic.weapons) w = EMPTY_WEAPON_SLOT;
    ASSERT_EQ(interceptor_launch(p, 0), nullptr);
    ASSERT_EQ(interceptor_dock(p, 0), nullptr);
    // Two engineers need eight ticks for the 15 minutes, and the rearm comes with the last step.
    for (int tick = 0; tick < 8; ++tick) interceptor_ready_tick(p, 0, 1);
    ASSERT_EQ(ic.state, CRAFT_READY);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ic.weapons[i], interceptor_loadouts[1][i]) << i;
}

TEST_F(CraftOps, PodsAndLosses) {
    // Evacuating moves both pilots to duty 311. A recovered pod frees them and a lost one kills
    // them, while the craft is destroyed either way.
    interceptor_evacuate(p, 1);
    EXPECT_EQ(p->interceptors[1].state, CRAFT_POD);
    EXPECT_EQ(p->roster[pilot_of(1)]->duty, 311);
    EXPECT_EQ(p->roster[copilot_of(1)]->duty, 311);
    interceptor_pod_recovered(p, 1);
    EXPECT_EQ(p->roster[pilot_of(1)]->duty, DUTY_NONE);
    EXPECT_EQ(p->interceptors[1].state, CRAFT_DESTROYED);
    interceptor_evacuate(p, 2);
    interceptor_pod_lost(p, 2);
    EXPECT_TRUE(p->roster[pilot_of(2)]->flags & CREW_DEAD);
    EXPECT_TRUE(p->roster[copilot_of(2)]->flags & CREW_DEAD);
    EXPECT_EQ(p->interceptors[2].state, CRAFT_DESTROYED);
    EXPECT_EQ(drain(), (std::vector<int>{224, 228, 225}));

    // Lost in its bay: the crew aboard dies, the bay is free.
    crew_place_at(p, pilot_of(3), LOCATION_INTERCEPTOR_1 + 3);
    interceptor_lost(p, 3);
    EXPECT_EQ(p->interceptors[3].state, CRAFT_DESTROYED);
    EXPECT_TRUE(p->roster[pilot_of(3)]->flags & CREW_DEAD);
    EXPECT_FALSE(p->roster[PLACE_COMMANDER]->flags & CREW_DEAD);
    EXPECT_EQ(p->interceptor_bays[3], BAY_EMPTY);
    EXPECT_EQ(drain(), std::vector<int>{238});

    crew_place_at(p, 120, LOCATION_SHUTTLE_1 + 2);
    shuttle_lost(p, 2);
    // Shuttle 2 still carries its own drone and ATV from the start of the game, so both are lost
    // with it.
    EXPECT_EQ(p->shuttles[2].state, CRAFT_DESTROYED);
    EXPECT_EQ(p->drones[2].state, CRAFT_DESTROYED);
    EXPECT_EQ(p->atvs[2].state, CRAFT_DESTROYED);
    EXPECT_EQ(p->shuttles[2].carried_atv, NO_CARRIED_CRAFT);
    EXPECT_EQ(p->shuttles[2].carried_drone, NO_CARRIED_CRAFT);
    EXPECT_EQ(drain(), std::vector<int>{265});
    atv_lost(p, 1);
    EXPECT_EQ(p->atvs[1].state, CRAFT_DESTROYED);
}

TEST_F(CraftOps, ShuttleLaunchRecoverAndStow) {
    ShuttleRecord& s = p->shuttles[1];
    EXPECT_EQ(shuttle_launch(p, 1), nullptr);
    EXPECT_EQ(s.state, CRAFT_DEPLOYED);
    // The link is stored on both sides, and a launch has to remove both.
    EXPECT_FALSE(linked(LOCATION_SHUTTLE_1 + 1, LOCATION_SHUTTLE_LAUNCH_BAY));
    EXPECT_FALSE(linked(LOCATION_SHUTTLE_LAUNCH_BAY, LOCATION_SHUTTLE_1 + 1));
    for (const ComponentStatus& c : s.components) EXPECT_EQ(c.location, nullptr);
    // The carried ATV leaves with the shuttle, so its components go off the map too.
    for (const ComponentStatus& c : p->atvs[1].components) EXPECT_EQ(c.location, nullptr);
    EXPECT_EQ(drain(), std::vector<int>{252});

    // Duty 328 together with the place aboard makes person 120 one of this shuttle's crew; the
    // recovery puts that person back on station.
    p->roster[120]->duty = 328;
    crew_place_at(p, 120, LOCATION_SHUTTLE_1 + 1);
    EXPECT_EQ(crew_find_on_shuttle(p, 1, 0), 120);
    EXPECT_EQ(shuttle_recover(p, 1), nullptr);
    EXPECT_EQ(s.state, CRAFT_READY);
    EXPECT_TRUE(linked(LOCATION_SHUTTLE_1 + 1, LOCATION_SHUTTLE_LAUNCH_BAY));
    EXPECT_TRUE(linked(LOCATION_SHUTTLE_LAUNCH_BAY, LOCATION_SHUTTLE_1 + 1));
    // The components come back to two places: the shuttle's to the flight deck, those of the ATV
    // it carries to the launch bay.
    for (const ComponentStatus& c : s.components) EXPECT_EQ(c.location, at(LOCATION_FLIGHT_DECK));
    for (const ComponentStatus& c : p->atvs[1].components)
        EXPECT_EQ(c.location, at(LOCATION_SHUTTLE_LAUNCH_BAY));
    EXPECT_EQ(p->roster[120]->duty, DUTY_ON_STATION);
    EXPECT_EQ(drain(), std::vector<int>{260});

    // Stowing again adds no second link or listing.
    const uint16_t listed = at(LOCATION_FLIGHT_DECK)->components.count();
    const uint16_t links = at(LOCATION_SHUTTLE_LAUNCH_BAY)->neighbours.count();
    // A state that recovery would overwrite, to show that stowing leaves it as it is.
    s.state = 15;
    shuttle_stow(p, 1);
    EXPECT_EQ(s.state, 15);
    EXPECT_EQ(at(LOCATION_FLIGHT_DECK)->components.count(), listed);
    EXPECT_EQ(at(LOCATION_SHUTTLE_LAUNCH_BAY)->neighbours.count(), links);
    EXPECT_TRUE(drain().empty());
}

TEST_F(CraftOps, CapacitiesCountCarriedCraft) {
    const int32_t atv = item_weight(item_record(98));
    const int32_t drone = item_weight(item_record(188));
    const int32_t unit = item_weight(item_record(4));
    ASSERT_GT(unit, 0);
    // A shuttle holds 1500 by weight, and the craft it carries count against that just like cargo.
    EXPECT_EQ(shuttle_free_capacity(p, 0), 1500 - atv - drone);
    // As many units as fit into 1500 on their own. With the two craft on top the result goes below
    // 0 and is not cut off there.
    p->shuttles[0].cargo[4] = static_cast<int16_t>(1500 / unit);
    EXPECT_LT(shuttle_free_capacity(p, 0), 0);
    EXPECT_EQ(shuttle_free_capacity(p, 0), 1500 - (1500 / unit) * unit - atv - drone);
    p->shuttles[0].carried_atv = p->shuttles[0].carried_drone = NO_CARRIED_CRAFT;
    EXPECT_EQ(shuttle_free_capacity(p, 0), 1500 - (1500 / unit) * unit);
    p->atvs[0].cargo[4] = 2;
    EXPECT_EQ(atv_free_capacity(p, 0), 500 - 2 * unit);
}

TEST_F(CraftOps, ADroneMinesAtMostADay) {
    shuttle_deploy_drone(p, 0, 17);
    MiningDroneRecord& d = p->drones[0];
    EXPECT_EQ(d.state, CRAFT_DEPLOYED);
    EXPECT_EQ(d.place, 17);
    EXPECT_EQ(d.mining_start, p->clock);
    EXPECT_EQ(p->shuttles[0].carried_drone, NO_CARRIED_CRAFT);
    EXPECT_EQ(drone_status_text(p, 0), "MINING ON " + std::string(navdata_name(navdata_root, 17)));
    // 1 is a refusal and 0 a success. Both refusals must leave the drone mining for the retrieval
    // further down.
    EXPECT_EQ(shuttle_retrieve_drone(p, 0, 1), 1);  // shuttle 1 carries drone 1
    EXPECT_EQ(shuttle_retrieve_drone(p, 1, 0), 1);  // drone 1 is not mining
    // 2880 minutes are two days, twice what counts, so the total must stay at the limit of 1000.
    p->clock += 2880;
    EXPECT_EQ(shuttle_retrieve_drone(p, 0, 0), 0);
    EXPECT_EQ(d.state, CRAFT_READY);
    EXPECT_EQ(d.mining_end, p->clock);
    EXPECT_EQ(p->shuttles[0].carried_drone, 0);
    int total = 0;
    for (int i = 0; i < 5; ++i) {
        total += d.ore_amounts[i];
        EXPECT_GE(d.ore_kinds[i], 42);
        EXPECT_LE(d.ore_kinds[i], 94);
        // The five kinds have to differ, or one ore would take up two entries.
        for (int j = 0; j < i; ++j) EXPECT_NE(d.ore_kinds[i], d.ore_kinds[j]);
    }
    EXPECT_LE(total, 1000);
    // Each of the five shares loses less than 1 by rounding down, so the sum is above 995.
    EXPECT_GE(total, 996);  // five shares, each cut down
    EXPECT_EQ(drone_status_text(p, 0), std::string("LOADED ON SHUTTLE 1"));
}

TEST_F(CraftOps, AllFiveWeightsZeroMineNothing) {
    // A seed whose next five draws all scale to 0 out of 10.
    uint32_t seed = 0;
    // Searching with the generator itself avoids a fixed seed that holds for one formula. Five
    // zeros in a row come up about once in 100,000 tries, far within the bound below.
    for (;; ++seed) {
        game_srand(seed);
        int zeros = 0;
        while (zeros < 5 && (game_rand() * 10) / 32768 == 0) ++zeros;
        if (zeros == 5) break;
        ASSERT_LT(seed, 5000000u);
    }
    shuttle_deploy_drone(p, 0, 17);
    // Half a day has passed, so an empty result comes from the weights and not from a lack of
    // mining time.
    p->clock += 720;
    // Seeded right before the call, so the weights are the next five draws. Their sum is 0, and
    // the shares must not be divided by it.
    game_srand(seed);
    EXPECT_EQ(shuttle_retrieve_drone(p, 0, 0), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p->drones[0].ore_amounts[i], 0);
}

TEST_F(CraftOps, ATVAndDroneTexts) {
    struct Case {
        int16_t state;
        uint8_t carried_by_shuttle_2;
        const char* atv;
        const char* drone;
    } cases[] = {
        {3, 99, "DESTROYED", "DESTROYED"},
        {6, 1, "LOADED ON SHUTTLE 2", "LOADED ON SHUTTLE 2"},
        {6, 99, "AVAILABLE", "AVAILABLE"},
        {7, 99, "UNKNOWN", "UNKNOWN"},
    };
    // Unloaded everywhere first, because the texts look for the carrying shuttle and another one
    // could answer.
    for (int s = 0; s < 4; ++s) p->shuttles[s].carried_atv = p->shuttles[s].carried_drone = 99;
    for (const Case& c : cases) {
        p->atvs[1].state = p->drones[1].state = c.state;
        p->shuttles[1].carried_atv = p->shuttles[1].carried_drone = c.carried_by_shuttle_2;
        EXPECT_STREQ(atv_status_text(p, 1), c.atv);
        EXPECT_STREQ(drone_status_text(p, 1), c.drone);
    }
    // Loaded again so that the deployment has something to take off the shuttle.
    p->shuttles[1].carried_atv = 1;
    shuttle_deploy_atv(p, 1, 5);
    EXPECT_EQ(p->atvs[1].state, CRAFT_DEPLOYED);
    EXPECT_EQ(p->atvs[1].place, 5);
    EXPECT_EQ(p->shuttles[1].carried_atv, NO_CARRIED_CRAFT);
    EXPECT_EQ(atv_status_text(p, 1), "DEPLOYED ON " + std::string(navdata_name(navdata_root, 5)));
    EXPECT_STREQ(craft_status_name(15), "AT BASE");
}

TEST_F(CraftOps, DamageToCraftSystems) {
    // The cockpit hurts only filled seats.
    p->roster[copilot_of(0)]->duty = DUTY_NONE;
    const int8_t pilot = p->roster[pilot_of(0)]->health;
    // The free seat's person is noted too, to show that a hit looks at who is on duty there and
    // not at the roster place alone.
    const int8_t free_seat = p->roster[copilot_of(0)]->health;
    interceptor_damage_system(p, 0, 15, 40);
    EXPECT_EQ(p->interceptors[0].components[15].integrity, 60);
    EXPECT_LT(p->roster[pilot_of(0)]->health, pilot);
    EXPECT_EQ(p->roster[copilot_of(0)]->health, free_seat);

    // A hold hit far past 100 % leaves every count at 0, never below; the
    // carried ATV takes a hit and the drone's ore shrinks.
    ShuttleRecord& s = p->shuttles[0];
    s.cargo[4] = 7;
    s.cargo[26] = 300;
    MiningDroneRecord& d = p->drones[0];
    d.ore_kinds[0] = 50;
    d.ore_amounts[0] = 100;
    d.ore_kinds[1] = 51;
    d.ore_amounts[1] = 1;
    // Which ATV component takes the hit is left open, so the test compares the sum over all of
    // them.
    int atv_integrity = 0;
    for (const ComponentStatus& c : p->atvs[0].components) atv_integrity += c.integrity;
    shuttle_damage_system(p, 0, 11, 300);
    EXPECT_EQ(s.components[11].integrity, 0);
    EXPECT_EQ(s.cargo[4], 0);
    EXPECT_EQ(s.cargo[26], 0);
    int atv_after = 0;
    for (const ComponentStatus& c : p->atvs[0].components) atv_after += c.integrity;
    EXPECT_LT(atv_after, atv_integrity);
    EXPECT_EQ(d.ore_amounts[0], 0);
    EXPECT_EQ(d.ore_kinds[0], 9999);
    // A single unit of ore shrinks to 0, and an entry without ore loses its kind as well.
    EXPECT_EQ(d.ore_kinds[1], 9999);

    p->atvs[2].cargo[4] = 10;
    atv_damage_system(p, 2, 13, 30);  // e = 10: 10 to 19 percent
    // 10 to 19 percent of ten units is one whole unit after rounding down, whatever was drawn.
    EXPECT_EQ(p->atvs[2].cargo[4], 9);
    // Component 13 is the hold of an ATV; a hit elsewhere costs no cargo.
    atv_damage_system(p, 2, 0, 30);  // not the hold
    EXPECT_EQ(p->atvs[2].cargo[4], 9);

    // Condition 100 - 85 = 15 survives; falling to 14 destroys.
    drone_damage(p, 1, 85);
    EXPECT_EQ(p->drones[1].condition, 15);
    EXPECT_EQ(p->drones[1].state, CRAFT_READY);
    drone_damage(p, 1, 1);
    EXPECT_EQ(p->drones[1].state, CRAFT_DESTROYED);
    // The destroying hit changes the state but leaves the condition at its last value, so the
    // state is what tells a lost drone.
    EXPECT_EQ(p->drones[1].condition, 15);
    drone_damage(p, 2, 86);
    EXPECT_EQ(p->drones[2].state, CRAFT_DESTROYED);
}

// Adds people to the flight deck fixture: a team is ready to leave when it is in the transporter
// room with duty 326, and both are needed.
class Transporter : public CraftOps {
   protected:
    // n persons from place `first` on waiting in the transporter room.
    void team(int n, int first = 77) {
        for (int place = first; place < first + n; ++place) {
            crew_place_at(p, place, LOCATION_TRANSPORTER_ROOM);
            p->roster[place]->duty = 326;
        }
    }
    int dead() {
        int n = 0;
        // Covers places 77 to 116, which is the largest team used here, 40 persons.
        for (int place = 77; place < 117; ++place) n += (p->roster[place]->flags & CREW_DEAD) != 0;
        return n;
    }
};

TEST_F(Transporter, Refusals) {
    struct Case {
        std::function<void(PLAYER*)> change;
        const char* text;
    } cases[] = {
        {[](PLAYER* q) { q->roster[PLACE_TACTICAL_OFFICER]->duty = DUTY_NONE; },
         "TACTICAL OFFICER NOT ON-STATION"},
        {[](PLAYER* q) { q->components[6].integrity = 14; }, "TRANSPORTER IS DESTROYED"},
        {[](PLAYER* q) { q->power_allocation[16] = 0; }, "TRANSPORTER NEEDS POWER"},
        {[](PLAYER* q) { q->components[12].integrity = 0; }, "TACTICAL COMPUTER IS DESTROYED"},
        {[](PLAYER*) {}, "NOONE READY TO TRANSPORT"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        c.change(p);
        // A refusal changes nothing, so the extraction can be tried in the same game and must give
        // the same reason.
        EXPECT_STREQ(transporter_deploy(p, 20), c.text);
        EXPECT_STREQ(transporter_extract(p, 20), c.text);
    }
}

TEST_F(Transporter, DeployAndExtract) {
    // A team of one, as the text has a singular form.
    team(1);
    EXPECT_STREQ(transporter_deploy(p, 20), "1 PERSON DEPLOYED");
    CrewMember* m = p->roster[77];
    EXPECT_EQ(m->duty, DUTY_PLANET);
    EXPECT_EQ(m->place_id, 20);
    EXPECT_EQ(m->current_location, at(LOCATION_PLANET));
    EXPECT_EQ(at(LOCATION_TRANSPORTER_ROOM)->persons.count(), 0);
    team(3, 78);
    EXPECT_STREQ(transporter_deploy(p, 21), "3 PEOPLE DEPLOYED");
    // Duty 343 marks a person on the planet as waiting to be fetched. Person 80 is then set back
    // and must stay behind.
    for (int place = 77; place < 81; ++place) p->roster[place]->duty = 343;
    p->roster[80]->duty = DUTY_PLANET;  // not waiting
    // A prisoner needs the active flag, the location, the duty and the place number to be fetched.
    // With persons 78 and 79 this makes the three.
    p->roster[PLACE_FIRST_PRISONER]->flags = CREW_ACTIVE;
    crew_place_at(p, PLACE_FIRST_PRISONER, LOCATION_PLANET);
    p->roster[PLACE_FIRST_PRISONER]->duty = 343;
    p->roster[PLACE_FIRST_PRISONER]->place_id = 21;
    EXPECT_STREQ(transporter_extract(p, 21), "3 PEOPLE EXTRACTED");
    EXPECT_EQ(p->roster[80]->current_location, at(LOCATION_PLANET));
    EXPECT_EQ(p->roster[77]->current_location, at(LOCATION_PLANET));  // left at place 20
    EXPECT_EQ(p->roster[78]->current_location, at(LOCATION_TRANSPORTER_ROOM));
    EXPECT_EQ(p->roster[78]->duty, DUTY_NONE);
    // The prisoner comes back on station, while the crew member above is left without a duty.
    EXPECT_EQ(p->roster[PLACE_FIRST_PRISONER]->duty, DUTY_ON_STATION);
    EXPECT_STREQ(transporter_extract(p, 20), "1 PERSON EXTRACTED");
}

TEST_F(Transporter, DeathsOnlyAtIntegrity25OrBelow) {
    // 26 is the lowest integrity at which no one dies, and the full team makes it unlikely that
    // this holds by chance.
    p->components[6].integrity = 26;
    team(40);
    EXPECT_STREQ(transporter_deploy(p, 20), "40 PEOPLE DEPLOYED");
    EXPECT_EQ(dead(), 0);

    // The first team is already on the planet, so the second half needs a new game.
    TearDown();
    SetUp();
    p->components[6].integrity = 25;
    team(40);
    // The same draws decide who dies: one in ten.
    game_srand(3);
    int expected = 0;
    for (int i = 0; i < 40; ++i) expected += (game_rand() * 10) / 32768 == 0;
    // If no one died with this seed, the malfunction text would not be tested at all.
    ASSERT_GT(expected, 0);
    game_srand(3);
    EXPECT_EQ(std::string(transporter_deploy(p, 20)),
              "TRANSPORTER MALFUNCTION - " + std::to_string(expected) + " DEAD");
    EXPECT_EQ(dead(), expected);
    // The dead are not put down on the planet, so the survivors alone are listed there.
    EXPECT_EQ(at(LOCATION_PLANET)->persons.count(), 40 - expected);
}

}  // namespace
