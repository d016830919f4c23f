#include "world/world_object.h"

// clang-format off
const ImageField world_object_fields[] = {
    IMAGE_PTR(WorldObject, next, 0),
    IMAGE_INT(WorldObject, flags, 4, 4, 4),
    IMAGE_INT(WorldObject, position, 8, 12, 4),
    IMAGE_INT(WorldObject, header_vector, 20, 12, 4),
    IMAGE_INT(WorldObject, radius, 32, 4, 4),
    IMAGE_PTR(WorldObject, group, 36),
    IMAGE_INT(WorldObject, orientation, 40, 48, 4),
    IMAGE_INT(WorldObject, type_index, 88, 2, 2),
    IMAGE_INT(WorldObject, destruction, 90, 1, 1),
    IMAGE_INT(WorldObject, hit_points, 91, 1, 1),
    IMAGE_PTR(WorldObject, region, 92),
    IMAGE_INT(WorldObject, race, 96, 1, 1),
    IMAGE_INT(WorldObject, role, 97, 1, 1),
    IMAGE_INT(WorldObject, disabled, 98, 1, 1),
    IMAGE_INT(WorldObject, reserved99, 99, 1, 1),
    IMAGE_PTR(WorldObject, static_link, 100),
};
// clang-format on
const size_t world_object_field_count = sizeof world_object_fields / sizeof world_object_fields[0];

void world_object_read(WorldObject& object, const uint8_t* image) {
    image_read(world_object_fields, world_object_field_count, &object, image);
}

void world_object_write(const WorldObject& object, uint8_t* image) {
    image_write(world_object_fields, world_object_field_count, &object, image);
}
