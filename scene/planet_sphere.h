// The sphere every planet seen from space is drawn as: one model group of
// 32 meridians and 16 bands, textured with the planet map.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct ModelGroup;

extern ModelGroup* planet_sphere;

// Builds the sphere once around origin with this radius.
void planet_sphere_build(const Vec3& origin, int32_t radius);
void planet_sphere_free();
