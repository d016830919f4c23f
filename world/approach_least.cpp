// Not yet: there is no approach handling; nothing disturbs the yaw and no
// automatic sequence runs; orbit_state_update changes no orbit state and
// only keeps its call in orbit_updates_recorded.
#include "world/approach_least.h"

#include "world/approach.h"

int16_t yaw_disturbance = 0;
int32_t auto_sequence = 0;
std::vector<WorldObject*> orbit_updates_recorded;

void orbit_state_update(WorldObject* object) {
    orbit_updates_recorded.push_back(object);
}
