// The backdrop behind a region: stars, sun and dust in space, sky, ground
// and the haze band on a planet surface; the sun's direction, and the same
// direction in camera space that the object stages light faces with.
#pragma once
#include <cstdint>

#include "core/vector.h"

// Unit vector (2.30) toward the sun, as the starfield keeps it.
extern Vec3 sun_direction;
// The sun direction in camera space for the current frame (2.30).
extern Vec3 light_vector;

// Stars, sun and dust for the camera; sets light_vector.
void stars_draw(const Matrix34& camera, int32_t sky_colour);
// Sky and ground split at the horizon (with stars when stars_flag is set),
// or with haze_flag only the haze band over the horizon.
void horizon_draw(int32_t ground_colour, int32_t sky_colour, const Matrix34& camera,
                  int32_t stars_flag, int32_t haze_flag);
