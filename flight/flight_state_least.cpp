// Not yet: the flight loop's step length, blink flags and time compression
// are only held at their start values (blink_phase stays 1); nothing steps
// them.
#include "flight/flight_loop.h"

int32_t sim_step_ms = 100;
int32_t blink_on = 0;
int32_t blink_phase = 1;
int8_t time_compression = 0;
