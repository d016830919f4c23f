// Not yet: there is no approach handling; nothing disturbs the yaw.
#include "world/approach.h"

int16_t yaw_disturbance = 0;
