// Launch, recovery, docking and clearance of the player's craft: a carried
// craft leaves its carrier as a flying craft record and is taken back
// aboard; the docking request asks a station, headquarters or the capital
// ship; the capital ship's flight deck holds or clears returning craft; and
// docking at a station hands over to the computer screens.
#pragma once
#include <cstdint>

struct WorldObject;
struct CraftRecord;

// station_kind answers.
enum StationKind : int32_t {
    STATION_KIND_NONE = 0,
    STATION_KIND_HEADQUARTERS = 1,
    STATION_KIND_LISTED = 2,
    STATION_KIND_GAMMULA = 3,
    STATION_KIND_CAPITAL_SHIP = 4,
    STATION_KIND_PLANET = 5,
    STATION_KIND_LAUNCH_PAD = 6,
};
constexpr int32_t STATION_LIST_COUNT = 48;
extern const char* const station_names[STATION_LIST_COUNT + 1];
// The position in station_names of the last kind-2 answer.
extern int32_t station_index;

// Non-zero when the craft now flies beside its carrier, 0 when refused.
int32_t craft_launch(CraftRecord* craft, CraftRecord* carrier);
// 1 when the craft's record was taken aboard without a refusal, else 0.
int32_t craft_recover(WorldObject* craft);
// The capital ship's flight deck decides on craft n's landing request.
void clearance_request(int32_t n);
void clearance_grant(int32_t n);
// Once per simulation step: the landing holds count down.
void interceptor_hold_update();
// The in-flight docking key, for the commanded craft's selected object.
void docking_request();
// The player answered the delivery question.
void docking_enter_station();
int32_t station_kind(WorldObject* object);
// 1 when the commanded craft's selected object is within docking range.
int32_t docking_range_check();
// Asks the delivery question when there is something to deliver; 1 when it
// asked.
int32_t tractor_delivery_prompt();
// Takes aboard the player craft held in the commanded craft's tractor beam.
void craft_recover_tractored();
void headquarters_screen_open();
void station_screen_open();
