// Not yet: the craft that the least recovery was asked to take aboard.
// Goes away with world/launch_dock_least.cpp.
#pragma once
#include <vector>

struct WorldObject;

extern std::vector<WorldObject*> recover_calls;
