// Not yet: the ship systems. No deck is ever radiated.
#include "player/ship_systems.h"

bool deck_is_radiated(PLAYER*, int32_t) {
    return false;
}
