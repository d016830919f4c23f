// The capital ship's interior of a new game: the 60 locations, their links
// and the room of every ship and craft component.
#pragma once

#include <cstdint>

struct PLAYER;
class Location;

// Location ids the game refers to by number.
enum LocationId {
    LOCATION_STARBASTION = 0,
    LOCATION_TURBO_SHAFT = 1,
    LOCATION_BRIDGE = 3,
    LOCATION_TRANSPORTER_ROOM = 5,
    LOCATION_OPERATIONS = 6,
    LOCATION_GALLEY = 8,
    LOCATION_PERSONNEL_QTRS_1 = 9,
    LOCATION_TROOP_QTRS_1 = 10,
    LOCATION_PERSONNEL_QTRS_2 = 11,
    LOCATION_TROOP_QTRS_2 = 12,
    LOCATION_OFFICERS_QTRS = 15,
    LOCATION_DECK2_AFT_CORRIDOR = 16,
    LOCATION_MEDIBAY = 17,
    LOCATION_RESEARCH_LAB = 18,
    LOCATION_DETENTION_HOLD = 19,
    LOCATION_ENGINEERING = 30,
    LOCATION_DECK3_AFT_CORRIDOR = 31,
    LOCATION_FLIGHT_DECK = 32,
    LOCATION_INTERCEPTOR_BAY_1 = 33,
    LOCATION_ENGINE_ROOM = 37,
    LOCATION_SDECK_AFT_CORRIDOR = 40,
    LOCATION_SHUTTLE_LAUNCH_BAY = 41,
    LOCATION_TROOP_DEPLOYMENT_BAY = 42,
    LOCATION_FITNESS_CENTER = 45,
    LOCATION_LIBRARY = 46,
    LOCATION_INTERCEPTOR_1 = 47,
    LOCATION_SHUTTLE_1 = 51,
    LOCATION_ATV_1 = 55,
    LOCATION_PLANET = 59,
};

// The location of that id as a new game builds it (class, counters, the
// condition tie, the life-support component), not yet linked; null for an
// id outside 0..59.
Location* player_make_location(PLAYER* player, int16_t id);
// Appends the 60 locations (in id order) to an empty location list and links them.
void player_build_locations(PLAYER* player);
// Attaches every component to its room; expects initialised component records.
void player_attach_components(PLAYER* player);
