// What the approach handling of the commanded craft leaves for the flight
// controls.
#pragma once
#include <cstdint>

// Added to the yaw input every frame near turbulent objects; 0 otherwise.
extern int16_t yaw_disturbance;
