// Not yet: the terrain engine holds no terrain or planet to forget, and it
// makes no surface objects, so surface_objects stays empty; there is no
// terrain: pteGroundHeight answers pte_least_ground_height everywhere and
// leaves ground_normal as it is. The surface step reports no surface
// (pte_surface_least, which a test may set to 1 to have the terrain mesh
// drawn as it stands), and there are no debug lines.
#include "pte/pte_game_least.h"

#include "pte/pte_game.h"
#include "world/world_object.h"

void pteForgetTerrain() {}

List<WorldObject> surface_objects{1};

int32_t pte_least_ground_height = 0;
Vec3 ground_normal{0, 0, 0x40000000};

int32_t pteGroundHeight(const Vec3&) {
    return pte_least_ground_height;
}

int32_t pte_surface_least = 0;

int32_t pteUpdateSurface(Region*, const Matrix34&) {
    return pte_surface_least;
}

void pteDrawDebugInfo() {}
