// What the game asks of the terrain engine as a whole.
#pragma once
#include "core/list.h"

struct WorldObject;

// Clears the current terrain name and the entered planet, so the next
// surface frame enters the planet again.
void pteForgetTerrain();

// The terrain engine's surface objects (it does not own them through this
// list); an object that goes away is unlinked from it.
extern List<WorldObject> surface_objects;
