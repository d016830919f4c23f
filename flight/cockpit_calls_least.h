// Not yet: the call log of the cockpit routines that are still least
// versions (instruments, flight tapes, target marks, displays, hot spots and
// menus). Each records its name and arguments here so the tests of the
// cockpit overlays can read what was asked of it. Goes away with the last of
// those least versions.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// "name(a,b,...)" per call, in order. A matrix argument is written "m", an
// object "obj" or "null".
extern std::vector<std::string> cockpit_calls;

void cockpit_call(const char* name, std::initializer_list<int32_t> args = {},
                  const char* tail = nullptr);
