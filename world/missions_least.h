// Not yet: what the least movement program keeps and calls, for the tests of
// its callers. Goes away with world/missions_least.cpp.
#pragma once
#include <functional>
#include <vector>

struct WorldObject;

extern std::vector<WorldObject*> script_moves_recorded;
extern std::function<void(WorldObject*)> script_next_move_observer;
