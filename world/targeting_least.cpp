// Not yet: no target is chosen and no turret fires; ai_retarget and
// turrets_fire only call their observers when set; no nearest objects are
// found: scan_nearest_objects only keeps its object in scan_calls.
#include "world/targeting_least.h"

#include "world/targeting.h"

std::function<void(DynObject*, Region*)> ai_retarget_observer;
std::function<void(DynObject*)> turrets_fire_observer;

void ai_retarget(DynObject* object, Region* region) {
    if (ai_retarget_observer) ai_retarget_observer(object, region);
}
void turrets_fire(DynObject* object) {
    if (turrets_fire_observer) turrets_fire_observer(object);
}

std::vector<WorldObject*> scan_calls;

void scan_nearest_objects(WorldObject* object) {
    scan_calls.push_back(object);
}
