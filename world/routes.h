// Routes between regions: shared chains of gateways (jump points and
// wormholes, each leading to the region of its first link) that objects
// hold while their target lies in another region. A route is found by an
// iterative-deepening search over the gateway graph (the fewest hops, and
// among equal lengths the first in static order), shared by every object
// that travels between the same two regions, and counted: the last holder
// to let go frees it.
#pragma once
#include <cstdint>

struct Region;
struct WorldObject;

constexpr int ROUTE_HOP_COUNT = 32;
// A route needing more gateways than this is not found.
constexpr int ROUTE_DEPTH_LIMIT = 31;

struct RouteHop {
    int16_t instance;     // static-instance number of the gateway
    int16_t from_region;  // the region that holds it
    int16_t to_region;    // the region it leads to
};

struct Route {
    Route* next;
    int16_t references;  // holders
    int16_t from;        // region indices
    int16_t to;
    int16_t spare;
    RouteHop hops[ROUTE_HOP_COUNT];  // in travel order; zero past the end
};

// Newest first; owns the routes.
extern Route* route_list;

// The shared route between two regions with one more reference, built when
// there is none yet; null when no chain of at most 31 gateways joins them.
Route* route_find_or_build(Region* from, Region* to);
// Drops one reference; the last one frees the route.
void route_release(Route* route);
// Frees every route.
void route_free_all();
// The gateway a hop goes through; null when the hop names none.
const struct StaticInstance* route_hop_instance(const RouteHop& hop);
// Releases the object's current route, takes the route from its region to the
// destination with hop index 0 and returns the world object that draws the
// first gateway; null when there is no route (the object then holds none).
WorldObject* route_assign(WorldObject* object, Region* destination);
