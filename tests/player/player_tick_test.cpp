/*
 * Drives a new game tick by tick and checks what player_tick and the ship, stock and crew
 * operations around it do to the record. Five ticks make one game minute; the global
 * player_tick_substep says which fifth comes next, and many tests set it directly to run a single
 * sub-step. A tick changes the record, may add messages to the communications log and returns a
 * report number, or 0. Further tests call the stock, reload, loss and replacement functions
 * without ticking. The last one replays three days from a seed and compares whole record images,
 * so the draws from the random generator and their order are part of what is tested.
 */
#include "player/player_tick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global.h"
#include "core/paths.h"
#include "core/random.h"
#include "player/comm_log.h"
#include "player/component.h"
#include "player/craft_ops.h"
#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/location.h"
#include "player/player_names.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "player/setup_file.h"
#include "player/ship_layout.h"
#include "player/ship_power.h"
#include "player/ship_systems.h"
#include "shell/handover.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class PlayerTick : public NewGameTest {
   protected:
    void SetUp() override {
        // The item tables must be in place before the new game, whose opening stocks come from
        // them. The sub-step is a global and would otherwise keep the position the previous test
        // left it in.
        install_sample_idx_tables();
        start_new_game(19);
        player_tick_substep = 0;
    }
    // The argument counts ticks, not minutes: minute(50) is ten minutes. Only the report of the
    // last tick is returned, and whole minutes come out only if the sub-step is 0 at the start.
    int minute(int ticks = 5) {
        int last = 0;
        for (int t = 0; t < ticks; ++t) last = player_tick(p);
        return last;
    }
};

TEST_F(PlayerTick, FiveTicksAreAMinuteAndEachReportReachesTheCaller) {
    const int32_t clock = p->clock;
    EXPECT_EQ(minute(), 0);
    EXPECT_EQ(p->clock, clock + 1);
    EXPECT_EQ(p->minutes_elapsed, 1);
    EXPECT_EQ(player_tick_substep, 0);

    struct Case {
        int substep;
        int report;
    } cases[] = {{0, 5}, {3, 6}, {4, 10}};
    // All three causes are set before the first tick, so the reports also show that each is looked
    // at in its own sub-step: the first case returns 5 although the escapee and the violations are
    // already there.
    p->components[42].integrity = 14;  // the reactor fails in sub-step 0
    const int escapee = crew_add_prisoner(p, LOCATION_INTERCEPTOR_1);
    p->roster[escapee]->duty = DUTY_ESCAPED;  // takes IC1 in sub-step 3
    p->game_mode = 1;
    p->violations = 10;  // court-martialled in sub-step 4
    for (const Case& c : cases) {
        SCOPED_TRACE(c.substep);
        player_tick_substep = static_cast<int16_t>(c.substep);
        EXPECT_EQ(player_tick(p), c.report);
        // The sub-step advances even on a tick that reports something, and 4 wraps round to 0.
        EXPECT_EQ(player_tick_substep, (c.substep + 1) % 5);
    }
    EXPECT_EQ(p->career_status, CAREER_COURT_MARSHALLED);
}

TEST_F(PlayerTick, DayHeadingsAfter420MinutesAndThenDaily) {
    TempDir dir;
    char home[] = ".";
    // home_dir is made to point at a local array, so the old pointer has to be put back before the
    // test returns.
    char* saved = home_dir;
    home_dir = home;
    setup_options[SETUP_PLAYER_SLOT] = 0;
    EXPECT_EQ(p->day_heading_countdown, 420);
    // This is 2095 ticks, or 419 minutes, one short of the countdown, so no log may exist yet.
    minute(5 * 419);
    EXPECT_FALSE(std::filesystem::exists(dir.host("PLAYER0.LOG")));
    minute();
    // The first interval only reaches midnight; from here on a full day of 1440 minutes is counted
    // down.
    EXPECT_EQ(p->day_heading_countdown, 1440);
    minute(5 * 1440);
    const std::string log = dir.read("PLAYER0.LOG");
    const std::string first = std::string("[") + game_date_string(136380 + 420) + "]";
    const std::string second = std::string("[") + game_date_string(136380 + 420 + 1440) + "]";
    // The literals contain zero bytes, so their length of 3 is given explicitly; otherwise the
    // string would end at the first zero.
    EXPECT_EQ(log, first + std::string("\0 \0", 3) + second + std::string("\0 \0", 3));
    home_dir = saved;
}

TEST_F(PlayerTick, EvacuationStepsFollowEverySubStep) {
    p->ship_condition = CONDITION_EVACUATE;
    CrewMember* marine = p->roster[77];
    crew_go_to_location(marine, LOCATION_TROOP_DEPLOYMENT_BAY);  // 10, 7, 1, 40, 42
    // The two ticks run sub-steps 2 and 3, neither of which ends a minute, so the marine's
    // progress must come from the sub-steps themselves.
    player_tick_substep = 2;
    player_tick(p);
    EXPECT_EQ(marine->current_location_id, LOCATION_TURBO_SHAFT);
    player_tick(p);
    EXPECT_EQ(marine->current_location_id, LOCATION_TROOP_DEPLOYMENT_BAY);
}

TEST_F(PlayerTick, ModeTwentyOneSkipsTheCrewAndTheReports) {
    p->game_mode = 21;
    p->roster[2]->duty = DUTY_NONE;  // would report going off station
    crew_kill(p->roster[PLACE_MEDICAL_OFFICER]);
    p->roster[30]->hunger = 100;
    // Ten minutes pass. The clock still moves by 10, while hunger stays at 100, the dead officer
    // stays dead and no message appears.
    minute(50);
    EXPECT_EQ(p->roster[30]->hunger, 100);
    EXPECT_EQ(p->roster[PLACE_MEDICAL_OFFICER]->flags, CREW_DEAD);
    EXPECT_EQ(comlst_count(p), 0);
    EXPECT_EQ(p->clock, 136380 + 10);
}

TEST_F(PlayerTick, MoreMarinesReadyAreReported) {
    static_cast<Marine*>(p->roster[77])->countdown = 0;
    crew_place_at(p, 77, LOCATION_TROOP_DEPLOYMENT_BAY);
    p->roster[77]->duty = DUTY_PREP_FOR_COMBAT;
    // With the countdown at 1, a single tick of sub-step 1 is enough to make the marine ready.
    static_cast<Marine*>(p->roster[77])->countdown = 1;
    player_tick_substep = 1;
    player_tick(p);
    EXPECT_TRUE(p->roster[77]->flags & CREW_READY);
    // Once the message is in the log, the field that announces the change reads -1.
    EXPECT_EQ(p->marines_ready_change, -1);
    ASSERT_EQ(comlst_count(p), 1);
    EXPECT_EQ(p->comm_log->current()->message, 402);
}

TEST_F(PlayerTick, KindThreeThirtyNineNowAndThenMakesAWornSystemAsNew) {
    p->game_mode = 0;
    // Puts the sub-step back to 4 before the tick, so the other four never run and cannot add
    // random draws of their own.
    auto substep4 = [this] {
        player_tick_substep = 4;
        player_tick(p);
    };
    // Without the kind nothing is drawn and nothing repaired.
    p->stock[339] = 0;
    p->components[7].integrity = 50;
    game_srand(3);
    // Comparing the generator's state before and after detects even a draw whose result is thrown
    // away.
    const uint32_t state = game_rand_state();
    for (int i = 0; i < 200; ++i) substep4();
    EXPECT_EQ(game_rand_state(), state);
    EXPECT_EQ(p->components[7].integrity, 50);

    // With every system whole there is nothing to pick: one draw a minute,
    // never an index.
    p->components[7].integrity = 100;
    p->stock[339] = 1;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        game_srand(seed);
        // Makes exactly one draw from the seed and keeps the resulting state. The tick then starts
        // from the same seed, so an extra draw for picking a system would leave a different state.
        // With a chance of one in ten, about 6 of the 60 seeds should reach that point.
        game_rand();
        const uint32_t one_draw = game_rand_state();
        game_srand(seed);
        substep4();
        EXPECT_EQ(game_rand_state(), one_draw);
    }

    // A worn system is made as new in its room, in a tenth of the minutes.
    Location* room = p->components[7].location;
    // Only one system is worn, so the random pick can have just one result.
    p->components[7].integrity = 50;
    game_srand(11);
    int minutes = 0;
    // The limit keeps the test from hanging if the repair does not come; at one chance in ten,
    // 1000 minutes without it are practically impossible.
    while (minutes < 1000 && p->components[7].integrity != 100) {
        substep4();
        ++minutes;
    }
    EXPECT_EQ(p->components[7].integrity, 100);
    EXPECT_GT(minutes, 0);
    EXPECT_LT(minutes, 1000);
    EXPECT_EQ(p->components[7].location, room);
    EXPECT_EQ(p->stock[339], 1);  // the kind is not used up
}

// --- Stocks ---------------------------------------------------------------------------

TEST_F(PlayerTick, StockOverflowRules) {
    // Kind 4: storage class 0, weight 5.
    ASSERT_EQ(item_storage_class(item_record(4)), 0);
    // The numbers in the table hold only for this class and weight, so the test stops here if the
    // sample data differ.
    ASSERT_EQ(item_weight(item_record(4)), 5);
    // The result is what did not fit. In the first case 10 units weigh 50 against a room of 20, so
    // (50 - 20) / 5 + 1 = 7 stay out and 3 go in, using 15 and leaving 5. In the second, 5 are
    // asked back but only 3 are there: the result is -2 and the room grows by 15. In the third,
    // 10000 units weigh 50000, and (50000 - 20) / 5 + 1 = 9997.
    struct Case {
        int16_t stock, room;
        int32_t count;
        int32_t result;
        int16_t stock_after, room_after;
    } cases[] = {
        {0, 20, 10, 7, 3, 5},        // (50 - 20) / 5 + 1
        {3, 100, -5, -2, 0, 115},    // the shortfall; the capacity grows by what left
        {0, 20, 10000, 9997, 3, 5},  // a weight past 32767 does not wrap into fitting
        {4, 0, 10, 10, 4, 0},        // a full hold takes nothing, and gives nothing
        {4, -5, 2, 2, 4, -5},        // nor one already past its capacity
        {0, 50, 10, 0, 10, 0},       // an exact fit fits
        {0, 49, 10, 1, 9, 4},        // one short counts a whole unit
        {2, 20, 0, 0, 2, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stock << " " << c.room << " " << c.count);
        p->stock[4] = c.stock;
        p->storage_room[0] = c.room;
        // Asking for the overflow must leave the record alone: the add that follows gives the same
        // result and ends at the stock and room worked out from the starting values.
        EXPECT_EQ(player_item_overflow(p, 4, c.count), c.result);
        EXPECT_EQ(player_add_items(p, 4, c.count), c.result);
        EXPECT_EQ(p->stock[4], c.stock_after);
        EXPECT_EQ(p->storage_room[0], c.room_after);
    }
    // Fixed limits, and no stock past 32767.
    p->stock[58] = 490;
    // Kind 58 stops at 500 units: 490 + 20 is 510, so 10 are returned.
    EXPECT_EQ(player_add_items(p, 58, 20), 10);
    EXPECT_EQ(p->stock[58], 500);
    p->stock[58] = 600;  // past the limit already (a loaded record): an add adds nothing
    EXPECT_EQ(player_add_items(p, 58, 20), 20);
    EXPECT_EQ(p->stock[58], 600);
    p->stock[71] = 32000;
    // 32000 + 1000 is 33000, which is 233 more than a 16-bit stock can hold.
    EXPECT_EQ(player_add_items(p, 71, 1000), 233);
    EXPECT_EQ(p->stock[71], 32767);

    // The cases above wrote stock and room directly, so the two no longer match; the reset works
    // the room out again from the stocks.
    player_capacity_reset(p);
    int32_t used0 = 0;
    for (int kind = 0; kind < ITEM_KINDS; ++kind) {
        const uint8_t* rec = item_record(kind);
        if (item_storage_class(rec) == 0) used0 += p->stock[kind] * item_weight(rec);
    }
    EXPECT_EQ(player_free_capacity(p, 0), 7500 - used0);
    // Storage classes 0 to 3 have a capacity; asking for class 4 gives 0.
    EXPECT_EQ(player_free_capacity(p, 4), 0);
}

TEST_F(PlayerTick, HiringThroughTheStock) {
    EXPECT_EQ(player_stock(p, 341), 1);
    crew_kill(p->roster[12]);
    EXPECT_EQ(player_stock(p, 350), 8);  // whatever the pilots' state
    EXPECT_EQ(player_stock(p, 354), 40);
    // For people the sign is the other way round than for goods: those who find no place are
    // returned as a negative number. All 40 marine places are taken, so one more gives -1.
    EXPECT_EQ(player_add_items(p, 354, 1), -1);  // the 41st marine
    EXPECT_EQ(player_stock(p, 354), 40);

    crew_kill(p->roster[20]);
    crew_kill(p->roster[25]);
    EXPECT_EQ(player_stock(p, 351), 18);
    // The lowest free place is filled first, so place 20 comes back and 25 stays dead. Of the
    // three asked for next, one finds that last place, and 1 - 3 = -2.
    EXPECT_EQ(player_add_items(p, 351, 1), 0);
    EXPECT_EQ(p->roster[20]->flags, CREW_ACTIVE);
    EXPECT_EQ(p->roster[25]->flags, CREW_DEAD);
    EXPECT_EQ(player_add_items(p, 351, 3), -2);  // one place left
    EXPECT_EQ(player_stock(p, 351), 20);

    // Officers, pilots and intruders are hired although the answer says
    // nothing fitted; the intruders' stock word stays.
    crew_kill(p->roster[PLACE_COMBAT_OFFICER]);
    EXPECT_EQ(player_add_items(p, 346, 1), -1);
    EXPECT_EQ(p->roster[PLACE_COMBAT_OFFICER]->flags, CREW_ACTIVE);
    EXPECT_EQ(player_add_items(p, 350, 1), -1);
    EXPECT_EQ(p->roster[12]->flags, CREW_ACTIVE);
    const int16_t word = p->stock[357];
    EXPECT_EQ(player_add_items(p, 357, 2), -2);
    EXPECT_EQ(p->roster[197]->flags, CREW_ACTIVE);
    EXPECT_EQ(p->roster[198]->flags, CREW_ACTIVE);
    EXPECT_EQ(p->stock[357], word);
    EXPECT_EQ(player_add_items(p, 355, 1), 0);
    EXPECT_EQ(p->roster[117]->flags, CREW_ACTIVE);
}

TEST_F(PlayerTick, HoldingsValue) {
    // Clears the opening stocks so that only the amounts set below can add to the value.
    for (int16_t& s : p->stock) s = 0;
    p->stock[26] = 2;             // 700 each
    p->stock[331] = 5;            // not counted
    p->shuttles[0].cargo[4] = 3;  // 150 each
    p->shuttles[1].cargo[4] = 9;
    // State 3 is what craft get when they are lost with the ship, so the 9 units aboard this
    // shuttle add nothing. The total is 1400 + 450 + 1000 = 2850.
    p->shuttles[1].state = 3;
    p->drones[0].ore_kinds[0] = 42;  // 100 each
    p->drones[0].ore_amounts[0] = 10;
    EXPECT_EQ(player_holdings_value(p), 2 * 700 + 3 * 150 + 10 * 100);
}

TEST_F(PlayerTick, NameSetters) {
    // Fourteen characters are given and twelve are kept; the cut is silent.
    player_set_name1(p, "ABCDEFGHIJKLMN");
    player_set_name2(p, "SHORT");
    player_set_name3(p, "TWELVE CHARS");
    EXPECT_EQ(player_get_text(p->region_name), "ABCDEFGHIJKL");
    EXPECT_EQ(player_get_text(p->destination_name), "SHORT");
    EXPECT_EQ(player_get_text(p->third_name), "TWELVE CHARS");
    // A null name is accepted and clears the field.
    player_set_name2(p, nullptr);
    EXPECT_EQ(player_get_text(p->destination_name), "");
}

TEST_F(PlayerTick, Reloads) {
    CrewMember* officer = p->roster[PLACE_COMBAT_OFFICER];
    // The combat officer needs 75 experience to reload. At 74 the mount is emptied to 9999 instead
    // of keeping its weapon.
    officer->experience = 74;
    weapon_mount_reload(p, 0);
    EXPECT_EQ(p->weapon_mounts[0], 9999);
    officer->experience = 75;
    // A reload puts in the same kind the mount held and takes one unit from its stock.
    p->weapon_mounts[1] = 277;
    const int16_t stock = p->stock[277];
    weapon_mount_reload(p, 1);
    EXPECT_EQ(p->weapon_mounts[1], 277);
    EXPECT_EQ(p->stock[277], stock - 1);
    // Out of stock: the first weapon of the family ("BEA").
    p->weapon_mounts[2] = 279;
    p->stock[279] = 0;
    weapon_mount_reload(p, 2);
    EXPECT_EQ(p->weapon_mounts[2], 275);
    // The family's first also when it is out of stock.
    p->stock[275] = 0;
    p->weapon_mounts[3] = 279;
    weapon_mount_reload(p, 3);
    EXPECT_EQ(p->weapon_mounts[3], 275);
    // The fallback weapon is mounted without a unit to take, and the stock must stay at 0 rather
    // than drop to -1.
    EXPECT_EQ(p->stock[275], 0);
    p->weapon_mounts[4] = 4;  // no weapon's family
    weapon_mount_reload(p, 4);
    EXPECT_EQ(p->weapon_mounts[4], 9999);

    // A launcher without kind 284 turns to 285, and with both gone it is left at 9999.
    p->stock[284] = 0;
    launcher_reload(p, 0);
    EXPECT_EQ(p->missile_launchers[0], 285);
    p->stock[285] = 0;
    launcher_reload(p, 1);
    EXPECT_EQ(p->missile_launchers[1], 9999);

    CrewMember* research = p->roster[PLACE_RESEARCH_ENGINEER];
    research->experience = 80;
    probe_launcher_reload(p, 0);
    EXPECT_EQ(p->probe_launcher_state[0], 6);
    EXPECT_EQ(p->stock[196], 5);
    probe_launcher_fired(p, 0);
    EXPECT_EQ(p->probe_launcher_state[0], 10);
    // Unlike the missile launchers, a probe launcher does not switch to another kind: 196 and 198
    // are not tried for launcher 2.
    p->stock[197] = 0;
    probe_launcher_reload(p, 2);
    EXPECT_EQ(p->probe_launcher_state[2], 9);
    EXPECT_EQ(p->probe_launchers[2], 9999);
    // Launcher 4 fails for want of an engineer on duty, not of probes, since the stock of its kind
    // 198 was not touched.
    research->duty = DUTY_NONE;
    probe_launcher_reload(p, 4);
    EXPECT_EQ(p->probe_launchers[4], 9999);
}

TEST_F(PlayerTick, ReprimandsAndCourtMartial) {
    p->experience = 70;
    player_reprimand(p);
    EXPECT_EQ(p->violations, 1);
    // A reprimand costs 50 experience: 70 becomes 20, and the next one stops at 0 instead of going
    // to -30.
    EXPECT_EQ(p->experience, 20);
    player_reprimand(p);
    EXPECT_EQ(p->experience, 0);
    p->violations = 9;
    // Nine violations are still tolerated; the tenth brings the court martial, and its return
    // value 10 is the report seen in sub-step 4.
    EXPECT_EQ(player_court_martial_check(p), 0);
    p->violations = 10;
    EXPECT_EQ(player_court_martial_check(p), 10);
    EXPECT_EQ(p->career_status, CAREER_COURT_MARSHALLED);
}

TEST_F(PlayerTick, LosingTheShip) {
    p->interceptors[2].state = 10;      // away: not lost
    p->shuttles[2].state = 10;          // away with ATV 2 and drone 2
    // A value of 99 means that the shuttle carries nothing of that sort. ATV 0 and drone 1 can
    // then be lost only if the ship's own craft are gone through as well as the shuttles' loads.
    p->shuttles[0].carried_atv = 99;    // ATV 0 is aboard on its own
    p->shuttles[1].carried_drone = 99;  // so is drone 1
    player_ship_lost(p);
    for (int place : {0, 1, 9, 17, 57, 96}) EXPECT_EQ(p->roster[place]->flags, CREW_DEAD) << place;
    EXPECT_EQ(p->career_status, CAREER_KILLED_IN_ACTION);
    EXPECT_EQ(p->interceptors[0].state, 3);
    EXPECT_EQ(p->interceptors[2].state, 10);
    EXPECT_EQ(p->shuttles[3].state, 3);
    EXPECT_EQ(p->shuttles[2].state, 10);
    EXPECT_EQ(p->atvs[0].state, 3);
    EXPECT_EQ(p->drones[1].state, 3);
    // A lost shuttle takes what it carries along; one away keeps it.
    EXPECT_EQ(p->atvs[1].state, 3);
    EXPECT_EQ(p->drones[0].state, 3);
    EXPECT_EQ(p->shuttles[1].carried_atv, 99);
    // Shuttle 2 is away, so the ATV and drone it carries keep their state 6 although the ship is
    // gone.
    EXPECT_EQ(p->atvs[2].state, 6);
    EXPECT_EQ(p->drones[2].state, 6);
    for (int16_t s : p->stock) EXPECT_EQ(s, 0);
    EXPECT_EQ(player_get_text(p->docked_place), "");
    EXPECT_EQ(player_get_text(p->region_name), "");
    EXPECT_EQ(p->ship_state, 3);
}

TEST_F(PlayerTick, EscapeLaunchesOnlyWhatCanLaunch) {
    p->interceptors[1].state = 7;          // readying
    p->roster[11]->flags |= CREW_EVACUEE;  // in INTERCEPTOR 2
    p->roster[9]->flags |= CREW_EVACUEE;   // in INTERCEPTOR 1
    craft_launch_escape(p);
    EXPECT_EQ(p->interceptors[0].state, 14);
    // An interceptor in state 7 stays behind, and so its evacuee keeps the flag below, while the
    // one in the launched craft loses it.
    EXPECT_EQ(p->interceptors[1].state, 7);
    EXPECT_EQ(p->shuttles[2].state, 14);
    EXPECT_FALSE(p->roster[9]->flags & CREW_EVACUEE);
    EXPECT_TRUE(p->roster[11]->flags & CREW_EVACUEE);
}

TEST_F(PlayerTick, AReplacementShip) {
    p->components[7].integrity = 50;
    p->shuttles[1].state = 15;
    // Cargo for the check that a replacement returns what the shuttles held: these 7 units must
    // turn up in the ship's stock.
    p->shuttles[1].cargo[26] = 7;
    const int16_t food = p->stock[26];
    state_current = 20;
    // A null place stands for headquarters, which sets state 1; a named place sets state 5 and
    // leaves the new ship with some damage.
    starbastion_replace(p, nullptr);
    EXPECT_EQ(p->components[7].integrity, 50);  // at headquarters left as they are
    EXPECT_EQ(player_get_text(p->docked_place), "RUZORIHQ");
    EXPECT_EQ(state_current, 1);
    EXPECT_EQ(p->replacement_ships, 1);
    EXPECT_EQ(p->shuttles[1].state, 6);
    EXPECT_EQ(p->shuttles[1].cargo[26], 0);
    // A lower bound, because the replacement may add food of its own to the old stock and the 7
    // units from the shuttle.
    EXPECT_GE(p->stock[26], food + 7);
    EXPECT_EQ(p->weapon_mounts[5], 9999);
    EXPECT_EQ(p->probe_launchers[0], 9999);
    EXPECT_EQ(p->missile_launchers[0], 284);
    EXPECT_EQ(p->power_allocation[18], 0);
    EXPECT_EQ(p->ship_state, 6);

    // The damage is random between 75 and 100, so a fixed seed keeps the count of damaged systems
    // the same in each run.
    game_srand(5);
    starbastion_replace(p, "EARTH");
    EXPECT_EQ(player_get_text(p->docked_place), "EARTH");
    EXPECT_EQ(state_current, 5);
    EXPECT_EQ(p->replacement_ships, 2);
    int damaged = 0;
    for (const ComponentStatus& c : p->components) {
        EXPECT_GE(c.integrity, 75);
        damaged += c.integrity < 100;
    }
    EXPECT_GT(damaged, 0);
    // Made as new in their rooms, with the life support still powered.
    EXPECT_EQ(p->components[5].power_link, &p->power_allocation[2]);
    EXPECT_EQ(p->components[1].location, at(LOCATION_BRIDGE));
}

}  // namespace

namespace {

// Three game days of ticks from a new game: the same record from the same
// seed, and a day heading in the log for each day begun.
std::vector<uint8_t> three_days_of_ticks(PLAYER* p, uint32_t seed) {
    // Seeding comes before the new game so that the draws made in setting it up are repeated too,
    // and the sub-step is reset because it is not part of the record.
    game_srand(seed);
    player_new_game(p, 0);
    player_tick_substep = 0;
    // 21600 ticks are 3 days of 1440 minutes at 5 ticks each.
    for (int tick = 0; tick < 21600; ++tick) {
        // The events come at fixed ticks so that both runs meet them at the same point of the
        // random sequence: tick 100 is minute 20, tick 3000 minute 600 and tick 6000 minute 1200.
        if (tick == 100) {
            system_damage(p, 20, 40);  // DECK 2's power grid
            system_damage(p, 31, 30);  // engineering
            system_set_engineers(p, 20, 2);
            crew_kill(p->roster[PLACE_NAVIGATIONS_OFFICER]);
            p->roster[PLACE_NAVIGATIONS_OFFICER]->signal(2);
            power_adjust(p, POWER_CLONING_BAY, 10);  // the bay powered for the clone
        }
        if (tick == 3000) interceptor_launch(p, 1);
        if (tick == 6000) interceptor_dock(p, 1);
        // The messages are dropped after each tick, so the log does not pile up over the three
        // days and is empty when the image is taken.
        player_tick(p);
        while (comlst_count(p) > 0) comlst_drop_head(p);
    }
    std::vector<uint8_t> image(PLAYER_IMAGE_SIZE);
    player_image_write(p, image.data());
    return image;
}

TEST_F(PlayerTick, ThreeGameDaysReplayExactly) {
    TempDir dir;
    char home[] = ".";
    char* saved = home_dir;
    home_dir = home;
    setup_options[SETUP_PLAYER_SLOT] = 0;
    const std::vector<uint8_t> first = three_days_of_ticks(p, 77);
    std::string expected;
    // The first heading is due at 136380 + 420 = 136800 and the next two 1440 minutes apart. A
    // fourth would be due at 141120, after the end at 140700.
    for (uint32_t minute : {136800u, 138240u, 139680u})
        expected += std::string("[") + game_date_string(minute) + "]" + std::string("\0 \0", 3);
    // Read before the second run, which writes headings for the same player slot again.
    EXPECT_EQ(dir.read("PLAYER0.LOG"), expected);
    EXPECT_EQ(p->clock, 136380 + 4320);
    EXPECT_EQ(p->roster[PLACE_NAVIGATIONS_OFFICER]->flags & CREW_ACTIVE, CREW_ACTIVE);  // cloned
    const std::vector<uint8_t> second = three_days_of_ticks(p, 77);
    // The second run starts on the used record, so anything player_new_game failed to reset would
    // show here. The images can be compared because pointers are written as zero; heap addresses
    // would differ between the runs.
    EXPECT_EQ(first, second);
    home_dir = saved;
}

}  // namespace
