// Not yet: the observer that the least collision pass calls, for the tests
// of its callers. Goes away with world/collision_least.cpp.
#pragma once
#include <functional>

struct Region;
struct WorldObject;

extern std::function<void(Region*, WorldObject*, WorldObject*)> collide_region_observer;
