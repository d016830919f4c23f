// A planet seen from space: its files loaded when the planet or the palette
// state changed, then the sphere through the planet group drawer.
#include <cmath>

#include "core/fixed.h"
#include "gfx2d/palette.h"
#include "gfx2d/poly.h"
#include "player/setup_file.h"
#include "scene/clouds.h"
#include "scene/draw_grp.h"
#include "scene/planet_sphere.h"
#include "scene/sky.h"
#include "world/object_names.h"
#include "world/region.h"
#include "world/world_object.h"

namespace {

// Farther than this the sphere is not drawn: its camera-space coordinates
// would not fit the stages.
constexpr uint64_t PLANET_DRAW_RANGE = uint64_t(1) << 30;

int32_t planet_detail() {
    return setup_options[SETUP_EXTERNAL_PLANET_RENDERING] > 0 ? 3 : 1;
}

}  // namespace

void planet_draw(Region* region, const Matrix34& transform, WorldObject* object,
                 int32_t vertex_entry, int32_t context) {
    if (!object) return;
    // The planet's place relative to the eye: the placement carried to the
    // planet's position, in 64 bits so that no distance wraps.
    const Vec3 at{object->orientation.m[0][3], object->orientation.m[1][3],
                  object->orientation.m[2][3]};
    uint64_t square = 0;
    for (int r = 0; r < 3; ++r) {
        const int64_t c = ((int64_t(transform.m[r][0]) * at.x + int64_t(transform.m[r][1]) * at.y +
                            int64_t(transform.m[r][2]) * at.z) >>
                           30) +
                          transform.m[r][3];
        square += uint64_t(c * c);
    }
    if (square >= PLANET_DRAW_RANGE * PLANET_DRAW_RANGE) return;

    const StaticInstance* instance = object_static_instance(object);
    if (instance) {
        Region* planet = instance->link_count > 0 && instance->links ? instance->links[0] : nullptr;
        const int32_t surface = region ? region->surface : 0;
        // A planet without a region of its own has no files to load: it
        // keeps the map as it is.
        if (planet && (planet != loaded_planet_region || surface != palette_terrain_flag)) {
            loaded_planet_region = planet;
            if (instance->kind == 1) clouds_load_cld(planet->sky_file);
            planet_map_load(planet->sky_file, instance->kind == 1);
            palette_load(planet->palette_name, 0);
            planet_view_dir = Vec3{0, 0, 0};
        }
    }
    current_texture = planet_map_texture;
    anim_object_clock = -128;
    planet_group_draw(planet_sphere, context, transform, planet_detail(), vertex_entry, object);
}
