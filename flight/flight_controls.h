// The per-frame input of the commanded craft: stick and held keys into its
// pitch, yaw and roll inputs, the throttle and boost, the external camera's
// angles and distance, the levelling key and the view pan of surface craft,
// then the craft's flight step.
#pragma once
#include <cstdint>

// The view pan of surface craft, kept between frames.
extern int32_t control_pan_x;
extern int32_t control_pan_y;

// step: the frame's simulated time in milliseconds.
void control_update(int32_t step);
