// The in-flight key commands.
#pragma once
#include <cstdint>

// Set: the message line shows the frame time and rate.
extern int32_t fps_readout;

// Serves the keys waiting in the keyboard queue; run once a step while no
// automatic sequence flies the craft.
void flight_keys();
