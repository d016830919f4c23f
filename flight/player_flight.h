// The player's flight dynamics: one step of the commanded craft.
#pragma once
#include <cstdint>

struct CraftRecord;

// Applies the craft's pitch, yaw and roll inputs about its own axes and runs
// its flight dynamics for step milliseconds; nothing for a zero step.
void player_flight_step(CraftRecord* craft, int32_t step);
