// Object types (objects.dat): one 155-byte record per type with its
// performance figures and mount lists, plus each type's model file name,
// display name and kind code.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/record_image.h"
#include "core/vector.h"

// A launch or turret mount, in model units (32 per world unit).
struct MountPoint {
    Vec3 start;
    Vec3 aim;
};
constexpr size_t MOUNT_POINT_IMAGE_SIZE = 24;

// The record as objects.dat holds it. Bytes whose meaning belongs to the
// dynamic-object and AI modules are kept as they stand in the gap fields;
// object_type_value reads any offset through the table.
struct ObjectType {
    int16_t energy;
    Vec3 pilot_eye;    // the pilot's eye point, model units from the centre
    int32_t lifetime;  // ms, 0 unlimited
    int16_t shield_max;
    int16_t hull_max;
    int16_t flags;       // 0x20 moved by the integrator, 0x800 projectile, 0x4000 guided,
                         // 0x8000 keeps its velocity off the nose
    int16_t type_class;  // CLASS
    uint16_t value;
    int32_t rebuild_delay;  // game minutes (classes 25 and 26)
    int32_t blast_radius;  // missiles: the blast's radius, world units
    int32_t clearance;  // height above the ground, 1/32 world units
    int32_t arming_time;  // missiles: ms from choosing a target to a launch
    uint8_t gap_44[4];
    int32_t arrival_distance;
    int32_t acc, dec, vmax;
    int32_t vcrs, vmin;
    int32_t jump_duration;
    int32_t jump_cooldown;  // base of the cooldown after a jump, ms
    int16_t spin[3];
    int16_t rates[3];
    int32_t refit_time;
    int32_t grange, tgcharge;
    int32_t tmreload, tmacq;
    uint8_t gap_112[4];
    int32_t min_r, max_r;
    uint8_t weapon_kind;
    int16_t turret_count;
    MountPoint* turrets;  // also the camera positions: start the eye, aim the aim point
    int16_t gun_count;
    MountPoint* guns;
    int16_t tube_count;
    MountPoint* tubes;
    int16_t bay_count;
    MountPoint* bays;
    int16_t pod_count;  // the fifth list (escape pods, containers)
    MountPoint* pods;
};
constexpr size_t OBJECT_TYPE_IMAGE_SIZE = 155;
extern const ImageRecord object_type_layout;
void object_type_read(ObjectType& type, const uint8_t* image);
void object_type_write(const ObjectType& type, uint8_t* image);
// Any value of the record by its image offset (gap bytes included).
int64_t object_type_value(const ObjectType& type, size_t offset, int width, bool is_signed);

struct TypeName {
    char* model_name;    // owned: the model group file, e.g. "ICBODY.3DC"
    char* display_name;  // owned
    int16_t kind_code;
};

extern ObjectType* object_types;
extern TypeName* type_names;
extern int32_t object_type_count;
extern uint16_t weapon_type_base;
extern uint16_t projectile_end_type;

// Bits of ObjectType::flags that the flight deck reads as the class flags: a
// radar emitter (its emission shows on the scope) and a guided missile.
constexpr int16_t TYPE_FLAG_RADAR_EMITTER = 0x0200;
constexpr int16_t TYPE_FLAG_GUIDED = 0x4000;

// Type classes the world code names.
constexpr int16_t TYPE_CLASS_WING_FIRST = 22;

// Builds the tables from the file's bytes (replacing any loaded ones).
void objects_parse(const uint8_t* data, size_t size, const char* file_name);
// Reads "objects.dat" from the fourth library; false when it is missing
// (start-up reports "Error loading %s\n").
bool objects_load();
// Frees both tables with the names and the mount arrays.
void objects_free();
