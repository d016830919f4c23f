// The shuttle's ATV and mining drone and the drone page of the tactical
// logistics screen: on a shuttle's cargo page two pictures show what it
// carries and open menus to load or unload one; the drone page shows one
// mining drone with its ore, which can be stored in the ship or jettisoned.
//
// The choices are plain rules over gamer and holder_index:
//
//     char message[48];
//     tactlo_carried_choice(TACTLO_CARRIED_DRONE, 2, message);  // "DRONE  2  LOADED"
#pragma once
#include <cstdint>

struct HotSpot;

enum : int32_t {
    TACTLO_CARRIED_ATV = 0,
    TACTLO_CARRIED_DRONE = 1,
};
constexpr int TACTLO_MESSAGE_SIZE = 48;

// The drone shown on the drone page.
extern int32_t tactlo_drone_shown;

// Menu item 0 (none) or 1..4 chosen for the shuttle holder_index's ATV or
// drone: the bytes changed as the choice allows, and the status-line message
// (empty when there is none). True when a byte changed.
bool tactlo_carried_choice(int32_t which, int32_t item, char* message);
// The first shuttle whose drone byte is d, -1 when none.
int32_t tactlo_drone_carrier(int32_t d);
// The drone page's status line for drone d.
void tactlo_drone_status_line(int32_t d, char* text, int32_t size);
// The drone's ore into the stock slot by slot, each up to its first unit
// that does not fit; true when some unit did not fit.
bool tactlo_drone_store_all(int32_t d);
void tactlo_drone_jettison_all(int32_t d);

void tactlo_shuttle_pictures();
// The page for mining drone 0..3.
void tactlo_drone_page(int32_t drone);
void tactlo_drone_cargo();

int32_t tactlo_atv_menu(HotSpot* spot);
int32_t tactlo_drone_menu(HotSpot* spot);
int32_t tactlo_drone_store_jettison(HotSpot* spot);
int32_t tactlo_drone_select(HotSpot* spot);
