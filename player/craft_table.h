// The player's capital ship and its carried craft: fourteen craft records,
// each a dynamic object followed by the fields only the player's craft need.
// They live for the whole run in craft_table and are linked into and out of
// region lists, never allocated or freed.
//
//   0 the capital ship, 1-4 IC-1..IC-4, 5-8 SC-1..SC-4, 9-12 ATV-1..ATV-4,
//   13 one further record treated like the others.
//
// The record is a storage format (the save game writes it as a raw
// 1334-byte image); craft_record_fields() maps every named field to its
// offset. Two decisions about the layout:
//   - the point at 703 is a full Vec3 (703..714); the flight-control inputs
//     start at 715 (pitch), 717 (yaw), 719 (roll), so bytes 713 and 714 are
//     the top of that point's z;
//   - byte 1158, between the in-flight byte 1157 and the value at 1159, is a
//     reserved byte (reserved1158).
// The word at 751 is read two ways: its high byte is the launch byte at 752
// (craft_launch_byte / craft_set_launch_byte).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/vector.h"
#include "player/probe_slot.h"
#include "world/dynobject.h"
#include "core/record_image.h"

struct StaticInstance;

constexpr int CRAFT_COUNT = 14;
constexpr size_t CRAFT_RECORD_IMAGE_SIZE = 1334;
constexpr int POWER_CHANNEL_COUNT = 5;
constexpr size_t POWER_CHANNEL_IMAGE_SIZE = 20;
constexpr size_t WEAPON_POD_IMAGE_SIZE = 18;
constexpr int CAPITAL_SHIP_POD_COUNT = 9;

enum CraftIndex : int16_t {
    CRAFT_CAPITAL_SHIP = 0,
    CRAFT_IC1 = 1,
    CRAFT_SC1 = 5,
    CRAFT_ATV1 = 9,
    CRAFT_SPARE = 13,
};

struct PowerChannel {
    int32_t demand;    // accumulated this step, after scaling
    int32_t supplied;  // in the last step
    int32_t third;
    int32_t efficiency;  // 256 = 1.0
    int32_t period;      // ms, 0 none
};

// A weapon pod: its bytes belong to the in-flight weapon code.
struct WeaponPod {
    uint8_t bytes[WEAPON_POD_IMAGE_SIZE];
};

struct CraftRecord : DynObject {
    Vec3 control_vec601;
    Vec3 control_vec613;
    int32_t turn_setting[3];  // 625: 0x10000 a full turn per step
    Vec3 control_vec637;
    uint8_t camera_state[30];  // 649..678: the scene view's
    Vec3 departure_point;      // 679
    Vec3 arrival_point;        // 691
    Vec3 end_point;            // 703: the AI keeps its distance in range
    int16_t pitch_input;       // 715
    int16_t yaw_input;         // 717
    int16_t roll_input;        // 719
    int16_t throttle_lever;    // 721: the flight-control word
    int32_t value723;
    int32_t key_setting;        // 727: 25
    StaticInstance* static_at;  // 731: the planet the craft is at
    uint8_t display735, display736;
    uint8_t mode737;
    uint8_t mode738;  // set by the stick's mode button (1 in hat mode 1)
    uint8_t mode739, mode740;
    uint8_t launcher_kind;  // 741: 2 = probe launchers
    uint8_t mode742;
    uint8_t probe_launcher;  // 743: 0..9
    uint8_t mode744, mode745, mode746, mode747, mode748, mode749;
    uint8_t jump_setting;                // 750
    uint16_t flight_deck_word;           // 751: 25593; its high byte is the launch byte (752)
    uint8_t jump753;                     // 5
    uint8_t weapon_setting;              // 754: turret setting 0..10, 5
    WorldObject* selected;               // 755
    ProbeSlot probes[PROBE_SLOT_COUNT];  // 759
    WorldObject* drones[4];              // 1039: the capital ship's deployed mining drones
    int32_t throttle;                    // 1055
    uint8_t active;                      // 1059: 0 out, 1 in the world, 2 escape pod, 3 ship lost
    uint8_t flag1060, flag1061, flag1062;
    uint8_t weapons_armed;  // 1063
    uint8_t flag1064;
    uint8_t jammer;         // 1065: E.M.D.
    uint8_t drive_running;  // 1066
    uint8_t flag1067;
    uint8_t sensor_mode;  // 1068: 0..2
    uint8_t flag1069;
    uint8_t pta;           // 1070: automatic turrets
    uint8_t planetfall;    // 1071
    uint8_t scan_lock;     // 1072
    uint8_t control_bits;  // 1073: 1 and 2 hand steering to the AI
    uint8_t is_capital_ship, is_interceptor, is_shuttle, is_atv, is_spare;  // 1074..1078
    uint8_t flag1079;
    uint8_t lift;           // 1080
    uint8_t boost;          // 1081
    uint8_t boost_bits;     // 1082
    uint8_t incoming_fire;  // 1083
    uint8_t missile_lock;   // 1084
    uint8_t counter1085, counter1086, counter1087;
    uint8_t camera_view;         // 1088
    uint8_t command_values[10];  // 1089
    Vec3 command_vec;            // 1099
    int32_t energy_reserve;      // 1111: 0..32767
    int32_t solar_input;         // 1115
    int32_t shield_charge;       // 1119: 0..50000
    int32_t second_reserve;      // 1123: 0..30000
    int32_t copy1127, copy1131, value1135;
    int32_t fuel;             // 1139: millionths of a unit
    int32_t shield_charging;  // 1143
    int16_t percent1147, percent1149;
    int16_t shield_setting;            // 1151
    int16_t pilot_life, copilot_life;  // 1153, 1155
    uint8_t byte1157;
    uint8_t reserved1158;
    int32_t value1159, value1163;
    WeaponPod* pods;                          // 1167
    uint8_t interference[3][5];               // 1171
    PowerChannel power[POWER_CHANNEL_COUNT];  // 1186
    Matrix34 aiming;                          // 1286
};

extern CraftRecord craft_table[CRAFT_COUNT];
extern CraftRecord* commanded_craft;

const std::vector<ImageField>& craft_record_fields();
extern const ImageField power_channel_fields[];
extern const size_t power_channel_field_count;
extern const ImageField weapon_pod_fields[];
extern const size_t weapon_pod_field_count;

void craft_record_read(CraftRecord& r, const uint8_t* image);  // 1334 bytes
void craft_record_write(const CraftRecord& r, uint8_t* image);

inline uint8_t craft_launch_byte(const CraftRecord& r) {
    return static_cast<uint8_t>(r.flight_deck_word >> 8);
}
inline void craft_set_launch_byte(CraftRecord& r, uint8_t v) {
    r.flight_deck_word = static_cast<uint16_t>((r.flight_deck_word & 0xFF) | (v << 8));
}

// Runs at static initialisation: constructs the records in index order and
// hooks the craft records' defaults into world_reset.
void craft_table_init();
void craft_record_construct(CraftRecord* r);
void craft_record_destroy(CraftRecord* r);
// The craft records' part of world_reset.
void craft_table_reset();
// Start-up: the active byte, the kind flags, the craft indices, the weapon-pod
// blocks (nine for the capital ship, one per other craft, none for shuttles)
// and the in-flight mode bytes 748-750 of every craft but the capital ship.
void craft_table_setup();
// Frees every record's weapon-pod block (free_game_data).
void craft_table_free_pods();
