// The in-flight key commands.
#pragma once
#include <cstdint>

// Set: the message line shows the frame time and rate.
extern int32_t fps_readout;
