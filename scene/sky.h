// The sky of a region as the scene renderer keeps it: clouds, stars and the
// planet with its sky and map textures.
#pragma once
#include <cstdint>

#include "core/vector.h"

// Allocates, once, the 256 x 128 opaque cloud texture and its pixels.
void clouds_init();
// Forgets the loaded cloud set, so the next planet draw reloads its files.
void clouds_reset();
void clouds_free();
// The 256 x 256 sky texture, the 512 x 256 planet-map texture and the planet
// sphere of this radius around this centre.
void planet_init(const Vec3& centre, int32_t radius);
void planet_free();
// Fills the star tables and the sun direction.
void stars_init();
