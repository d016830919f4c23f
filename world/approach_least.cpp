// Not yet: there is no approach handling; nothing disturbs the yaw and no
// automatic sequence runs.
#include "world/approach.h"

int16_t yaw_disturbance = 0;
int32_t auto_sequence = 0;
