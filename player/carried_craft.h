// The records of the carried craft that the PLAYER image embeds: four
// interceptors, four shuttles, four ATVs and four mining drones, with their
// set-up. The operations on them (launch, docking, readying ...) live apart.
#pragma once
#include <cstdint>

#include "core/record_image.h"
#include "player/component.h"

enum CraftState : int16_t {
    CRAFT_DESTROYED = 3,
    CRAFT_READY = 6,
    CRAFT_READYING = 7,
    CRAFT_ENGINEERING = 8,
    CRAFT_OFFLINE = 9,
    CRAFT_DEPLOYED = 10,
    CRAFT_AUTO = 11,
    CRAFT_MANUAL = 12,
    CRAFT_POD = 13,
    CRAFT_ESCAPED = 14,
    CRAFT_AT_BASE = 15,
};

constexpr int INTERCEPTOR_COMPONENTS = 16;
constexpr int SHUTTLE_COMPONENTS = 12;
constexpr int ATV_COMPONENTS = 14;
constexpr int CRAFT_CARGO_KINDS = 341;
constexpr int16_t EMPTY_WEAPON_SLOT = 9999;
constexpr int16_t MISSION_UNASSIGNED = 0x7fff;
constexpr uint8_t NO_CARRIED_CRAFT = 99;

struct InterceptorRecord {
    int32_t reserved_0;
    int16_t number;  // 0..3
    ComponentStatus components[INTERCEPTOR_COMPONENTS];
    int16_t weapons[10];  // WEAPONS codes, 9999 empty
    int16_t state;
    int16_t reactor_power;  // the fuel, 0..100
    int16_t readying_minutes;
    uint8_t mode;
    uint8_t rearm_mode;  // 0 disables the automatic rearm
    int16_t mission;     // 0..9, 0x7fff unassigned
    int16_t reserved_852;
};

struct ShuttleRecord {
    int16_t number;
    ComponentStatus components[SHUTTLE_COMPONENTS];  // 11 is the cargo hold
    int16_t state;
    uint8_t condition;
    int16_t mission_action;
    int16_t cargo[CRAFT_CARGO_KINDS];
    int16_t reactor_power;
    uint8_t carried_drone;  // 0..3, 99 none
    uint8_t carried_atv;    // 0..3, 99 none
    int16_t reserved_1305;
};

struct AtvRecord {
    int16_t number;
    ComponentStatus components[ATV_COMPONENTS];  // 13 is the cargo hold
    int16_t state;
    uint8_t condition;
    int16_t order_code;
    int16_t cargo[CRAFT_CARGO_KINDS];
    int16_t reactor_power;
    int16_t weapons[10];
    int16_t place;  // planet place where it is deployed
};

struct MiningDroneRecord {
    int16_t state;  // 6 aboard, 10 mining, 3 destroyed
    uint8_t condition;
    int32_t mining_start;
    int32_t mining_end;
    int16_t ore_kinds[5];  // 9999 none
    int16_t ore_amounts[5];
    int16_t place;
};

constexpr uint32_t INTERCEPTOR_IMAGE_SIZE = 854;
constexpr uint32_t SHUTTLE_IMAGE_SIZE = 1307;
constexpr uint32_t ATV_IMAGE_SIZE = 1427;
constexpr uint32_t DRONE_IMAGE_SIZE = 33;
extern const ImageRecord interceptor_layout;
extern const ImageRecord shuttle_layout;
extern const ImageRecord atv_layout;
extern const ImageRecord drone_layout;

// The 15 craft state names (indexed by state 0..14); entries 0..5 also name
// the component states.
extern const char* const craft_status_names[15];
// State 15 (at a base) is "AT BASE"; "UNKNOWN" beyond that.
const char* craft_status_name(int32_t state);

extern const int16_t interceptor_loadouts[10][10];

void interceptor_init(InterceptorRecord* rec, int16_t n);
void interceptor_set_mission(InterceptorRecord* rec, int16_t mission);
void interceptor_fill_loadout(InterceptorRecord* rec);
// The carried-ATV byte is left to the caller.
void shuttle_init(ShuttleRecord* rec, int16_t n);
void atv_init(AtvRecord* rec, int16_t n);
void drone_reset(MiningDroneRecord* rec);

const char* interceptor_mission_name(int32_t mission);
const char* shuttle_mission_name(int32_t action);
inline const char* shuttle_status_name(const ShuttleRecord* r) {
    return craft_status_name(r->state);
}
inline const char* atv_status_name(const AtvRecord* r) {
    return craft_status_name(r->state);
}
inline const char* drone_status_name(const MiningDroneRecord* r) {
    return craft_status_name(r->state);
}
bool interceptor_is_available(const InterceptorRecord* r);
bool interceptor_exists(const InterceptorRecord* r);
bool shuttle_is_operable(const ShuttleRecord* r);
bool shuttle_is_available(const ShuttleRecord* r);
