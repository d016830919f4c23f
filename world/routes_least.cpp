// Not yet: there are no routes; route_assign finds none (the object holds no
// route) and route_release has nothing to drop.
#include "world/dynobject.h"
#include "world/routes.h"

WorldObject* route_assign(WorldObject* object, Region*) {
    if (DynObject* o = as_dynamic(object)) {
        o->route = nullptr;
        o->route_hop = 0;
    }
    return nullptr;
}

void route_release(Route*) {}
