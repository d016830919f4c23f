/*
 * Checks the map of the ship that a new game builds: 60 locations joined by neighbour links, with
 * components and persons attached to them. The searches follow the links from a starting location,
 * so they find only what is connected to it. The intact map is a tree, 53 links joining locations
 * 1 to 54, which leaves a single path between any two of them; one test closes a loop to show that
 * the searches still end. Air and condition are worked out from the components a location is tied
 * to.
 */
#include "player/ship_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/random.h"
#include "player/location.h"
#include "player/player_record.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"

namespace {

class ShipLayout : public NewGameTest {
   protected:
    void SetUp() override {
        install_sample_idx_tables();
        start_new_game(3);
    }
    std::vector<int> neighbour_ids(int id) {
        std::vector<int> ids;
        for (uint16_t i = 0; i < at(id)->neighbours.count(); ++i)
            ids.push_back(at(id)->neighbours.nth(i)->id);
        return ids;
    }
    std::vector<int> component_slots(int id) {
        std::vector<int> slots;
        for (uint16_t i = 0; i < at(id)->components.count(); ++i)
            slots.push_back(at(id)->components.nth(i)->slot);
        return slots;
    }
};

TEST_F(ShipLayout, SixtyLocationsInIdOrder) {
    ASSERT_EQ(p->locations->count(), 60);
    for (int n = 0; n < 60; ++n) EXPECT_EQ(at(n)->id, n);
    struct Case {
        int id;
        const char* name;
        int16_t capacity, flags, system;
    } cases[] = {{0, "STARBASTION", 0, 0, -1},
                 {3, "BRIDGE", 15, 0, 1},
                 {5, "TRANSPORTER ROOM", 10, 128, 6},
                 {17, "MEDIBAY", 200, 16, 17},
                 {32, "FLIGHT DECK", 200, 128, 43},
                 {36, "INTERCEPTOR BAY 4", 15, 0, 37},
                 {42, "TROOP DEPLOYMENT BAY", 50, 64, 48},
                 {46, "LIBRARY", 25, 8, -1},
                 {50, "INTERCEPTOR 4", 2, 0, -1},
                 {58, "ATV 4", 0, 0, -1},
                 {59, "PLANET", 0, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(at(c.id)->name, c.name);
        EXPECT_EQ(at(c.id)->capacity, c.capacity);
        EXPECT_EQ(at(c.id)->flags, c.flags);
        EXPECT_EQ(at(c.id)->room_system, c.system);
    }
    EXPECT_NE(dynamic_cast<SupplyLocation*>(at(8)), nullptr);
    EXPECT_NE(dynamic_cast<SupplyLocation*>(at(17)), nullptr);
    EXPECT_NE(dynamic_cast<DeployBayLocation*>(at(42)), nullptr);
    // Ties: aboard follows the ship condition; air from the ship or the craft.
    EXPECT_EQ(at(0)->condition_word, nullptr);
    EXPECT_EQ(at(0)->life_support, nullptr);
    EXPECT_EQ(at(1)->condition_word, &p->ship_condition);
    EXPECT_EQ(at(46)->condition_word, &p->ship_condition);
    EXPECT_EQ(at(47)->condition_word, nullptr);
    EXPECT_EQ(at(1)->life_support, &p->components[14]);
    EXPECT_EQ(at(5)->life_support, &p->components[5]);
    // Craft locations are numbered in runs: 48 is 47 + 1 for interceptors[1], 53 is 51 + 2 for
    // shuttles[2] and 58 is 55 + 3 for atvs[3]. The pointers lead into p itself, so damage to a
    // component is seen at once through the location.
    EXPECT_EQ(at(48)->life_support, &p->interceptors[1].components[9]);
    EXPECT_EQ(at(53)->life_support, &p->shuttles[2].components[9]);
    EXPECT_EQ(at(58)->life_support, &p->atvs[3].components[12]);
    EXPECT_EQ(at(59)->life_support, nullptr);
}

TEST_F(ShipLayout, NeighboursInLinkOrder) {
    std::map<int, std::vector<int>> expected = {
        {1, {7, 16, 31, 40}},
        {2, {3, 4}},
        {3, {2}},
        {4, {2, 5, 6, 7}},
        {7, {4, 8, 9, 10, 11, 12, 1}},
        {13, {14}},
        {14, {13, 15, 16}},
        {16, {14, 17, 18, 19, 20, 21, 1}},
        {22, {23, 26, 24, 25, 27}},
        {27, {22, 28, 29, 30, 31}},
        {31, {27, 32, 37, 1}},
        {32, {31, 33, 34, 35, 36}},
        {37, {31}},
        {38, {39, 40}},
        {40, {38, 41, 42, 43, 44, 45, 46, 1}},
        {41, {40, 51, 52, 53, 54}},
    };
    for (int id : {5, 6}) expected[id] = {4};
    for (int id = 8; id <= 12; ++id) expected[id] = {7};
    for (int id = 17; id <= 21; ++id) expected[id] = {16};
    for (int id = 23; id <= 26; ++id) expected[id] = {22};
    for (int id = 28; id <= 30; ++id) expected[id] = {27};
    for (int b = 0; b < 4; ++b) {
        expected[33 + b] = {32, 47 + b};
        expected[47 + b] = {33 + b};
        expected[51 + b] = {41};
    }
    expected[15] = {14};
    expected[39] = {38};
    for (int id = 42; id <= 46; ++id) expected[id] = {40};
    int links = 0;
    for (int id = 0; id < 60; ++id) {
        // An id with no entry, 0 or 55 to 59, gets an empty list from operator[], so it must have
        // no neighbours at all.
        EXPECT_EQ(neighbour_ids(id), expected[id]) << id;
        links += at(id)->neighbours.count();
    }
    // Each link is counted from both ends, so 53 links give 106.
    EXPECT_EQ(links, 2 * 53);
}

TEST_F(ShipLayout, EveryComponentIsAttachedOnce) {
    std::map<int, int> seen;
    for (int id = 0; id < 60; ++id)
        for (int slot : component_slots(id)) {
            ++seen[slot];
            EXPECT_EQ(component_of_slot(p, slot)->location, at(id));
            EXPECT_EQ(component_of_slot(p, slot)->location_id, id);
        }
    ASSERT_EQ(seen.size(), 221u);
    for (auto [slot, count] : seen) EXPECT_EQ(count, 1) << slot;

    // The component of the room's own system comes first: 1 here, then 17 and 43 in the next two,
    // as in the system column above.
    EXPECT_EQ(component_slots(3), (std::vector<int>{1, 0, 2, 3, 4}));
    EXPECT_EQ(component_slots(17), (std::vector<int>{17, 23}));
    EXPECT_EQ(component_slots(32), (std::vector<int>{43, 32, 33}));
    std::vector<int> bay2 = {35};
    // Slots run on without gaps: 53 + 4 * 16 for the interceptors reaches 117, 4 * 12 for the
    // shuttles reaches 165 and 4 * 14 for the ATVs ends at 221. Bay 2 holds the second block of
    // 16, slots 69 to 84.
    for (int k = 0; k < 16; ++k) bay2.push_back(53 + 16 + k);
    EXPECT_EQ(component_slots(34), bay2);
    const std::vector<int> shuttle_bay = component_slots(41);
    ASSERT_EQ(shuttle_bay.size(), 2u + 4 * (12 + 14));
    EXPECT_EQ(shuttle_bay[0], 46);
    EXPECT_EQ(shuttle_bay[1], 45);
    EXPECT_EQ(shuttle_bay[2], 117);       // shuttle 1's first component
    EXPECT_EQ(shuttle_bay[2 + 12], 165);  // then ATV 1's
    EXPECT_EQ(shuttle_bay[2 + 26], 129);  // then shuttle 2's
    EXPECT_EQ(component_slots(44), (std::vector<int>{51, 52}));
}

TEST_F(ShipLayout, ReachableFromTheBridge) {
    Location* bridge = at(LOCATION_BRIDGE);
    for (int id = 0; id < 60; ++id) {
        // Locations 0 and 55 to 59 have no links, so no search gets to them. The bridge finds
        // itself by way of its neighbour 2.
        const bool reachable = id >= 1 && id <= 54;
        EXPECT_EQ(location_find(bridge, id) == at(id), reachable) << id;
        if (!reachable) {
            EXPECT_EQ(location_find(bridge, id), nullptr) << id;
        }
    }
}

TEST_F(ShipLayout, NextHopWalksThePath) {
    std::vector<int> path;
    Location* here = at(LOCATION_BRIDGE);
    // The size limit ends the walk if the hops ever run in circles.
    while (here && here->id != LOCATION_ENGINE_ROOM && path.size() < 20) {
        here = location_next_hop(here, LOCATION_ENGINE_ROOM);
        if (here) path.push_back(here->id);
    }
    EXPECT_EQ(path, (std::vector<int>{2, 4, 7, 1, 31, 37}));
    EXPECT_EQ(location_next_hop(at(LOCATION_BRIDGE), 59), nullptr);
    EXPECT_EQ(location_next_hop(at(33), 47), at(47));  // a direct neighbour
}

TEST_F(ShipLayout, SearchesByFlagsComponentAndPerson) {
    Location* bridge = at(LOCATION_BRIDGE);
    EXPECT_EQ(location_find_flags(bridge, LOC_REST), at(9));
    EXPECT_EQ(location_find_flags(bridge, LOC_MEDICAL), at(17));
    EXPECT_EQ(location_find_flags(bridge, LOC_MEDICAL | LOC_FOOD), at(17));
    EXPECT_EQ(location_find_flags(bridge, 0x4000), nullptr);
    // The start is found only as a neighbour's neighbour.
    EXPECT_EQ(location_find_flags(at(17), LOC_MEDICAL), at(17));
    EXPECT_EQ(location_find(at(17), 17), at(17));
    EXPECT_EQ(location_find(at(0), 0), nullptr);  // no neighbours: not even itself

    EXPECT_EQ(location_find_component(bridge, 42), at(37));
    EXPECT_EQ(location_find_component(bridge, 1), bridge);
    // 220 is the last slot, in the fourth ATV's block, and belongs to the shuttle bay; 221 is one
    // past the end.
    EXPECT_EQ(location_find_component(bridge, 220), at(41));
    EXPECT_EQ(location_find_component(bridge, 221), nullptr);
    EXPECT_EQ(location_find_person(bridge, 7), at(18));
    EXPECT_EQ(location_find_person(bridge, 0), bridge);
    EXPECT_EQ(location_find_person(bridge, 200), nullptr);
}

TEST_F(ShipLayout, SearchesEndOnACycle) {
    // A bad link table that closes a loop: 3 <-> 31 as well.
    location_link(at(3), at(31));
    // location_link() goes one way, so both calls are needed. The loop runs 3, 2, 4, 7, 1, 31 and
    // back to 3.
    location_link(at(31), at(3));
    Location* bridge = at(LOCATION_BRIDGE);
    // Targets that cannot be reached make a search go through everything connected, which is where
    // a loop could keep it running forever.
    EXPECT_EQ(location_find(bridge, 59), nullptr);
    EXPECT_EQ(location_find_flags(bridge, 0x4000), nullptr);
    EXPECT_EQ(location_find_component(bridge, 500), nullptr);
    EXPECT_EQ(location_find_person(bridge, 500), nullptr);
    EXPECT_EQ(location_next_hop(bridge, 59), nullptr);
    EXPECT_EQ(location_find(bridge, 46), at(46));
    location_kill_all(at(2), 0);  // everybody everywhere, once
    EXPECT_EQ(at(30)->persons.count(), 0);
}

TEST_F(ShipLayout, AirConditionAndBestNeighbour) {
    EXPECT_TRUE(location_has_air(at(2)));
    EXPECT_TRUE(location_has_air(at(0)));  // no life support: always air
    p->power_allocation[1] = 0;            // corridor life support unpowered
    EXPECT_FALSE(location_has_air(at(2)));
    // Location 5 has components[5] as its life support, not components[14], so this cut does not
    // touch it.
    EXPECT_TRUE(location_has_air(at(5)));
    p->power_allocation[1] = 9;
    p->components[14].integrity = 14;  // destroyed
    EXPECT_FALSE(location_has_air(at(2)));
    // The air bit is worked out when asked for and added to the stored flags. A stored LOC_AIR
    // does not count: location 2 stays without air below because components[14] is still
    // destroyed.
    EXPECT_EQ(location_flags(at(46)), LOC_REST | LOC_AIR);
    location_set_flags(at(2), LOC_AIR);  // as a bad file might have it
    EXPECT_FALSE(location_has_air(at(2)));

    EXPECT_EQ(location_condition(at(2)), 100);  // no room system
    p->components[1].integrity = 40;
    // A room's condition is the integrity of its system's component, slot 1 for the bridge.
    EXPECT_EQ(location_condition(at(3)), 40);
    EXPECT_EQ(location_best_neighbour(at(3)), at(2));
    EXPECT_EQ(location_best_neighbour(at(2)), nullptr);  // none better than 100
    location_detach_component(at(3), &p->components[1]);
    // The bridge still names system 1 but no longer has that component attached, which gives -1
    // rather than the 100 of a room without a system.
    EXPECT_EQ(location_condition(at(3)), -1);
    EXPECT_EQ(location_ship_condition(at(3)), CONDITION_GREEN);
    // An interceptor's own location has no condition word tied to it, as checked for 47, so the
    // answer is 0.
    EXPECT_EQ(location_ship_condition(at(50)), 0);
}

}  // namespace
