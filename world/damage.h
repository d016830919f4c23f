// Damage and hits.
#pragma once
#include <cstdint>

struct WorldObject;

// Applies a hit of the given energy to the object, dealt by the launcher
// (null for none).
void object_hit(WorldObject* object, int32_t energy, WorldObject* launcher);
