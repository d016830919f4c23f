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
    int16_t energy;            // 0
    uint8_t gap_2[12];         // 2
    int32_t lifetime;          // 14: ms, 0 unlimited
    int16_t shield_max;        // 18
    int16_t hull_max;          // 20
    int16_t flags;             // 22 (0x800 tested by the region update)
    int16_t type_class;        // 24: CLASS
    uint16_t value;            // 26
    int32_t rebuild_delay;     // 28: game minutes (classes 25 and 26)
    uint8_t gap_32[20];        // 32
    int32_t acc, dec, vmax;    // 52, 56, 60
    int32_t vcrs, vmin;        // 64, 68
    uint8_t gap_72[8];         // 72
    int16_t spin[3];           // 80
    int16_t rates[3];          // 86
    uint8_t gap_92[4];         // 92
    int32_t grange, tgcharge;  // 96, 100
    int32_t tmreload, tmacq;   // 104, 108
    uint8_t gap_112[4];        // 112
    int32_t min_r, max_r;      // 116, 120
    uint8_t gap_124[1];        // 124
    int16_t turret_count;      // 125
    MountPoint* turrets;       // 127
    int16_t gun_count;         // 131
    MountPoint* guns;          // 133
    int16_t tube_count;        // 137
    MountPoint* tubes;         // 139
    int16_t bay_count;         // 143
    MountPoint* bays;          // 145
    int16_t pod_count;         // 149: the fifth list (escape pods, containers)
    MountPoint* pods;          // 151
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

// Type classes the world code names.
constexpr int16_t TYPE_CLASS_WING_FIRST = 22;

// Builds the tables from the file's bytes (replacing any loaded ones).
void objects_parse(const uint8_t* data, size_t size, const char* file_name);
// Reads "objects.dat" from the fourth library; false when it is missing
// (start-up reports "Error loading %s\n").
bool objects_load();
// Frees both tables with the names and the mount arrays.
void objects_free();
