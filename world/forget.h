// Removing every reference to an object before it goes away.
#pragma once
#include <cstdint>

struct WorldObject;

void object_forget(WorldObject* object, int32_t full);
