// The painter's draw state, apart from the painter: the filler and the
// animated textures read it without taking in the whole region drawer.
#include "core/switches.h"
#include "gfx2d/poly.h"
#include "scene/draw_grp.h"

int32_t anim_object_clock = -128;
int32_t& object_glow = poly_translucent;
int32_t impostor_drawn = 0;
int32_t planet_draw_direct = 1;
Vec3 planet_view_dir = {0, 0, 0};
int32_t& sky_ceiling = draw_distance;
