// Not yet: the hits that the least hit code keeps, for the tests of its
// callers. Goes away with world/damage_least.cpp.
#pragma once
#include <cstdint>
#include <vector>

struct WorldObject;

struct RecordedHit {
    WorldObject* object;
    int32_t energy;
    WorldObject* launcher;
};
extern std::vector<RecordedHit> object_hits;
