// The sky of a region as the scene renderer keeps it: clouds, stars and the
// planet with its sky and map textures.
#pragma once
#include <cstdint>

#include "core/vector.h"
#include "scene/clouds.h"

struct Region;
struct WorldObject;

// The 256 x 256 off-screen planet image, the 512 x 256 planet map and the
// planet sphere of this radius around this centre, once.
void planet_init(const Vec3& centre, int32_t radius);
void planet_free();
// Fills the star tables and the sun direction (the starfield's).
void stars_init();
// Draws a region's planet object from space through the planet group
// drawer; transform is its placement in camera space, vertex_entry and
// context are handed on to that drawer.
void planet_draw(Region* region, const Matrix34& transform, WorldObject* object,
                 int32_t vertex_entry, int32_t context);
