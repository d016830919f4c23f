// Not yet: the terrain engine holds no terrain or planet to forget, and it
// makes no surface objects, so surface_objects stays empty.
#include "pte/pte_game.h"
#include "world/world_object.h"

void pteForgetTerrain() {}

List<WorldObject> surface_objects{1};
