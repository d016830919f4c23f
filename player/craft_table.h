// The player's capital ship and its carried craft: fourteen craft records,
// each a dynamic object followed by the fields only the player's craft need.
// They live for the whole run in craft_table and are linked into and out of
// region lists, never allocated or freed.
//
//   0 the capital ship, 1-4 IC-1..IC-4, 5-8 SC-1..SC-4, 9-12 ATV-1..ATV-4,
//   13 one further record treated like the others.
//
// The record is a storage format (the save game writes it as a raw image);
// craft_record_layout() is the one map of its fields. Two decisions about
// the layout: end_point is a full Vec3, with the flight-control inputs right
// behind it; reserved1158 is a reserved byte between alt_control_mode and acceleration.
// The target filter word is read two ways: its high byte is the launch byte
// (craft_launch_byte / craft_set_launch_byte).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/record_image.h"
#include "core/vector.h"
#include "player/probe_slot.h"
#include "world/dynobject.h"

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

// A weapon pod (a fighter-bay status entry): the hardpoint (pod 0) or a
// launch tube's lock-on record of the in-flight weapon code; the slot byte names the weapon slot the pod
// fires from (128 or more: none) and the object is what it launched.
struct WeaponPod {
    int16_t screen_x;  // the stored screen point the seeker wanders about
    int16_t screen_y;
    uint8_t state;        // 4: the lock state, 0 idle, 1 acquiring, 2 locked
    int32_t seek_phase1;  // the seeker's two wander phases (16-bit angles, wrapping)
    int32_t seek_phase2;
    uint8_t slot;         // 13
    WorldObject* object;  // 14
};
constexpr uint8_t WEAPON_POD_NO_SLOT = 255;

struct CraftRecord : DynObject {
    // The flight dynamics' own rate inputs (x pitch, y yaw, z roll), apart
    // from the stick inputs below, and its rate filters (x roll, y pitch, z yaw).
    Vec3 rate_inputs;
    Vec3 rate_filters;
    int32_t turn_setting[3];  // 0x10000 a full turn per step
    // Capital-ship upkeep: shield fuel and cloak fuel (ms of cloak left), and
    // craft record 0's minute of the court-martial notice (0 none shown).
    int32_t shield_fuel, cloak_fuel, notice_minute;
    // The attitude the scene view writes every cockpit frame: elevation, bank
    // and heading (16-bit angles), then the cosine and sine of each (2.30).
    int16_t elevation, bank, heading;
    int32_t cos_elevation, sin_elevation;
    int32_t cos_bank, sin_bank;
    int32_t cos_heading, sin_heading;
    Vec3 departure_point;
    Vec3 arrival_point;
    Vec3 end_point;  // the AI keeps its distance in range
    int16_t pitch_input;
    int16_t yaw_input;
    int16_t roll_input;
    int16_t throttle_lever;     // the flight-control word
    int32_t tour_start;         // game minute the tour of duty began, 0 none
    int32_t map_zoom;        // the NID map's zoom, 10..26 by the keys; 25
    StaticInstance* static_at;  // the planet the craft is at
    // The cockpit display state. The three displays: TACSCAN (0), NID (1),
    // CVD (2); display_focus names the one the step keys act on.
    uint8_t hud_colour;      // index into the HUD colour table, 0..7
    uint8_t bridge_readout;  // 0..7; bits 0 and 1 show the craft list and the readout block
    uint8_t weapon_rows;     // the Weapons page's row count
    uint8_t cvd_page;        // 0..; 1 Target Camera, 2 Weapons, 3 Personnel, 7 Radar Mask
    int8_t cvd_person_class, cvd_item;  // signed: the pages wrap them below 0
    uint8_t nid_page;        // 1 Waypoints, 2 Probes
    uint8_t nid_mark;
    int8_t nid_item;  // the NID page's item; on the Probes page the probe slot 0..9
    uint8_t cvd_saved_page, saved_focus, display_focus;
    uint8_t tacscan_mode;  // 1 AIR on a surface
    uint8_t nid_on, tacscan_on, cvd_on;  // the displays shown
    // The target filter's bits (0x0400 GND, 0x0800 AIR, 0x1000 SPC, ...);
    // 0x63F9 at the start; its high byte is also read as the launch byte.
    uint16_t target_filter;
    uint8_t gun_power;  // 0..10 ("IOD"), 5
    uint8_t pta_power;  // the turrets' power, 0..10 ("PTA"), 5
    WorldObject* selected;
    ProbeSlot probes[PROBE_SLOT_COUNT];
    WorldObject* drones[4];  // the capital ship's deployed mining drones
    int32_t throttle;
    uint8_t active;           // 0 out, 1 in the world, 2 escape pod, 3 ship lost
    uint8_t interference_on;  // the picture is covered with static
    uint8_t weapon_name_flag;
    uint8_t glass_panel;  // the cockpit glass panel is shown
    uint8_t weapons_armed;
    uint8_t orbit_state;  // 0 none, 1 entering, 2 in orbit, 3 leaving
    uint8_t jammer;       // E.M.D.
    uint8_t drive_running;
    uint8_t reactor_online;  // a capital-ship power query fails while it is 0
    uint8_t sensor_mode;  // 0..2
    uint8_t face_flag;    // the talking head is shown in the left display
    uint8_t pta;          // automatic turrets
    uint8_t planetfall;
    uint8_t scan_lock;
    uint8_t control_bits;  // 1 and 2 hand steering to the AI
    uint8_t is_capital_ship, is_interceptor, is_shuttle, is_atv, is_spare;
    uint8_t steer_to_target;  // the AI flies to its target
    uint8_t lift;
    uint8_t boost;
    uint8_t boost_bits;
    uint8_t incoming_fire;
    uint8_t missile_lock;
    uint8_t counter1085, counter1086, counter1087;
    uint8_t camera_seat;  // 0 the pilot's seat, 1-3 a camera position
    uint8_t command_bytes[2];
    // Cleared by a launch into the bay; the stick memories of vertical flight.
    int32_t bay_value1091, bay_value1095;
    Vec3 command_vec;
    int32_t energy_reserve;  // 0..32767
    int32_t solar_input;
    int32_t shield_charge;   // 0..50000
    int32_t second_reserve;  // 0..30000
    // The reactor's two consumption divisors (d1, d2), set from the upgrade
    // levels by the elapse cycle.
    int32_t reactor_divisor1, reactor_divisor2, value1135;
    int32_t fuel;  // millionths of a unit
    int32_t shield_charging;
    int16_t percent1147, percent1149;
    int16_t shield_setting;
    int16_t pilot_life, copilot_life;
    uint8_t alt_control_mode;  // the flight controls turn the aim matrix
    uint8_t reserved1158;
    int32_t acceleration;  // the flight dynamics' thrust toward the demanded speed
    int32_t hold_timer;    // ms of landing hold left, 0 none
    WeaponPod* pods;
    uint8_t interference[3][5];
    PowerChannel power[POWER_CHANNEL_COUNT];
    Matrix34 aiming;
};

extern CraftRecord craft_table[CRAFT_COUNT];
extern CraftRecord* commanded_craft;

// Bits of control_bits: with the autopilot bit the AI flies the craft's
// manoeuvres; with the full bit it also chooses its targets.
constexpr uint8_t CONTROL_AUTOPILOT = 1;
constexpr uint8_t CONTROL_AI_FULL = 2;

inline CraftRecord& capital_ship() {
    return craft_table[CRAFT_CAPITAL_SHIP];
}

// The second ids that mark the player's craft in the world, by kind.
constexpr int16_t SECOND_ID_CAPITAL_SHIP = 4098;
constexpr int16_t SECOND_ID_INTERCEPTOR = 4099;
constexpr int16_t SECOND_ID_SHUTTLE = 4100;
constexpr int16_t SECOND_ID_ATV = 4101;

// The craft record the object is, decided by identity (one of the fourteen
// entries of craft_table), or null. Other objects may carry craft indices
// (a deployed team's persons), but only these records have the craft fields.
CraftRecord* craft_record_of(WorldObject* object);
const CraftRecord* craft_record_of(const WorldObject* object);
// The number of weapon pods the record carries: nine for the capital ship,
// one for the others, none without a pod block (shuttles).
int craft_pod_count(const CraftRecord* craft);

// Built on first use: the record extends DynObject by inheritance.
const ImageRecord& craft_record_layout();
extern const ImageRecord power_channel_layout;
extern const ImageRecord weapon_pod_layout;

void craft_record_read(CraftRecord& r, const uint8_t* image);  // CRAFT_RECORD_IMAGE_SIZE bytes
void craft_record_write(const CraftRecord& r, uint8_t* image);

inline uint8_t craft_launch_byte(const CraftRecord& r) {
    return static_cast<uint8_t>(r.target_filter >> 8);
}
inline void craft_set_launch_byte(CraftRecord& r, uint8_t v) {
    r.target_filter = static_cast<uint16_t>((r.target_filter & 0xFF) | (v << 8));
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
