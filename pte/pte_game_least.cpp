// Not yet: the terrain engine holds no terrain or planet to forget, and it
// makes no surface objects, so surface_objects stays empty; there is no
// terrain: pteGroundHeight answers pte_least_ground_height everywhere and
// leaves ground_normal as it is.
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
