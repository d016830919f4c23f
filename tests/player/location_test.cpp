/*
 * Puts the locations of a newly started ship through their operations and checks the effect on the
 * player record, the people and the components. Locations hold pointers into the record, so taking
 * a meal or a piece of equipment shows up in the record's stock and storage room. Radiation,
 * injury, duty and repair act through the lists of people and components standing in a location.
 * The last tests write locations to a stream, compare the bytes and read them back, and reuse a
 * bare location through init.
 */
#include "player/location.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/random.h"
#include "player/component.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "player/ship_layout.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"

namespace {

class Locations : public NewGameTest {
   protected:
    // The tables must be in place before the new game is built on them. The fixed seed keeps the
    // draws the same from run to run, which the casualty count in GroupOperations leans on.
    void SetUp() override {
        install_sample_idx_tables();
        start_new_game(11);
    }
};

TEST_F(Locations, SupplyAndDeployBayStocks) {
    auto* galley = static_cast<SupplyLocation*>(at(LOCATION_GALLEY));
    // Both pointers lead into the player record, so the test can set the stock there and see the
    // location act on it.
    EXPECT_EQ(galley->stock, &p->stock[26]);
    EXPECT_EQ(galley->room, &p->storage_room[item_storage_class(item_record(26))]);
    struct Meal {
        int16_t stock;
        bool food;
        int16_t stock_after;
        int16_t room_gain;
    } meals[] = {{5, true, 4, 1}, {2, true, 1, 1}, {1, true, 1, 0}, {0, false, 0, 0}};
    // Action 1 takes a meal and frees one unit of room while more than one is left: 2 becomes 1.
    // The last meal still counts as food but is not taken, so 1 stays 1 and the room does not
    // change.
    for (const Meal& m : meals) {
        SCOPED_TRACE(m.stock);
        p->stock[26] = m.stock;
        // The room carries over from case to case, so the gain is measured from its value just
        // before the action.
        const int16_t room = *galley->room;
        EXPECT_EQ(location_has_food(galley), m.food);
        location_action(galley, 1);
        EXPECT_EQ(p->stock[26], m.stock_after);
        EXPECT_EQ(*galley->room, room + m.room_gain);
        location_action(galley, 2);  // nothing but meals
        EXPECT_EQ(p->stock[26], m.stock_after);
    }

    auto* bay = static_cast<DeployBayLocation*>(at(LOCATION_TROOP_DEPLOYMENT_BAY));
    p->stock[9] = 1;
    *bay->room = 10;
    EXPECT_TRUE(location_has_equipment(bay));
    // Taking a unit of equipment out frees two units of storage room, hence 10 to 12. Unlike the
    // galley, the bay gives up its last one.
    location_action(bay, 1);
    EXPECT_EQ(p->stock[9], 0);
    EXPECT_EQ(*bay->room, 12);
    // The bay's own flags carry the equipment bit too, but the bit shows only
    // while the stock lasts; the own flags stay as the list file has them.
    EXPECT_FALSE(location_has_equipment(bay));
    EXPECT_EQ(bay->flags, LOC_EQUIPMENT);
    int16_t stock = 1, room = 0;
    // Built with no flags of its own, so the equipment bit reported for it can come from the stock
    // alone.
    DeployBayLocation bare(42, 50, 0, "BARE BAY", 48, nullptr, nullptr, &stock, &room);
    EXPECT_TRUE(location_has_equipment(&bare));
    stock = 0;
    EXPECT_FALSE(location_has_equipment(&bare));
    location_action(bay, 1);  // nothing left to take
    EXPECT_EQ(*bay->room, 12);
    *bay->room = 2;  // too little room to take a unit back
    location_action(bay, 2);
    EXPECT_EQ(p->stock[9], 0);
    *bay->room = 3;
    // Putting a unit back uses two units of room but needs at least three: 3 becomes 1, while 2
    // was refused just before.
    location_action(bay, 2);
    EXPECT_EQ(p->stock[9], 1);
    EXPECT_EQ(*bay->room, 1);
    location_action(at(3), 1);  // a plain location does nothing
}

TEST_F(Locations, ClearingRadiationClearsThePeopleToo) {
    Location* medibay = at(LOCATION_MEDIBAY);
    CrewMember* medic = p->roster[57];
    // The clearing reaches people through the location they stand in, so the test first makes sure
    // that this one is there.
    ASSERT_EQ(medic->current_location, medibay);
    medic->flags |= CREW_RADIATED;
    // Setting adds to the flags already there: LOC_MEDICAL is still present at the end, after both
    // of these have been cleared.
    location_set_flags(medibay, LOC_RADIATION | LOC_RECOVERY);
    EXPECT_TRUE(location_has_radiation(medibay));
    // Clearing another flag must leave the person's radiation alone; only LOC_RADIATION carries
    // over to the people.
    location_clear_flags(medibay, LOC_RECOVERY);
    EXPECT_TRUE(medic->flags & CREW_RADIATED);
    location_clear_flags(medibay, LOC_RADIATION);
    EXPECT_FALSE(location_has_radiation(medibay));
    EXPECT_FALSE(medic->flags & CREW_RADIATED);
    EXPECT_EQ(medibay->flags, LOC_MEDICAL);
}

TEST_F(Locations, GroupOperations) {
    Location* engineering = at(LOCATION_ENGINEERING);
    location_set_duty_all(engineering, 44);
    // Places 17 to 36 are twenty people, and with the chief engineer 21 stand in the room.
    for (int place = 17; place <= 36; ++place) EXPECT_EQ(p->roster[place]->duty, 44);
    EXPECT_EQ(p->roster[1]->duty, 44);  // the chief engineer stands there too

    // A hard hit: who is hurt dies and leaves; the others stay (the room is fine).
    location_injure_all(engineering, 120);
    int dead = 0;
    for (int place = 17; place <= 36; ++place) {
        CrewMember* m = p->roster[place];
        // Compares the whole flag word: a dead person keeps no other flag.
        if (m->flags == CREW_DEAD) {
            ++dead;
            EXPECT_EQ(m->current_location, nullptr);
        } else {
            EXPECT_EQ(m->health, 100);
            EXPECT_EQ(m->current_location, engineering);
        }
    }
    // Both bounds matter, since a hit of this size must strike some and miss others.
    EXPECT_GT(dead, 0);
    EXPECT_LT(dead, 20);
    // The dead are taken off the location's list. The comparison counts as 1 if the chief engineer
    // is among them.
    EXPECT_EQ(engineering->persons.count(), 21 - dead - (p->roster[1]->flags == CREW_DEAD));

    // Killing beyond a location never walks back through `from`.
    location_kill_all(at(33), 32);
    EXPECT_EQ(p->roster[9]->flags, CREW_DEAD);  // in INTERCEPTOR 1, beyond the bay
    EXPECT_EQ(p->roster[10]->flags, CREW_DEAD);
    EXPECT_EQ(p->roster[37]->flags, CREW_ACTIVE);  // on the flight deck
    location_kill_all(at(48), -1);                 // that location only
    EXPECT_EQ(p->roster[11]->flags, CREW_DEAD);
    EXPECT_EQ(p->roster[13]->flags, CREW_ACTIVE);
}

TEST_F(Locations, RepairComponentOnlyWhereItIs) {
    ComponentStatus* c = &p->components[1];
    c->integrity = 50;
    c->repair_target = 100;
    // Going from 50 to 100 in two minutes makes 25 points a minute, so the integrity passes
    // through 75.
    component_add_repair_time(c, 2);
    // A location that does not hold the component leaves its remaining time alone. It returns 0,
    // the same as a repair still under way; 1 means finished.
    EXPECT_EQ(location_repair_component(at(2), 1), 0);  // not held there
    EXPECT_EQ(c->minutes_left, 2);
    EXPECT_EQ(location_repair_component(at(3), 1), 0);
    EXPECT_EQ(c->integrity, 75);
    EXPECT_EQ(location_repair_component(at(3), 1), 1);
    EXPECT_EQ(c->integrity, 100);
}

TEST_F(Locations, RecordAndLinksInTheListFile) {
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    location_set_flags(at(4), LOC_RADIATION);
    ASSERT_TRUE(location_write(at(4), f));
    ASSERT_TRUE(location_write_links(at(4), f));
    const std::string long_name(70, 'N');
    Location named(9, 1, 2, long_name.c_str(), 3, nullptr, nullptr);
    ASSERT_TRUE(location_write(&named, f));
    const long size = std::ftell(f);
    std::rewind(f);
    std::vector<uint8_t> bytes(size);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    // The name with its terminator takes 20 bytes. Four little-endian words follow: id 4, capacity
    // 25, the radiation flag as 1 and room system -1, 28 bytes in all.
    const std::vector<uint8_t> head = {'D', 'E', 'C', 'K', ' ', '1', ' ',  'M', 'I', 'D',
                                       ' ', 'C', 'O', 'R', 'R', 'I', 'D',  'O', 'R', 0,
                                       4,   0,   25,  0,   1,   0,   0xFF, 0xFF};
    // Guards the link checks below, which read 24 bytes through a raw pointer.
    ASSERT_GE(bytes.size(), head.size() + 24);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + head.size()), head);
    // Four neighbours (2, 5, 6, 7): 9998, own id, neighbour id.
    const uint8_t* links = bytes.data() + head.size();
    const int neighbours[4] = {2, 5, 6, 7};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(links[6 * i] | links[6 * i + 1] << 8, 9998);
        EXPECT_EQ(links[6 * i + 2], 4);
        EXPECT_EQ(links[6 * i + 4], neighbours[i]);
    }

    std::rewind(f);
    Location back;
    ASSERT_TRUE(location_read(&back, f));
    EXPECT_STREQ(back.name, "DECK 1 MID CORRIDOR");
    EXPECT_EQ(back.id, 4);
    EXPECT_EQ(back.capacity, 25);
    EXPECT_EQ(back.flags, LOC_RADIATION);
    EXPECT_EQ(back.room_system, -1);
    // Skips the first record and its four links of six bytes, so reading resumes at byte 52 with
    // the long name.
    std::fseek(f, static_cast<long>(head.size() + 24), SEEK_SET);
    ASSERT_TRUE(location_read(&back, f));
    EXPECT_EQ(std::string(back.name), std::string(62, 'N'));  // the rest is skipped
    // The words after the name come out right only if the reader has consumed the whole name, not
    // just the part it keeps.
    EXPECT_EQ(back.id, 9);
    EXPECT_EQ(back.room_system, 3);
    EXPECT_FALSE(location_read(&back, f));  // end of the stream
    std::fclose(f);
}

TEST_F(Locations, EmptyLocationAndReinit) {
    Location loc;
    EXPECT_EQ(loc.id, -1);
    EXPECT_EQ(loc.room_system, -1);
    EXPECT_EQ(loc.capacity, 0);
    EXPECT_EQ(location_condition(&loc), 100);
    EXPECT_EQ(location_best_neighbour(&loc), nullptr);
    EXPECT_EQ(location_flags(&loc), LOC_AIR);
    // Gives the location a neighbour, so that init has something to drop.
    location_link(&loc, at(3));
    loc.init(7, 3, LOC_REST, "AGAIN", 2, &p->ship_condition, &p->components[5]);
    EXPECT_EQ(loc.neighbours.count(), 0);
    EXPECT_STREQ(loc.name, "AGAIN");
    EXPECT_EQ(location_ship_condition(&loc), CONDITION_GREEN);
}

}  // namespace
