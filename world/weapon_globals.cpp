// The weapon globals, apart from the launch and destruction code so that
// what only reads or clears them (forgetting an object) does not bring that
// code along.
#include "world/weapons.h"

int32_t missile_camera = 0;
WorldObject* player_missile = nullptr;
int32_t missiles_launched = 0;
