// The transit screens: the ship docking at or leaving a place.
#pragma once
#include <cstdint>

// The transit of state_current (1, 2, 4, 5, 6); its result is not used.
int32_t transit_screen();
