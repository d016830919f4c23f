// Routes between regions: shared chains of gateways that objects hold while
// their target lies in another region.
#pragma once
#include <cstdint>

struct Route;
struct Region;
struct WorldObject;

// Releases the object's current route, takes the route from its region to the
// destination with hop index 0 and returns the world object that draws the
// first gateway; null when there is no route (the object then holds none).
WorldObject* route_assign(WorldObject* object, Region* destination);
// Drops one reference; the last one frees the route.
void route_release(Route* route);
