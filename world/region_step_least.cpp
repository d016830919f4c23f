// Not yet: there is no region step; the scratch values exist, and nothing
// copies a position in or commits it.
#include "world/region_step.h"

Vec3 step_position{0, 0, 0};
Vec3 steer_point{0, 0, 0};
Vec3 aim_point{0, 0, 0};
int32_t speed_measured = 0;
