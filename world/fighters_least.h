// Not yet: the calls that the least fighter code keeps, for the tests of its
// callers. Goes away with world/fighters_least.cpp.
#pragma once
#include <cstdint>
#include <vector>

struct DynObject;
struct WorldObject;

extern std::vector<DynObject*> break_offs_recorded;
struct RecordedFighterLaunch {
    DynObject* carrier;
    WorldObject* attacker;
    int32_t type_class;
};
extern std::vector<RecordedFighterLaunch> fighter_launches_recorded;
