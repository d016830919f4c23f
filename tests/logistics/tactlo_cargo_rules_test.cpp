// The rules of the tactical cargo and drone pages and of the flight-status
// sub-screen without a screen: cargo moves with a holder, the shuttle's ATV
// and drone choices, the drone's ore, and the steppers, engineers and seats.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "computers/interface.h"
#include "logistics/flight_status.h"
#include "logistics/logistix_queries.h"
#include "logistics/tactlo_cargo.h"
#include "logistics/tactlo_drone.h"
#include "player/craft_ops.h"
#include "player/idx_tables.h"
#include "player/player_stock.h"
#include "tests/logistics/crew_career.h"

namespace {

// Checks the cargo, drone and flight-status rules by calling them directly on a career and reading
// back the records, with no screen or script. The cargo moves take no holder argument and work on
// the one in holder_kind and holder_index, so each test sets these first. A move weighs the item's
// weight against the room on the receiving side: the holder's free capacity when loading, the
// ship's storage_room for the item's class when unloading. The crew tests work through roster
// places, where a person's duty number says which craft he serves.
constexpr int FOOD = 26;  // class 0, weight 1
constexpr int KIT = 9;    // class 1, weight 2
constexpr int ORE = 50;   // class 0, weight 3

// Starts each test with shuttle 0 as the holder and with no shuttle carrying an ATV or drone, so a
// carrier found later is one the test itself put there.
class TactloCargoRules : public CrewCareerTest {
   public:
    void SetUp() override {
        CrewCareerTest::SetUp();
        for (ShuttleRecord& s : p->shuttles) s.carried_atv = s.carried_drone = NO_CARRIED_CRAFT;
        holder_kind = KIND_SHUTTLE;
        holder_index = 0;
    }
};

TEST_F(TactloCargoRules, SingleMovesWithEachHolder) {
    struct Case {
        int kind, index, capacity;
    } cases[] = {{KIND_SHUTTLE, 0, 1500}, {KIND_ATV, 2, 500}, {KIND_TRANSPORTER, 0, 1500}};
    // The same round trip for each kind of holder: one kit out of the ship's stock and back, then
    // a second unload that finds nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        holder_kind = c.kind;
        holder_index = c.index;
        EXPECT_EQ(tactlo_holder_capacity(c.kind), c.capacity);
        // Taken as a starting value rather than assumed equal to the capacity; only the change of
        // 2, the weight of one kit, is tested.
        const int32_t free = tactlo_holder_free(c.kind, c.index);
        const int16_t stock = p->stock[KIT];
        EXPECT_EQ(tactlo_cargo_load(KIT), TACTLO_MOVED);
        EXPECT_EQ(p->stock[KIT], stock - 1);
        EXPECT_EQ(tactlo_holder_count(c.kind, c.index, KIT), 1);
        EXPECT_EQ(tactlo_holder_free(c.kind, c.index), free - 2);
        EXPECT_TRUE(tactlo_holder_has_cargo());
        EXPECT_EQ(tactlo_cargo_unload(KIT), TACTLO_MOVED);
        EXPECT_EQ(p->stock[KIT], stock);
        EXPECT_EQ(tactlo_cargo_unload(KIT), TACTLO_NOTHING) << "the holder holds none";
        EXPECT_FALSE(tactlo_holder_has_cargo());
    }
    p->stock[FOOD] = 0;
    EXPECT_EQ(tactlo_cargo_load(FOOD), TACTLO_NOTHING) << "none in stock";
}

TEST_F(TactloCargoRules, RefusalsForSpace) {
    // One unit of room left: a unit of weight 2 does not fit, one of 1 does.
    p->shuttles[0].cargo[FOOD] = 1499;
    // 1500 - 1499 * 1 leaves 1: too little for a kit of weight 2, just enough for one food.
    ASSERT_EQ(tactlo_holder_free(KIND_SHUTTLE, 0), 1);
    EXPECT_EQ(tactlo_cargo_load(KIT), TACTLO_NO_SPACE);
    EXPECT_EQ(p->shuttles[0].cargo[KIT], 0);
    EXPECT_EQ(tactlo_cargo_load(FOOD), TACTLO_MOVED);
    // The ship cannot take one more.
    p->storage_room[0] = 0;
    const int16_t stock = p->stock[FOOD];
    // A full ship answers with TACTLO_NOTHING, unlike a full holder, which answers with
    // TACTLO_NO_SPACE. Neither side's count may change.
    EXPECT_EQ(tactlo_cargo_unload(FOOD), TACTLO_NOTHING);
    EXPECT_EQ(p->stock[FOOD], stock);
    EXPECT_EQ(p->shuttles[0].cargo[FOOD], 1500);
    // A kind of weight 0 stops at 32767.
    uint8_t* rec = const_cast<uint8_t*>(item_record(FOOD));
    rec[50] = rec[51] = 0;
    p->shuttles[0].cargo[FOOD] = 32766;
    p->stock[FOOD] = 5;
    EXPECT_EQ(tactlo_cargo_load(FOOD), TACTLO_MOVED);
    EXPECT_EQ(tactlo_cargo_load(FOOD), TACTLO_NO_SPACE);
    EXPECT_EQ(p->shuttles[0].cargo[FOOD], 32767);
    // A negative count is none.
    p->shuttles[1].cargo[KIT] = -4;
    holder_index = 1;
    EXPECT_FALSE(tactlo_holder_has_cargo());
    EXPECT_EQ(tactlo_cargo_unload(KIT), TACTLO_NOTHING);
    // False as well, since a negative count leaves nothing waiting for room, and the count itself
    // is not tidied to 0.
    EXPECT_FALSE(tactlo_unload_all_items(KIND_SHUTTLE, 1));
    EXPECT_EQ(p->shuttles[1].cargo[KIT], -4);
}

TEST_F(TactloCargoRules, UnloadAllStopsAKindAtItsFirstMisfit) {
    p->shuttles[0].cargo[FOOD] = 5;
    p->shuttles[0].cargo[KIT] = 3;
    p->shuttles[0].cargo[ORE] = 2;
    // Food and ore share the room of class 0. Food takes 2 of its 5 units, leaving no room for ore
    // of weight 3, while the kits draw on class 1 and all go.
    p->storage_room[0] = 2;  // two units of food, then no ore
    const int16_t food = p->stock[FOOD], kits = p->stock[KIT];
    EXPECT_TRUE(tactlo_unload_all_items(KIND_SHUTTLE, 0));
    EXPECT_EQ(p->stock[FOOD], food + 2);
    EXPECT_EQ(p->shuttles[0].cargo[FOOD], 3);
    EXPECT_EQ(p->stock[KIT], kits + 3) << "the next kind goes on";
    EXPECT_EQ(p->shuttles[0].cargo[KIT], 0);
    EXPECT_EQ(p->shuttles[0].cargo[ORE], 2);
    // Works the ship's room out again, replacing the 2 set by hand. The second call then finishes
    // the job, and its false says that nothing was left behind for want of room.
    player_capacity_reset(p);
    EXPECT_FALSE(tactlo_unload_all_items(KIND_SHUTTLE, 0));
    EXPECT_FALSE(tactlo_holder_has_cargo());
}

TEST_F(TactloCargoRules, AtvAndDroneChoices) {
    // The item is the menu's number, one above the stored index, and 0 means unload; 99 in a
    // shuttle's byte means it carries none. So ATV 3 from another shuttle ends as 2 in shuttle 0
    // and 99 in the other.
    struct Case {
        const char* what;
        int which, item, own, other, other_byte, state;
        int full;  // cargo weight put into shuttle 0
        const char* message;
        bool changed;
        int own_after, other_after;
    } cases[] = {
        {"load", TACTLO_CARRIED_ATV, 2, 99, 1, 99, 6, 0, "ATV 2 LOADED", true, 1, 99},
        {"no room", TACTLO_CARRIED_ATV, 2, 99, 1, 99, 6, 800, "INSUFFICIENT CARGO SPACE AVAILABLE",
         false, 99, 99},
        {"a swap needs no room", TACTLO_CARRIED_ATV, 3, 0, 1, 99, 6, 1400, "ATV 3 LOADED", true, 2,
         99},
        {"from another shuttle", TACTLO_CARRIED_ATV, 3, 99, 1, 2, 6, 0, "ATV 3 LOADED", true, 2,
         99},
        {"unload", TACTLO_CARRIED_ATV, 0, 0, 1, 99, 6, 0, "ATV 1 UNLOADED", true, 99, 99},
        {"none to unload", TACTLO_CARRIED_ATV, 0, 99, 1, 99, 6, 0, "", false, 99, 99},
        {"a wreck", TACTLO_CARRIED_ATV, 2, 99, 1, 99, 3, 0, "ATV 2 IS UNAVAILABLE", false, 99, 99},
        {"on a planet", TACTLO_CARRIED_ATV, 2, 99, 1, 99, 10, 0, "ATV 2 IS UNAVAILABLE", false, 99,
         99},
        {"drone load", TACTLO_CARRIED_DRONE, 4, 99, 1, 99, 6, 0, "DRONE  4  LOADED", true, 3, 99},
        {"drone unload", TACTLO_CARRIED_DRONE, 0, 2, 1, 99, 6, 0, "DRONE  3  UNLOADED", true, 99,
         99},
        {"drone out", TACTLO_CARRIED_DRONE, 1, 99, 1, 99, 10, 0, "DRONE  1  IS UNAVAILABLE", false,
         99, 99},
        {"drone from another shuttle", TACTLO_CARRIED_DRONE, 2, 99, 3, 1, 6, 0, "DRONE  2  LOADED",
         true, 1, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new career, so cargo and craft states from one cannot reach the next.
        // The calls are paired, and the last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        const bool drone = c.which == TACTLO_CARRIED_DRONE;
        // Returns a reference, so the same expression sets the byte before the call and reads it
        // afterwards, for whichever craft the case is about.
        auto byte = [&](int s) -> uint8_t& {
            return drone ? p->shuttles[s].carried_drone : p->shuttles[s].carried_atv;
        };
        byte(0) = uint8_t(c.own);
        byte(c.other) = uint8_t(c.other_byte);
        // Unloading has item 0, which would give index -1; it falls back to 0 to stay inside the
        // array.
        const int n = c.item > 0 ? c.item - 1 : 0;
        if (drone)
            p->drones[n].state = int16_t(c.state);
        else
            p->atvs[n].state = int16_t(c.state);
        // Food weighs 1, so the count equals the weight: 800 leaves 700 of the 1500, too little
        // for an ATV. The swap passes with 1400 aboard because the shuttle already carries one.
        p->shuttles[0].cargo[FOOD] = int16_t(c.full);
        char message[TACTLO_MESSAGE_SIZE];
        EXPECT_EQ(tactlo_carried_choice(c.which, c.item, message), c.changed);
        EXPECT_STREQ(message, c.message);
        EXPECT_EQ(byte(0), c.own_after);
        EXPECT_EQ(byte(c.other), c.other_after);
    }
}

TEST_F(TactloCargoRules, DroneStatusLineAndItsOre) {
    char line[64];
    p->drones[1].state = CRAFT_DEPLOYED;
    tactlo_drone_status_line(1, line, sizeof line);
    EXPECT_STREQ(line, "DRONE 2 is DEPLOYED");
    p->drones[1].state = CRAFT_READY;
    tactlo_drone_status_line(1, line, sizeof line);
    EXPECT_STREQ(line, "DRONE 2 IS AVAILABLE");
    // The text counts from 1 and the functions from 0: index 2 is shown as SHUTTLE 3, while
    // tactlo_drone_carrier returns 2.
    p->shuttles[2].carried_drone = 1;
    tactlo_drone_status_line(1, line, sizeof line);
    EXPECT_STREQ(line, "DRONE 2 IS LOADED IN SHUTTLE 3");
    EXPECT_EQ(tactlo_drone_carrier(1), 2);
    p->shuttles[2].carried_drone = NO_CARRIED_CRAFT;
    p->drones[1].state = CRAFT_DESTROYED;
    tactlo_drone_status_line(1, line, sizeof line);
    EXPECT_STREQ(line, "DRONE 2 IS DESTROYED");

    MiningDroneRecord& d = p->drones[0];
    // One slot for each situation: ore that fits in part, an empty slot marked 9999, a second ore,
    // a kind that is no goods number, and a negative amount.
    const int16_t kinds[5] = {ORE, 9999, ORE + 1, -3, ORE + 2};
    const int16_t amounts[5] = {5, 0, 3, 4, -2};
    for (int i = 0; i < 5; ++i) {
        d.ore_kinds[i] = kinds[i];
        d.ore_amounts[i] = amounts[i];
    }
    p->storage_room[0] = 12;  // four units of ore
    const int16_t ore = p->stock[ORE], next = p->stock[ORE + 1];
    // Room 12 at weight 3 takes 4 of the 5 units and leaves none for the second ore. True reports
    // that ore stayed behind.
    EXPECT_TRUE(tactlo_drone_store_all(0));
    EXPECT_EQ(p->stock[ORE], ore + 4);
    EXPECT_EQ(d.ore_amounts[0], 1);
    EXPECT_EQ(d.ore_amounts[2], 3);
    EXPECT_EQ(p->stock[ORE + 1], next);
    EXPECT_EQ(d.ore_kinds[3], -3) << "a kind outside the goods stays";
    EXPECT_EQ(d.ore_amounts[4], -2) << "a negative amount changes nothing";
    player_capacity_reset(p);
    // With the room restored the rest is stored and emptied slots go back to 9999. The result is
    // false although slot 3 still holds its odd kind, so such slots do not count as left behind.
    EXPECT_FALSE(tactlo_drone_store_all(0));
    EXPECT_EQ(d.ore_kinds[0], 9999);
    EXPECT_EQ(d.ore_kinds[2], 9999);
    // Jettisoning clears all five slots, including the two that storing left untouched.
    tactlo_drone_jettison_all(0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(d.ore_kinds[i], 9999);
        EXPECT_EQ(d.ore_amounts[i], 0);
    }
}

TEST_F(TactloCargoRules, FlightStatusSteppers) {
    InterceptorRecord& ic = p->interceptors[0];
    ic.mission = MISSION_UNASSIGNED;
    flight_status_next_assignment(KIND_INTERCEPTOR, 0);
    EXPECT_EQ(ic.mission, 1);
    ic.mission = 6;
    flight_status_next_assignment(KIND_INTERCEPTOR, 0);
    EXPECT_EQ(ic.mission, 0);
    // The assignments run from 0 to 6 and wrap. A negative value is brought back into that range:
    // -3 + 1 = -2, and -2 + 7 = 5.
    ic.mission = -3;
    flight_status_next_assignment(KIND_INTERCEPTOR, 0);
    EXPECT_EQ(ic.mission, 5);
    // Shuttles have their own range, 0 to 8, and ATVs 0 to 3, so each wraps at a different value.
    p->shuttles[1].mission_action = 8;
    flight_status_next_assignment(KIND_SHUTTLE, 1);
    EXPECT_EQ(p->shuttles[1].mission_action, 0);
    p->atvs[2].order_code = 3;
    flight_status_next_assignment(KIND_ATV, 2);
    EXPECT_EQ(p->atvs[2].order_code, 0);
    flight_status_next_assignment(KIND_ATV, 2);
    EXPECT_EQ(p->atvs[2].order_code, 1);
    // Besides swapping 11 and 12, the toggle turns other values into one of the two: here the even
    // ones give 11 and the odd ones 12.
    for (auto [from, to] : {std::pair<int, int>{12, 11}, {11, 12}, {0, 11}, {5, 12}}) {
        ic.rearm_mode = uint8_t(from);
        flight_status_toggle_auto_arm(0);
        EXPECT_EQ(ic.rearm_mode, to) << from;
    }
}

TEST_F(TactloCargoRules, FlightEngineers) {
    // Clears all 20 flight engineers, places 37 to 56, so that just the three made active below
    // can be chosen.
    for (int i = 37; i < 57; ++i) set(i, 0, DUTY_NONE);
    EXPECT_FALSE(flight_status_add_engineer(1)) << "none available";
    set(40, CREW_ACTIVE, DUTY_NONE);
    set(45, CREW_ACTIVE, DUTY_ON_STATION);
    set(50, CREW_ACTIVE, DUTY_ON_STATION);
    p->interceptors[1].state = CRAFT_OFFLINE;
    // Counts the idle engineer with no duty as well as the two on station.
    EXPECT_EQ(flight_status_engineers_available(), 3);
    EXPECT_TRUE(flight_status_add_engineer(1));
    EXPECT_EQ(crew_duty(p, 45), 315) << "the first on station before one with no duty";
    // The first engineer moves the craft from offline to readying and starts its 30 minutes.
    EXPECT_EQ(p->interceptors[1].state, CRAFT_READYING);
    EXPECT_EQ(p->interceptors[1].readying_minutes, 30);
    EXPECT_TRUE(flight_status_add_engineer(1));
    EXPECT_EQ(crew_duty(p, 50), 315);
    // Engineer 40 is still free, so the refusal comes from the limit of two on one craft.
    EXPECT_FALSE(flight_status_add_engineer(1)) << "two ready it already";
    EXPECT_EQ(flight_status_readying(1), 2);
    EXPECT_TRUE(flight_status_remove_engineer(1));
    EXPECT_EQ(flight_status_readying(1), 1);
    EXPECT_TRUE(flight_status_remove_engineer(1));
    EXPECT_FALSE(flight_status_remove_engineer(1));
    // A removed engineer goes back on station, so he can be picked again.
    EXPECT_EQ(crew_duty(p, 45), DUTY_ON_STATION);
}

TEST_F(TactloCargoRules, SeatsFromThePilotRows) {
    for (int k = 0; k < 8; ++k) set(9 + k, CREW_ACTIVE, DUTY_ON_STATION);
    // Row 7 is roster place 9 + 7 = 16. A dead pilot keeps his row but can no longer be seated.
    crew_kill(m(9 + 7));
    EXPECT_FALSE(flight_status_pilot_available(7));
    EXPECT_EQ(flight_status_seat_pilot(2, 7), -1);
    // The result is the seat taken, 0 or 1, and -1 is a refusal, so it cannot be tested as a plain
    // truth value. On interceptor 2 the seats show as duties 304 and 308.
    EXPECT_EQ(flight_status_seat_pilot(2, 0), 0);
    EXPECT_EQ(crew_duty(p, 9), 304);
    EXPECT_EQ(flight_status_seat_pilot(2, 0), -1) << "he is no longer free";
    EXPECT_EQ(flight_status_seat_pilot(2, 1), 1);
    EXPECT_EQ(crew_duty(p, 10), 308);
    EXPECT_EQ(flight_status_seat_pilot(2, 2), -1) << "both seats taken";
    EXPECT_TRUE(flight_status_empty_seat(2, 0));
    // Unlike a removed engineer, a pilot taken from his seat ends with no duty, not on station.
    EXPECT_EQ(crew_duty(p, 9), DUTY_NONE);
    EXPECT_FALSE(flight_status_empty_seat(2, 0));
    // Out on a mission still seats; a wreck does not.
    p->interceptors[3].state = CRAFT_DEPLOYED;
    EXPECT_EQ(flight_status_seat_pilot(3, 3), 0);
    p->interceptors[1].state = CRAFT_POD;
    // The refusal must come before the pilot is touched: row 4, place 13, keeps his old duty.
    EXPECT_EQ(flight_status_seat_pilot(1, 4), -1);
    EXPECT_EQ(crew_duty(p, 13), DUTY_ON_STATION);
}

}  // namespace
