// Not yet: the launches that the least launcher made, for the tests of its
// callers. Goes away with world/weapons_least.cpp.
#pragma once
#include <cstdint>
#include <vector>

struct WorldObject;

struct RecordedLaunch {
    int32_t kind, b;
    WorldObject* target;
    WorldObject* launcher;
    WorldObject* made;
};
extern std::vector<RecordedLaunch> launches_made;
