// The steering states of computer-run objects: a direct turn toward
// steer_point when it lies nearly ahead (FOLLOW), single-axis turns for
// larger angles (yaw, or roll then pitch) and levelling the wings after, and
// a fixed orbit on a circle about the orbit object; how a manoeuvre step is
// cut into sub-steps; and the general turn of one axis toward a direction.
//
// The type's turn rates (degrees per second here): yaw rates[0], roll
// rates[1], pitch rates[2]; its FLAGS bit 8 allows the direct turn.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct DynObject;

enum SteeringState : uint8_t {
    STEER_NONE = 0,
    STEER_FOLLOW = 1,
    STEER_YAW_CORRECT = 2,
    STEER_PITCH_CORRECT = 3,
    STEER_ROLL_ALIGN = 4,
    STEER_PITCH_ALIGN = 5,
    STEER_ROLL_LEVEL = 6,
    STEER_FIXED_ORBIT = 7,
    STEER_YAW_ALIGN = 8,
};

// n sub-steps of s ms for a step of dt ms: the divisor is 75 above 75 ms,
// else 30; no sub-step gives one of dt; the remainder is not simulated.
void flight_substep_split(int32_t dt, int32_t& n, int32_t& s);
void flight_substeps(DynObject* object, int32_t dt);
void steering_step(DynObject* object, int32_t s);
// Turns axis toward the desired direction (or, with a vector, that vector
// toward the axis); kind 1, 2 or 3 takes the sign from the desired
// direction's X, Y or Z in the object's frame, kind 0 always turns back,
// and only a forced turn goes back. Returns the angle turned.
uint32_t steer_axis_toward(DynObject* object, int32_t kind, const Vec3& desired, const Vec3& axis,
                           int32_t divisor, int32_t maximum, int32_t forced, Vec3* vector);
// The third axis toward world up.
uint32_t level_up_axis(DynObject* object);
