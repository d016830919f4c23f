// Not yet: the calls the least view overlay counts, for the frame driver's
// tests. Goes away with flight/view_overlay_least.cpp.
#pragma once
#include <cstdint>

extern int32_t cockpit_overlay_calls;
