// The sphere every planet seen from space is drawn as: one model group of
// 32 meridians and 16 bands, textured with the planet map.
//
// Meridian m (at the angle 180 degrees - m x 11.25 degrees about z) owns the
// vertices 17m to 17m + 16 from the south pole (0, 0, -r) through the
// latitudes -90 + 11.25k degrees to the north pole (0, 0, r); the poles are
// not moved by the origin. Vertices 544 to 560 repeat the first meridian,
// closing the seam. The faces run meridian by meridian, band by band: a
// triangle at the south pole, then quadrilaterals, each closed on its first
// point, smooth and textured (slot 1) with 16 texels per band and meridian.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct ModelGroup;

constexpr int32_t SPHERE_MERIDIANS = 32;
constexpr int32_t SPHERE_BANDS = 16;
constexpr int32_t SPHERE_MERIDIAN_VERTICES = 17;
constexpr int32_t SPHERE_VERTICES = (SPHERE_MERIDIANS + 1) * SPHERE_MERIDIAN_VERTICES;  // 561
constexpr int32_t SPHERE_FACES = SPHERE_MERIDIANS * SPHERE_BANDS;                       // 512
// The texels a face's coordinates may reach on the planet map.
constexpr int32_t PLANET_MAP_U_MOST = 511, PLANET_MAP_V_MOST = 255;

extern ModelGroup* planet_sphere;

// Builds the sphere once around origin with this radius: faces with their
// centres, radii and normals, vertex normals, packed vertices.
void planet_sphere_build(const Vec3& origin, int32_t radius);
void planet_sphere_free();
