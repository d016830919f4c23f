// Records every call of a script hook and of the movement program, for the
// tests of the world code that calls them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "world/missions.h"
#include "world/script_hooks.h"

struct RecordedScriptHook {
    std::string hook;  // the hook's name without "script_on_"
    WorldObject* object;
    int32_t a, b;  // its further arguments, 0 where it has none
};
inline std::vector<RecordedScriptHook> script_hooks_recorded;
inline std::vector<WorldObject*> script_moves_recorded;

// Clears the records and starts recording.
inline void script_hooks_record() {
    script_hooks_recorded.clear();
    script_moves_recorded.clear();
    script_hook_observer = [](const char* hook, WorldObject* object, int32_t a, int32_t b) {
        if (std::string(hook) == "next_move")
            script_moves_recorded.push_back(object);
        else
            script_hooks_recorded.push_back({hook, object, a, b});
    };
}
