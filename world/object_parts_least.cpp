// Not yet: the projectile and dynamic-object records do not exist, so
// nothing beyond the header is read: lifetime 0, arrival timer 0, craft index
// -1, skill -1 (the role's default), no script, and releasing deletes a bare
// header record. The dynamic-object module replaces this file.
#include "world/object_parts.h"
#include "world/world_object.h"

int32_t moving_object_lifetime(const WorldObject*) {
    return 0;
}
int32_t dynamic_arrival_timer(const WorldObject*) {
    return 0;
}
int16_t dynamic_craft_index(const WorldObject*) {
    return -1;
}
void dynamic_set_contact_index(WorldObject*, int16_t) {}
int8_t dynamic_skill(const WorldObject*) {
    return -1;
}
bool dynamic_has_script(const WorldObject*) {
    return false;
}
void dynamic_release_parts(WorldObject*) {}
void dynamic_release(WorldObject* object) {
    delete object;
}
void projectile_release(WorldObject* projectile) {
    delete projectile;
}
