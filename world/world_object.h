// The common header of every object in a region: scenery nodes of a model
// group that carry the instance mark, dynamic objects, projectiles. The
// longer records (projectile, dynamic object, craft record) begin with it.
// Its image layout is world_object_layout.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/record_image.h"
#include "core/vector.h"

struct ModelGroup;
struct Region;

// Flag word bits.
constexpr uint32_t OBJ_DYNAMIC = 0x80;               // a full dynamic object
constexpr uint32_t OBJ_PROJECTILE = 0x800;           // a projectile
constexpr uint32_t OBJ_MOVING = 0x880;               // either of the two
constexpr uint32_t OBJ_DESTRUCTION_NODE = 0x20;      // node of the destruction sequence
constexpr uint32_t OBJ_WAITING = 0x1000;             // mission object waiting to appear
constexpr uint32_t OBJ_TRANSPORTER_MARK = 0x0400;    // the scope's mark for the transporter
constexpr uint32_t OBJ_INSTANCE_MASK = 0xFFFF8000u;  // the instance mark

// Destruction byte values.
constexpr uint8_t DESTRUCTION_INTACT = 128;
constexpr uint8_t DESTRUCTION_GONE = 127;

struct WorldObject {
    WorldObject* next;  // next object of the same region list
    uint32_t flags;
    Vec3 position;       // world units; z is height
    Vec3 header_vector;  // kept and saved with the header
    int32_t radius;      // the model group's size >> 5
    ModelGroup* group;
    Matrix34 orientation;
    uint16_t type_index;  // objects.dat index; a scenery node's static-instance number
    uint8_t destruction;  // 128 intact, 127 vanished, other values: being destroyed
    uint8_t hit_points;
    Region* region;
    uint8_t race;
    uint8_t role;
    uint8_t disabled;
    uint8_t emission_level;  // 0 silent; the scope rings an emitter by it
    void* static_link;  // the static instance or surface node it stands for
};

constexpr size_t WORLD_OBJECT_IMAGE_SIZE = 104;
extern const ImageRecord world_object_layout;

void world_object_read(WorldObject& object, const uint8_t* image);  // 104 bytes
void world_object_write(const WorldObject& object, uint8_t* image);

// Any of bits 15 to 31.
inline bool object_has_instance_mark(const WorldObject* object) {
    return (object->flags & OBJ_INSTANCE_MASK) != 0;
}
