// The scratch values of the object being stepped: one object is stepped at
// a time. The region step copies the object's position into step_position
// before a step and commits it afterwards; the motion code moves it.
#pragma once
#include <cstdint>

#include "core/vector.h"

extern Vec3 step_position;
// The point that motion_fly_to_steer_point and the steering states turn
// toward.
extern Vec3 steer_point;
// Where the weapons aim.
extern Vec3 aim_point;
// The speed the step measured; the fixed orbit sets it to 0.
extern int32_t speed_measured;
