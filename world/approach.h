// What the approach handling of the commanded craft leaves for the flight
// controls and the motion code, and the automatic sequences that fly it.
#pragma once
#include <cstdint>

struct WorldObject;

// Added to the yaw input every frame near turbulent objects; 0 otherwise.
extern int16_t yaw_disturbance;
// Non-zero while an automatic sequence (docking, launch, planetfall) flies
// the commanded craft: 1 planetfall, 2 climb-out, 3 departure from a
// station, 5 the destruction camera, 6 the loss of the capital ship.
extern int32_t auto_sequence;
// The AI reports that the object reached or left its orbit.
void orbit_state_update(WorldObject* object);
// Milliseconds until the running sequence ends.
extern int32_t auto_sequence_countdown;

enum : int32_t { AUTO_SEQUENCE_DEPARTURE = 3 };

// One simulation step of the running sequence.
void auto_sequence_update();
// Ends the running sequence.
void auto_sequence_end();
// Milliseconds during which no further approach message is given.
extern int32_t approach_message_timer;
// Once per simulation step while no automatic sequence runs.
void approach_update();
// The capital ship is lost: command returns to it for its end sequence.
void command_return_to_ship();
