// PLAYER: the one persistent record of a career (the commander, the capital
// ship and everything aboard), reached through `gamer`. In memory a native
// struct; on disk a 21932-byte little-endian image written and read field by
// field through player_layout. The roster, the three list heads and the two
// pointers inside each component are pointer slots: 0 in the image, rebuilt
// after every load.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/list.h"
#include "core/record_image.h"
#include "player/carried_craft.h"
#include "player/component.h"

class CrewMember;
class Location;
struct CommLogEntry;
struct ChecklistEntry;

constexpr int ITEM_KINDS = 358;
constexpr int POWER_CONSUMERS = 19;
constexpr int ROSTER_PLACES = 237;
constexpr int LOCATION_COUNT = 60;
constexpr uint8_t BAY_EMPTY = 255;

enum CareerStatus : int16_t {
    CAREER_ACTIVE = 0,
    CAREER_COURT_MARSHALLED = 1,
    CAREER_KILLED_IN_ACTION = 2,
    CAREER_RETIRED = 3,
    CAREER_MISSING_IN_ACTION = 4,
    CAREER_INCARCERATED = 5,
};

enum ShipCondition : int16_t {
    CONDITION_GREEN = 1,
    CONDITION_YELLOW = 2,
    CONDITION_RED = 3,
    CONDITION_EVACUATE = 4,
};

struct PLAYER {
    char commander_name[20];
    int16_t career_status;
    int16_t species;             // 0 TERRAN
    int16_t rank;                // 0 Commander, 1 Admiral, 2 Supreme Commander
    int32_t identity;            // RUZORI identity number
    int16_t command_craft_kind;  // 0 INTERCEPTOR, 1 the Starbastion, 2 OTHER
    int16_t game_mode;           // 0 FREE FLIGHT, 1 ADVANCED CAMPAIGN, 21 ZIRORA DARIDUZ
    int32_t reserved_34;
    int16_t reserved_38;
    int16_t reserved_40;
    int32_t reserved_42;
    int32_t finances;
    int32_t salary;
    int16_t medals[8];
    int16_t missions;
    int32_t experience;  // the score
    int16_t violations;
    int32_t clock;  // game minutes since 1 January 3000, 00:00
    int16_t day_heading_countdown;
    int16_t player_slot;
    int16_t stock[ITEM_KINDS];
    uint8_t reserved_802[4];
    int16_t power_allocation[POWER_CONSUMERS];
    int16_t storage_room[4];  // remaining capacity of the storage classes 0..3
    int16_t weapon_mounts[20];
    int16_t probe_launchers[10];
    int16_t missile_launchers[10];
    CrewMember* roster[ROSTER_PLACES];
    InterceptorRecord interceptors[4];
    ComponentStatus components[SHIP_COMPONENT_COUNT];
    ShuttleRecord shuttles[4];
    AtvRecord atvs[4];
    MiningDroneRecord drones[4];
    uint8_t upgrade_levels[4];  // groups 990..993
    int16_t replacement_ships;
    int16_t nuclear_reactor_rating;
    int16_t solar_reactor_rating;
    int16_t commanded_craft;  // craft table index
    int16_t scenario;         // 999 none
    int16_t mission;
    uint8_t mission_results[25][50];
    char docked_place[10];
    int16_t market_stock[360];
    int16_t tactical_word_21063;
    int16_t unlimited_stock;  // not 0: the loading pages neither take from nor give to the stock
    int32_t debt;
    int32_t tow_arrival_minute;  // world minute the tow ship comes
    int16_t tow_factor;
    int16_t tow_state;  // 0 none, 1 a tow ship is coming, 2 none available
    int16_t pay_minute_counter;
    char start_region[9];
    int32_t reserved_counters[4];
    int32_t minutes_elapsed;
    int16_t marines_ready_change;
    char region_name[12];       // first name field: the region the ship is in
    char destination_name[12];  // second name field: the navigation destination
    char third_name[12];
    int16_t ship_condition;  // ShipCondition
    int16_t condition_after_evacuation;
    int16_t probe_launcher_state[10];
    int16_t cargo_hazard;
    int16_t reactor_leak;
    int16_t reserved_21176;
    List<CommLogEntry>* comm_log;
    List<ChecklistEntry>* checklist;
    List<Location>* locations;  // position n holds location id n
    uint8_t interceptor_bays[4];
    int16_t pending_interval;
    int16_t ship_state;
    int16_t resume_screen;
    int32_t performance_points;
    char ship_name[20];
    char ship_model[4];
    int32_t deck_cleanup[4];
    int16_t transporter_store[341];
    uint8_t filler[2];
    uint32_t checksum;
};

// The career being played; null before one is started or loaded.
extern PLAYER* gamer;

constexpr uint32_t PLAYER_IMAGE_SIZE = 21932;
extern const ImageRecord player_layout;

// Writes the whole image (PLAYER_IMAGE_SIZE bytes), pointer slots 0.
void player_image_write(const PLAYER* player, uint8_t* image);
// Reads an image over the record; the pointer slots become null.
void player_image_read(PLAYER* player, const uint8_t* image);

// Ends the program with "PLAYER Class has an invalid size." unless the
// layout covers exactly the 21932 bytes of the image.
void player_layout_check(const ImageRecord& layout);

// Makes an empty record (lists and roster null) and loads the index tables;
// ends the program when the image layout is not the record's size.
PLAYER* player_construct();
void player_construct_in(PLAYER* player);
// Frees the lists and the roster objects; the record itself stays.
void player_destruct(PLAYER* player);
// player_destruct, then the record.
void player_delete(PLAYER* player);
void player_create_crew(PLAYER* player);
void player_new_game(PLAYER* player, int16_t slot);
void player_set_defaults(PLAYER* player);

// The text fields of the record (names, regions, the docked place) hold up
// to their full width: a text as long as its field is stored without a
// terminator, so read them through player_get_text. Longer texts are cut.
void player_set_text(char* field, size_t size, const char* text);
std::string player_get_text(const char* field, size_t size);
template <size_t N>
void player_set_text(char (&field)[N], const char* text) {
    player_set_text(field, N, text);
}
template <size_t N>
std::string player_get_text(const char (&field)[N]) {
    return player_get_text(field, N);
}

// The location of id n (the n-th of the location list), null when absent.
Location* player_location(const PLAYER* player, int32_t id);
