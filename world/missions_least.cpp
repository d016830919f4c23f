// Not yet: no mission file is read, so regions get no mission objects and
// there is no scenario message table to free.
#include "world/missions.h"

void mission_load_region(Region*) {}
void mission_object_start(Region*, WorldObject*) {}
void acm_messages_free() {}
