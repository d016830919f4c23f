// Not yet: nothing collides; collide_region only calls
// collide_region_observer when one is set.
#include "world/collision_least.h"

#include "world/collision.h"

std::function<void(Region*, WorldObject*, WorldObject*)> collide_region_observer;

void collide_region(Region* region, WorldObject* objects, WorldObject* projectiles) {
    if (collide_region_observer) collide_region_observer(region, objects, projectiles);
}
