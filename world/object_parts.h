// The few fields of the longer records built on the header (projectiles and
// dynamic objects) that the region lists and the alliances need, and their
// release; implemented over the records of world/dynobject.h.
#pragma once
#include <cstdint>

struct WorldObject;

int32_t moving_object_lifetime(const WorldObject* object);  // ms left; -1 ended
int32_t dynamic_arrival_timer(const WorldObject* object);
int16_t dynamic_craft_index(const WorldObject* object);  // 0-13 craft records, else -1
void dynamic_set_contact_index(WorldObject* object, int16_t index);
int8_t dynamic_skill(const WorldObject* object);  // -1: the role's default
bool dynamic_has_script(const WorldObject* object);
// Frees the owned parts of a dynamic object (its arrays, texts, script,
// route) and leaves the record.
void dynamic_release_parts(WorldObject* object);
// Frees the owned parts and then the record of a dynamic object that is not
// a craft record.
void dynamic_release(WorldObject* object);
void projectile_release(WorldObject* projectile);
