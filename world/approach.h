// What the approach handling of the commanded craft leaves for the flight
// controls and the motion code.
#pragma once
#include <cstdint>

struct WorldObject;

// Added to the yaw input every frame near turbulent objects; 0 otherwise.
extern int16_t yaw_disturbance;
// Non-zero while an automatic sequence (docking, launch, planetfall) flies
// the commanded craft.
extern int32_t auto_sequence;
// The AI reports that the object reached or left its orbit.
void orbit_state_update(WorldObject* object);
