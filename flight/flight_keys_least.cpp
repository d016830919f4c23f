// Not yet: no in-flight key is served; the frame-time readout stays off.
#include "flight/flight_keys.h"

int32_t fps_readout = 0;
