// Not yet: the drone commands that the least transit file received, 'D'
// for a deployment and 'R' for a retrieval. Goes away with
// world/transit_least.cpp.
#pragma once
#include <utility>
#include <vector>

struct WorldObject;

extern std::vector<std::pair<char, WorldObject*>> drone_calls;
