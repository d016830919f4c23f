// Not yet: the flight loop's step length, blink flag and time compression
// are only held at their start values; nothing steps them.
#include "flight/flight_loop.h"

int32_t sim_step_ms = 100;
int32_t blink_on = 0;
int8_t time_compression = 0;
