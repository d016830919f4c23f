// The call log the tests of the cockpit overlays read: the instruments and
// displays report their calls through their test hook
// (instrument_call_hook, flight/instruments.h), which a test points at
// cockpit_call; the game leaves the hook null and records nothing.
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
