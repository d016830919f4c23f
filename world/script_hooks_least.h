// Not yet: the trigger calls that the least script hooks keep, for the tests
// of their callers. Goes away with world/script_hooks_least.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct WorldObject;

struct RecordedScriptHook {
    std::string hook;  // the hook's name without "script_on_"
    WorldObject* object;
    int32_t a, b;  // its further arguments, 0 where it has none
};
extern std::vector<RecordedScriptHook> script_hooks_recorded;
