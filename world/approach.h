// The commanded craft against the static features of its region: the
// per-step approach check (announcements, warnings, orbit, planetfall,
// crashes and gateway jumps), orbit entry and exit, the planetfall and
// climb-out with the hand-over to and from the surface region, and the
// automatic sequences that fly the craft with an external camera while the
// player's keys are not read.
//
// The flight loop runs auto_sequence_update every step and approach_update
// only while no sequence runs; it counts approach_message_timer down by the
// step and holds it at 0.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct WorldObject;

// Added to the yaw input every frame near turbulent objects (between a
// wormhole's inner and middle radii); 0 otherwise.
extern int16_t yaw_disturbance;

enum AutoSequenceKind : int32_t {
    SEQUENCE_NONE = 0,
    SEQUENCE_PLANETFALL = 1,
    SEQUENCE_CLIMB_OUT = 2,
    SEQUENCE_DEPARTURE = 3,
    SEQUENCE_DESTRUCTION = 5,
    SEQUENCE_SHIP_LOST = 6,
};
// The running automatic sequence (AutoSequenceKind) and its milliseconds
// left.
extern int32_t auto_sequence;
extern int32_t auto_sequence_countdown;
// Where a sequence starts (A) and where it heads (B).
extern Vec3 auto_path_a;
extern Vec3 auto_path_b;
// What the destruction sequence adds to the camera distance every step.
extern int32_t camera_distance_step;
// Milliseconds during which no further approach message is given.
extern int32_t approach_message_timer;

// Once per simulation step while no automatic sequence runs.
void approach_update();
// Once per simulation step.
void auto_sequence_update();
// Ends the running sequence.
void auto_sequence_end();

// Descent toward the planet at that position.
void planetfall_start(const Vec3& planet);
// The end of the descent: into the planet instance's surface region.
void craft_enter_surface();
// Climb out of the atmosphere into the surface region's parent.
void planet_leave_start();
// The in-flight key to leave a planet: too low, or the climb-out.
void altitude_report();
// Enters orbit about the selected planet or station, or leaves it.
void orbit_toggle();
// The AI reports that an object reached (state 1) or left its orbit.
void orbit_state_update(WorldObject* object);
// The commanded interceptor explodes.
void destruction_camera_start();
// The capital ship is lost: command returns to it for its end sequence.
void command_return_to_ship();
