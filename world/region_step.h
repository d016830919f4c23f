// The scratch values of the object being stepped: one object is stepped at
// a time. The region step copies the object's position into step_position
// before a step and commits it afterwards; the motion code moves it.
#pragma once
#include "core/vector.h"

extern Vec3 step_position;
// The point that motion_fly_to_steer_point turns toward.
extern Vec3 steer_point;
