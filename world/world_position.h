// Where an object is in its region's world coordinates.
#pragma once
#include "core/vector.h"

struct WorldObject;

void object_world_position(const WorldObject* object, Vec3& out);
