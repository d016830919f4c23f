// How a computer-run object flies: the sixteen stunts (scripted turns and
// loops), the pursuit step of the pursuit manoeuvres, the chase of a target
// with its break-away and speed matching, the prediction that makes objects
// swerve out of each other's way, and the decision to open a hyperspace
// anomaly for a long trip. Everything works through the demanded turn rates
// and speed of the motion block and the motion steps (world/motion.h).
#pragma once
#include <cstdint>

#include "core/vector.h"

struct WorldObject;
struct DynObject;

// Pursuit steps run since start; the tests of the manoeuvre step count them.
extern int32_t pursuit_steps_run;

// Starts a stunt of type 1 to 16; 1 (nothing started) for any other type.
int32_t stunt_start(DynObject* object, int32_t type);
// One step of the running stunt, then the speed step.
void stunt_step(DynObject* object);
// The pursuit step for one simulation step (states BREAK, ESCORT,
// PURE_PURSUE, PROJECTILE, LEAVE PLANET and those it redirects into).
void pursuit_step(DynObject* object);
// Chases the target, ramming it when ramming is not 0. An object that is not
// dynamic, or a target without the instance mark, ends the program.
void chase_target(WorldObject* object, WorldObject* target, int32_t ramming);
// Swerves (or passes through, for the target) when a collision is predicted.
void avoid_collisions(DynObject* object, WorldObject* target);
// 1 when it opened a hyperspace anomaly for the trip to the point, else 0.
int32_t hyperspace_departure_check(DynObject* object, const Vec3& point, int32_t radius);
