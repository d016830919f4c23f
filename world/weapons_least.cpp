// Not yet: no weapon is launched, so there is never a player missile.
#include "world/weapons.h"

WorldObject* player_missile = nullptr;
