// What the least hit code records, for the tests of its callers. Goes away
// with world/damage_least.cpp.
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
