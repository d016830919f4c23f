// Not yet: the orbit reports that the least approach code keeps, for the
// tests of its callers. Goes away with world/approach_least.cpp.
#pragma once
#include <vector>

struct WorldObject;

extern std::vector<WorldObject*> orbit_updates_recorded;
