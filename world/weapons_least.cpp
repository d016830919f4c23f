// Not yet: no weapon is launched, so there is never a player missile;
// dynamic_destroy only sets the destruction byte to 0 (no explosion, no
// report, no score, no triggers); cloak_disturb, screen_flash_start and
// craft_set_interference do nothing.
#include "world/weapons.h"
#include "world/world_object.h"

WorldObject* player_missile = nullptr;

void dynamic_destroy(WorldObject* object, WorldObject*, int32_t) {
    if (object) object->destruction = 0;
}
void cloak_disturb(WorldObject*) {}
void screen_flash_start(int32_t) {}
void craft_set_interference(CraftRecord*, int32_t) {}
