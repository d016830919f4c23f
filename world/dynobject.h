// The records of everything that moves in a region, built on the common
// header: projectiles (shots of guns and turrets) and dynamic objects (ships,
// craft, stations, missiles, pods, containers), with the records that hang off
// a dynamic object, how a new one is filled from its type and class, how it is
// torn down, and the small geometric helpers that initialisation and
// launching share.
//
// Both are storage formats (the save game keeps craft records as raw images);
// projectile_layout() and dyn_object_layout() are their image layouts.
//
// The three turn rates of a type (ObjectType::rates[0..2]) are read in
// different orders by different users; each keeps its own:
//   motion dynamics     axis 0 reads rates[1], axis 1 rates[2], axis 2 rates[0]
//   joystick positions  axis 0 reads rates[2], axis 1 rates[0] (core/joystick.cpp)
//   tracking overlay    "RATES %d,%d,%d" shows rates[2], rates[1], rates[0]
//                       (tracking_type_stats)
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/record_image.h"
#include "core/vector.h"
#include "world/world_object.h"

struct ObjectType;
struct ObjClass;
struct Region;
struct Route;
struct Anomaly;

constexpr size_t PROJECTILE_IMAGE_SIZE = 290;
constexpr size_t DYN_OBJECT_IMAGE_SIZE = 601;

// Motion bits (motion_bits). The top three survive motion_reset.
constexpr uint8_t MOTION_BIT_1 = 1;
constexpr uint8_t MOTION_BIT_2 = 2;
constexpr uint8_t MOTION_BIT_4 = 4;
constexpr uint8_t MOTION_STUNT = 8;
constexpr uint8_t MOTION_GROUND = 0x10;
constexpr uint8_t MOTION_KEPT = 0xE0;

// The arrival timer's "waiting for a trigger" value.
constexpr int32_t ARRIVAL_WAIT_TRIGGER = INT32_MIN;
constexpr int32_t IDENTIFIED = 0x7FFFFFFF;

// ---------------------------------------------------------------- sub-records
struct TurretSlot {
    Matrix34 orientation;
    int32_t recharge_timer;  // ms
    WorldObject* target;
    int16_t turret_type;
};
struct TubeSlot {
    int32_t reload_timer;
    int32_t lock_time;
};
struct TubeLoad {
    int16_t carried;
    int16_t missile_type;
};
struct FighterSlot {
    int16_t state;
    int16_t fighter_type;
    WorldObject* launched;
    int32_t timer;
    uint8_t saved;
};
struct CargoEntry {
    int16_t item;
    int16_t count;
};
constexpr size_t TURRET_SLOT_IMAGE_SIZE = 58;
constexpr size_t TUBE_SLOT_IMAGE_SIZE = 8;
constexpr size_t TUBE_LOAD_IMAGE_SIZE = 4;
constexpr size_t FIGHTER_SLOT_IMAGE_SIZE = 13;
constexpr size_t CARGO_ENTRY_IMAGE_SIZE = 4;

// ---------------------------------------------------------------- records
struct Projectile : WorldObject {
    // Motion block.
    Vec3 step_start;  // the position other objects see for a moving object
    Vec3 moved;
    int32_t demanded_rate[3];
    int32_t turn_step[3];  // 1/1440 of a turn
    int32_t current_rate[3];
    int32_t turn_remainder[3];
    int32_t rotation_angle[3];
    int32_t speed;
    int32_t demanded_speed;
    int32_t step_speed;
    uint8_t motion_bits;
    uint8_t break_away;
    uint8_t break_away_steps;
    uint8_t reserved203;
    int32_t reserved204;
    int32_t stunt_total[2];  // axes 1 and 2
    int32_t stunt_steps;
    int32_t stunt_amount;
    int32_t stunt_type;
    int32_t gravity_loss;
    // Common tail.
    WorldObject* launcher;
    Vec3 velocity;
    ObjectType* type;
    int32_t speed_setting;
    int32_t cruise_speed;
    int32_t lifetime;  // ms; 0 unlimited, -1 ended
    int16_t energy;
    WorldObject* immune_to;
    int32_t immunity_timer;
    Vec3 tumble_axis;
    int32_t tumble_rate;
};

// The cloak level of a fully cloaked object.
constexpr int8_t CLOAK_FULL = 64;

struct DynObject : Projectile {
    int16_t craft_index;   // 0..13 craft records, else -1
    int16_t person_place;  // roster place, -1
    uint8_t orders;
    uint8_t manoeuvre;
    uint8_t steering;
    uint8_t jink;
    int32_t jink_timer;
    uint8_t cargo_count;
    WorldObject* target;
    WorldObject* leader;
    WorldObject* home;
    WorldObject* escorted;
    WorldObject* nearest[8];
    WorldObject* orbit_object;
    WorldObject* gateway;
    WorldObject* tractor_target;
    WorldObject* tractor_holder;
    int16_t way;
    int16_t reserved369;
    int32_t retarget_timer;
    int32_t arrival_timer;
    int32_t range;
    int16_t turn;
    int16_t contact_index;
    Vec3 destination;
    int32_t orbit_radius;
    int16_t spin_phase[3];
    int16_t tilt[2];
    ObjectType* type2;  // the same record as type
    ObjClass* cls;
    int32_t jump_cooldown;
    int32_t gun_charge;
    int16_t shields, shield_max;
    int16_t hull, hull_max;
    int16_t* bay_loads;
    int16_t fighter_count;
    FighterSlot* fighters;
    TubeSlot* tubes;
    int16_t tube_load_count;
    TubeLoad* tube_loads;
    TurretSlot* turrets;
    CargoEntry* cargo;
    int16_t* guns;
    char* texts[5];  // owned; the first is the pilot's name
    uint8_t* script;
    uint8_t* script_pos[3];
    int8_t skill;  // -1 the role's default
    int16_t script_length;
    int16_t id;
    int16_t second_id;
    int16_t launcher_id;
    int16_t condition;
    int16_t hit_count;
    Vec3 formation_offset;
    Anomaly* anomaly;
    Vec3 vector534;
    Vec3 return_point;
    Region* second_region;
    int32_t identification;
    int8_t cloak_level;  // 0 visible .. CLOAK_FULL
    uint8_t retarget_steps;
    uint8_t countdown;
    uint8_t on_ground;
    Route* route;
    uint8_t route_hop;
    int16_t region_list_count;
    int16_t* region_list;
    uint8_t script_flag581;
    uint8_t hold;
    uint8_t weapons_enabled;
    uint8_t fighters_enabled;
    uint8_t cloak_on;
    uint8_t script_flag586;
    uint8_t invulnerable;
    uint8_t system_condition[4];  // drive, weapons, third, fourth
    uint8_t cloak_capable;
    uint8_t pod_mount_count;
    uint8_t reserved594;
    int16_t destination_region;
    WorldObject* return_target;
};

inline Projectile* as_moving(WorldObject* o) {
    return (o && (o->flags & OBJ_MOVING)) ? static_cast<Projectile*>(o) : nullptr;
}
inline DynObject* as_dynamic(WorldObject* o) {
    return (o && (o->flags & OBJ_DYNAMIC)) ? static_cast<DynObject*>(o) : nullptr;
}
inline const DynObject* as_dynamic(const WorldObject* o) {
    return (o && (o->flags & OBJ_DYNAMIC)) ? static_cast<const DynObject*>(o) : nullptr;
}

// ---------------------------------------------------------------- image tables
// The whole layout of each image, header first, in offset order.
// Built on first use: the records extend the header by inheritance.
const ImageRecord& projectile_layout();
const ImageRecord& dyn_object_layout();
extern const ImageRecord turret_slot_layout;
extern const ImageRecord tube_slot_layout;
extern const ImageRecord tube_load_layout;
extern const ImageRecord fighter_slot_layout;
extern const ImageRecord cargo_entry_layout;
extern const ImageRecord mount_point_layout;

void projectile_read(Projectile& p, const uint8_t* image);  // 290 bytes
void projectile_write(const Projectile& p, uint8_t* image);
void dyn_object_read(DynObject& o, const uint8_t* image);  // 601 bytes
void dyn_object_write(const DynObject& o, uint8_t* image);

// ---------------------------------------------------------------- records in memory
// Zero-filled records (module "dynamic" on an allocation failure). What a
// dynamic object owns (its arrays, the five texts, the script) is allocated
// with new[]; dynamic_free_parts releases it with delete[].
Projectile* projectile_alloc();
DynObject* dynamic_alloc();
// Releases a record made by the allocators above (a dynamic object's parts
// first).
void projectile_delete(Projectile* p);
void dynamic_delete(DynObject* o);

void dynamic_init_base(Projectile* object, Region* region, int32_t type_index,
                       WorldObject* launcher);
void dynamic_init(DynObject* object, Region* region, int32_t type_index, WorldObject* launcher);
// Releases the held route and every owned array, text and script; the record
// itself stays.
void dynamic_free_parts(DynObject* object);
// Exchanges two records; each keeps its own next link and craft index.
void dynamic_swap(DynObject* a, DynObject* b);
void motion_reset(Projectile* object);

void matrix_from_direction(Matrix34& m, const Vec3& direction);
void matrix_orthonormalise(Matrix34& m);

WorldObject* dynamic_effective_target(DynObject* object);
Vec3* dynamic_target_position(DynObject* object, Vec3* out);
Vec3 dynamic_tow_point(const DynObject* object);
void craft_orders_clear(WorldObject* object);

// The debug tracking overlay's figures of a type, drawn into the back buffer.
void tracking_type_stats(const ObjectType* type);
