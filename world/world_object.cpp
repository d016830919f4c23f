/*
 * Converts a WorldObject to and from its 104-byte image through one table of fields and image
 * offsets, shared by reading and writing so that both directions agree. The offsets describe the
 * image, not the struct in memory: next has only bytes 0 to 3, since flags starts at 4, even where
 * a pointer is wider.
 */
#include "world/world_object.h"

namespace {
// clang-format off
constexpr ImageField world_object_fields[] = {
    IMAGE_FIELD(WorldObject, next, 0),
    IMAGE_FIELD(WorldObject, flags, 4),
    IMAGE_FIELD(WorldObject, position, 8),
    IMAGE_FIELD(WorldObject, header_vector, 20),
    IMAGE_FIELD(WorldObject, radius, 32),
    IMAGE_FIELD(WorldObject, group, 36),
    IMAGE_FIELD(WorldObject, orientation, 40),
    IMAGE_FIELD(WorldObject, type_index, 88),
    IMAGE_FIELD(WorldObject, destruction, 90),
    IMAGE_FIELD(WorldObject, hit_points, 91),
    IMAGE_FIELD(WorldObject, region, 92),
    IMAGE_FIELD(WorldObject, race, 96),
    IMAGE_FIELD(WorldObject, role, 97),
    IMAGE_FIELD(WorldObject, disabled, 98),
    IMAGE_FIELD(WorldObject, emission_level, 99),
    IMAGE_FIELD(WorldObject, static_link, 100),
};
// clang-format on
}  // namespace

IMAGE_LAYOUT(world_object_layout, "WorldObject", WORLD_OBJECT_IMAGE_SIZE, world_object_fields);

void world_object_read(WorldObject& object, const uint8_t* image) {
    image_read(world_object_layout, &object, image);
}

void world_object_write(const WorldObject& object, uint8_t* image) {
    image_write(world_object_layout, &object, image);
}
