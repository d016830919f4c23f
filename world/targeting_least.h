// Not yet: the observers that the least targeting code calls, for the tests
// of its callers. Goes away with world/targeting_least.cpp.
#pragma once
#include <functional>
#include <vector>

struct DynObject;
struct Region;

extern std::function<void(DynObject*, Region*)> ai_retarget_observer;
extern std::function<void(DynObject*)> turrets_fire_observer;

struct WorldObject;
extern std::vector<WorldObject*> scan_calls;
