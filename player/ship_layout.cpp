/*
 * Builds the ship's rooms and carried craft as a graph of locations and hangs the component
 * records on them. Constant tables give each location's properties, the links between locations
 * and the components of each room. player_build_locations creates all locations and then links
 * them; player_attach_components must run after it, because it looks the locations up. The
 * locations are given addresses inside the PLAYER record for condition, air, stock and storage,
 * not copies of the values. Ids, table positions and craft numbers are tied together by fixed
 * offsets, so a location cannot be inserted or moved in one table alone.
 */
#include "player/ship_layout.h"

#include <cstdio>
#include <new>

#include "core/fatal.h"
#include "player/idx_tables.h"
#include "player/location.h"
#include "player/player_record.h"

namespace {

// Selects the constructor in make_location: PLAIN locations need no stock, the other two are also
// given a stock count and a storage room.
enum Kind : uint8_t { PLAIN, SUPPLY, DEPLOY_BAY };
// Says whose component array air_component indexes: the ship's own or that of one carried craft.
// AIR_NONE gives the location no air component.
enum Air : uint8_t { AIR_NONE, AIR_SHIP, AIR_INTERCEPTOR, AIR_SHUTTLE, AIR_ATV };

// One row of the layout table. The row's position is the location id, so the order of the rows
// matters as much as their contents.
struct LocationSpec {
    const char* name;
    Kind kind;
    int16_t capacity;
    int16_t flags;
    int16_t system;
    Air air;
    int16_t air_component;  // ship component slot, or the craft's component index
};

// Indexed by id. The craft locations (47..58) are filled in below.
const LocationSpec layout[LOCATION_COUNT] = {
    {"STARBASTION", PLAIN, 0, 0, -1, AIR_NONE, 0},
    {"TURBO SHAFT", PLAIN, 10, 0, -1, AIR_SHIP, 14},
    {"DECK 1 FORE CORRIDOR", PLAIN, 25, 0, -1, AIR_SHIP, 14},
    {"BRIDGE", PLAIN, 15, 0, 1, AIR_SHIP, 14},
    {"DECK 1 MID CORRIDOR", PLAIN, 25, 0, -1, AIR_SHIP, 14},
    {"TRANSPORTER ROOM", PLAIN, 10, 128, 6, AIR_SHIP, 5},
    {"OPERATIONS", PLAIN, 25, 128, 7, AIR_SHIP, 5},
    {"DECK 1 AFT CORRIDOR", PLAIN, 25, 0, -1, AIR_SHIP, 14},
    {"GALLEY", SUPPLY, 25, 0, -1, AIR_SHIP, 5},
    {"PERSONNEL QTRS 1", PLAIN, 25, 8, 8, AIR_SHIP, 5},
    {"TROOP QTRS 1", PLAIN, 20, 8, 9, AIR_SHIP, 5},
    {"PERSONNEL QTRS 2", PLAIN, 25, 8, 10, AIR_SHIP, 5},
    {"TROOP QTRS 2", PLAIN, 20, 8, 11, AIR_SHIP, 5},
    {"DECK 2 FORE CORRIDOR", PLAIN, 25, 0, -1, AIR_SHIP, 14},
    {"DECK 2 MID CORRIDOR", PLAIN, 25, 0, -1, AIR_SHIP, 14},
    {"OFFICERS QTRS", PLAIN, 9, 8, 16, AIR_SHIP, 14},
    {"DECK 2 AFT CORRIDOR", PLAIN, 25, 0, -1, AIR_SHIP, 14},
    {"MEDIBAY", SUPPLY, 200, 16, 17, AIR_SHIP, 14},
    {"RESEARCH LAB", PLAIN, 10, 0, 18, AIR_SHIP, 5},
    {"DETENTION HOLD", PLAIN, 80, 8, 19, AIR_SHIP, 14},
    {"CARGO BAY 1", PLAIN, 200, 0, 21, AIR_SHIP, 14},
    {"CARGO BAY 2", PLAIN, 200, 0, 22, AIR_SHIP, 14},
    {"DECK 3 FORE CORRIDOR", PLAIN, 25, 0, -1, AIR_SHIP, 14},
    {"WEAPONS POD 1", PLAIN, 5, 0, 25, AIR_SHIP, 14},
    {"MINE LAUNCH BAY", PLAIN, 5, 0, 26, AIR_SHIP, 14},
    {"FORE LASER TURRET", PLAIN, 2, 0, 27, AIR_SHIP, 14},
    {"WEAPONS POD 2", PLAIN, 5, 0, 28, AIR_SHIP, 14},
    {"DECK 3 MID CORRIDOR", PLAIN, 25, 0, -1, AIR_SHIP, 14},
    {"TRACTOR BEAM CONTROL", PLAIN, 5, 0, 29, AIR_SHIP, 14},
    {"PROBE LAUNCH BAY", PLAIN, 25, 0, 30, AIR_SHIP, 14},
    {"ENGINEERING", PLAIN, 25, 0, 31, AIR_SHIP, 5},
    {"DECK 3 AFT CORRIDOR", PLAIN, 25, 0, -1, AIR_SHIP, 14},
    {"FLIGHT DECK", PLAIN, 200, 128, 43, AIR_SHIP, 5},
    {"INTERCEPTOR BAY 1", PLAIN, 15, 0, 34, AIR_SHIP, 5},
    {"INTERCEPTOR BAY 2", PLAIN, 15, 0, 35, AIR_SHIP, 5},
    {"INTERCEPTOR BAY 3", PLAIN, 15, 0, 36, AIR_SHIP, 5},
    {"INTERCEPTOR BAY 4", PLAIN, 15, 0, 37, AIR_SHIP, 5},
    {"ENGINE ROOM", PLAIN, 30, 0, -1, AIR_SHIP, 14},
    {"SDECK MID CORRIDOR", PLAIN, 25, 0, -1, AIR_SHIP, 14},
    {"MID LASER TURRET", PLAIN, 2, 0, 49, AIR_SHIP, 14},
    {"SDECK AFT CORRIDOR", PLAIN, 25, 0, -1, AIR_SHIP, 14},
    {"SHUTTLE LAUNCH BAY", PLAIN, 200, 128, 46, AIR_SHIP, 5},
    {"TROOP DEPLOYMENT BAY", DEPLOY_BAY, 50, 64, 48, AIR_SHIP, 5},
    {"AFT LASER TURRET", PLAIN, 2, 0, 50, AIR_SHIP, 14},
    {"BULKHEAD", PLAIN, 50, 0, -1, AIR_SHIP, 14},
    {"FITNESS CENTER", PLAIN, 25, 8, -1, AIR_SHIP, 5},
    {"LIBRARY", PLAIN, 25, 8, -1, AIR_SHIP, 5},
    {"INTERCEPTOR 1", PLAIN, 2, 0, -1, AIR_INTERCEPTOR, 9},
    {"INTERCEPTOR 2", PLAIN, 2, 0, -1, AIR_INTERCEPTOR, 9},
    {"INTERCEPTOR 3", PLAIN, 2, 0, -1, AIR_INTERCEPTOR, 9},
    {"INTERCEPTOR 4", PLAIN, 2, 0, -1, AIR_INTERCEPTOR, 9},
    {"SHUTTLE 1", PLAIN, 10, 0, -1, AIR_SHUTTLE, 9},
    {"SHUTTLE 2", PLAIN, 10, 0, -1, AIR_SHUTTLE, 9},
    {"SHUTTLE 3", PLAIN, 10, 0, -1, AIR_SHUTTLE, 9},
    {"SHUTTLE 4", PLAIN, 10, 0, -1, AIR_SHUTTLE, 9},
    {"ATV 1", PLAIN, 0, 0, -1, AIR_ATV, 12},
    {"ATV 2", PLAIN, 0, 0, -1, AIR_ATV, 12},
    {"ATV 3", PLAIN, 0, 0, -1, AIR_ATV, 12},
    {"ATV 4", PLAIN, 0, 0, -1, AIR_ATV, 12},
    {"PLANET", PLAIN, 0, 0, -1, AIR_NONE, 0},
};

// The links in the order they are made; each is made in both directions,
// which gives every location its neighbour order.
const uint8_t links[][2] = {
    {2, 3},   {2, 4},   {4, 5},   {4, 6},   {4, 7},   {7, 8},   {7, 9},   {7, 10},  {7, 11},
    {7, 12},  {7, 1},   {13, 14}, {14, 15}, {14, 16}, {16, 17}, {16, 18}, {16, 19}, {16, 20},
    {16, 21}, {16, 1},  {22, 23}, {22, 26}, {22, 24}, {22, 25}, {22, 27}, {27, 28}, {27, 29},
    {27, 30}, {27, 31}, {31, 32}, {31, 37}, {31, 1},  {32, 33}, {32, 34}, {32, 35}, {32, 36},
    {33, 47}, {34, 48}, {35, 49}, {36, 50}, {38, 39}, {38, 40}, {40, 41}, {40, 42}, {40, 43},
    {40, 44}, {40, 45}, {40, 46}, {40, 1},  {41, 51}, {41, 52}, {41, 53}, {41, 54},
};

// Only the first count entries of components are meant. The unused ones are zero, which is also a
// real component index (room 3 lists it), so they must not be read.
struct Attachment {
    uint8_t location;
    uint8_t count;
    uint8_t components[5];
};

// Ship components per room, in attachment order.
const Attachment ship_attachments[] = {
    {3, 5, {1, 0, 2, 3, 4}},
    {4, 1, {5}},
    {5, 1, {6}},
    {6, 1, {7}},
    {9, 1, {8}},
    {10, 1, {9}},
    {11, 1, {10}},
    {12, 1, {11}},
    {13, 4, {12, 13, 14, 15}},
    {15, 1, {16}},
    {16, 1, {20}},
    {17, 2, {17, 23}},
    {18, 1, {18}},
    {19, 1, {19}},
    {20, 1, {21}},
    {21, 1, {22}},
    {22, 1, {24}},
    {23, 1, {25}},
    {24, 1, {26}},
    {25, 1, {27}},
    {26, 1, {28}},
    {28, 1, {29}},
    {29, 1, {30}},
    {30, 1, {31}},
    {32, 3, {43, 32, 33}},
    // 33..36 and 41 are attached in player_attach_components with their craft.
    {37, 5, {38, 39, 40, 41, 42}},
    {39, 1, {49}},
    {40, 2, {44, 47}},
    {42, 1, {48}},
    {43, 1, {50}},
    {44, 2, {51, 52}},
};

// Creates one location from its row. The id must already be in range, as it indexes the table
// unchecked; player_make_location does the check for other callers.
Location* make_location(PLAYER* p, int16_t id) {
    const LocationSpec& s = layout[id];
    // Locations aboard (1..46) follow the ship condition word.
    int16_t* condition = id >= 1 && id <= 46 ? &p->ship_condition : nullptr;
    // Stays null for STARBASTION and PLANET, the two rows with AIR_NONE.
    ComponentStatus* air = nullptr;
    switch (s.air) {
        case AIR_NONE:
            break;
        case AIR_SHIP:
            air = &p->components[s.air_component];
            break;
        case AIR_INTERCEPTOR:
            // Interceptors have ids 47 to 50, so id 49 uses the air component of interceptors[2].
            air = &p->interceptors[id - 47].components[s.air_component];
            break;
        case AIR_SHUTTLE:
            // Shuttles have ids 51 to 54: SHUTTLE 2 is id 52 and reads shuttles[1].
            air = &p->shuttles[id - 51].components[s.air_component];
            break;
        case AIR_ATV:
            // ATVs have ids 55 to 58, so id 58 reads atvs[3], with component 12 where the other
            // craft use 9.
            air = &p->atvs[id - 55].components[s.air_component];
            break;
    }
    if (s.kind == PLAIN)
        return location_construct_with(id, s.capacity, s.flags, s.name, s.system, condition, air);
    // GALLEY and MEDIBAY live on supplies (kind 26), the deployment bay on
    // the marines' equipment (kind 9).
    const int kind = s.kind == SUPPLY ? 26 : 9;
    // The item's storage class chooses which storage room count the location works with. A missing
    // item record counts as class 0, and a class of 4 or more falls back to room 0, so a high
    // class cannot index past the fourth entry.
    const uint8_t* item = item_record(kind);
    const int storage_class = item ? item_storage_class(item) : 0;
    int16_t* room = &p->storage_room[storage_class < 4 ? storage_class : 0];
    if (s.kind == SUPPLY)
        return supply_location_construct(id, s.capacity, s.flags, s.name, s.system, condition, air,
                                         &p->stock[kind], room);
    // DEPLOY_BAY is the only kind left here, so a new Kind would need its own branch above.
    return deploy_bay_location_construct(id, s.capacity, s.flags, s.name, s.system, condition, air,
                                         &p->stock[kind], room);
}

}  // namespace

// Makes a single location without adding it to the player's list or linking it; an id outside the
// table gives null.
Location* player_make_location(PLAYER* p, int16_t id) {
    return id >= 0 && id < LOCATION_COUNT ? make_location(p, id) : nullptr;
}

// Appends the locations in id order, so in a list that starts empty each one's position equals its
// id. All must exist before the first link is made, since a link can lead to a higher id, as {7,
// 8} does.
void player_build_locations(PLAYER* p) {
    for (int16_t id = 0; id < LOCATION_COUNT; ++id) p->locations->append(make_location(p, id));
    // Changing the order of the table changes the neighbour order. Location 7 is linked to 4
    // first, through {4, 7}, then to 8, 9, 10, 11, 12 and last to 1, the turbo shaft that joins
    // the decks.
    for (const auto& l : links) {
        Location* a = player_location(p, l[0]);
        Location* b = player_location(p, l[1]);
        location_link(a, b);
        location_link(b, a);
    }
}

// Walks the ship table once and adds the craft components at two fixed points, so the order of
// attachment is the same on every run.
void player_attach_components(PLAYER* p) {
    auto attach_ship = [p](int location, int component) {
        location_attach_component(player_location(p, location), &p->components[component]);
    };
    for (const Attachment& a : ship_attachments) {
        for (int i = 0; i < a.count; ++i) attach_ship(a.location, a.components[i]);
        // The rows for rooms 32 and 40 also act as triggers: if either were removed from the
        // table, the components of the craft belonging to it would not be attached at all.
        if (a.location == 32) {
            // After the flight deck: the interceptor bays with their craft.
            for (int bay = 0; bay < 4; ++bay) {
                // Bay number, ship component and interceptor run in step: the third bay gets ship
                // component 36 and then all components of interceptors[2].
                Location* loc = player_location(p, LOCATION_INTERCEPTOR_BAY_1 + bay);
                location_attach_component(loc, &p->components[34 + bay]);
                for (ComponentStatus& c : p->interceptors[bay].components)
                    location_attach_component(loc, &c);
            }
        }
        // Comes after room 40's own components 44 and 47 and before the rows for rooms 42 to 44.
        if (a.location == 40) {
            Location* bay = player_location(p, LOCATION_SHUTTLE_LAUNCH_BAY);
            // Components 46 and 45 are missing from the ship table because they belong to the
            // launch bay, and they go on in this order, ahead of the craft.
            attach_ship(LOCATION_SHUTTLE_LAUNCH_BAY, 46);
            attach_ship(LOCATION_SHUTTLE_LAUNCH_BAY, 45);
            for (int n = 0; n < 4; ++n) {
                // Shuttles and ATVs alternate by number: all components of shuttle 1, then those
                // of ATV 1, then shuttle 2 and so on. All eight craft share this one bay, unlike
                // the interceptors, which have a bay each.
                for (ComponentStatus& c : p->shuttles[n].components)
                    location_attach_component(bay, &c);
                for (ComponentStatus& c : p->atvs[n].components) location_attach_component(bay, &c);
            }
        }
    }
}
