// Where an object is in its region's world coordinates: a dynamic object's
// header position, a surface object's node position, or for a scenery node
// the sum of the positions of the nodes that hold it in the region's model
// group. An object without a region (or none at all) is a fault that ends
// the program.
#pragma once
#include "core/vector.h"

struct WorldObject;

void object_world_position(const WorldObject* object, Vec3& out);
