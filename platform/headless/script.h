// Input scripts of the headless backend: timed keys, typed text and mouse
// actions (the format is described in the README's testing section).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ScriptEvent {
    enum Kind { KEY, MOUSE_MOVE, MOUSE_BUTTON, END } kind;
    uint64_t at_ms;  // since the script was loaded
    uint8_t scan = 0;
    bool extended = false;
    bool pressed = false;  // KEY and MOUSE_BUTTON
    int x = 0, y = 0;      // MOUSE_MOVE
    int button = 0;        // MOUSE_BUTTON: 1 left, 2 right
};

// Without an "end" line the script ends this long after its last event, so
// that the program has time to act on it.
constexpr uint64_t SCRIPT_IMPLICIT_END_MS = 1000;
// How long a scripted key is held, and the gap between typed characters.
constexpr uint64_t SCRIPT_KEY_HOLD_MS = 20;

// Parses a whole script. The events come out in time order and always end
// with one END event. On a bad line: false, and *error names the line.
bool script_parse(const std::string& text, std::vector<ScriptEvent>* events, std::string* error);
