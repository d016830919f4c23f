// One simulation step of a region: its projectiles, the AI and motion of
// every dynamic object, tractor holds, ground contact on planet surfaces, the
// collision pass and the purge of dead objects; the bookkeeping before and
// after each object's AI (timers, spin and tumble, recharging, cloak, the
// arrival of delayed objects, self-repair, hyperspace transit); committing a
// step and making an object vanish.
//
// The scratch values below belong to the object being stepped: one object is
// stepped at a time. The step copies the object's position into
// step_position, the manoeuvre and motion code move it, and motion_commit
// writes it back. A tractored object is stepped from its holder's step after
// the holder's values are committed.
//
// Random draws of one object's step, in order, each only when its step is
// reached (a replay depends on their number):
//   a guided missile after a craft record with its E.M.D. jammer on: r mod 100
//   self-repair of an object other than a craft record, when intact:
//     shields not 0 and below the maximum: r (two low bits 0 gives +1)
//     class above 22, condition 1..99: r mod 20; when 0: with a shield
//     maximum and no shields r mod 10, and unless that gave the shield back
//     r mod 4 (the system)
//   a retarget that is due: r mod 6000, then whatever ai_retarget draws
#pragma once
#include <cstdint>

#include "core/vector.h"

struct Region;
struct WorldObject;
struct DynObject;

extern Vec3 step_position;
// The point that motion_fly_to_steer_point and the steering states turn
// toward.
extern Vec3 steer_point;
// Where the weapons aim.
extern Vec3 aim_point;
// Set by the motion integrator when the speed setting holds the measured
// speed; the fixed orbit leaves it 0.
extern int32_t speed_measured;

// Objects (other than craft records) beyond this in any coordinate are
// destroyed.
constexpr int32_t WORLD_CUBE_LIMIT = 0x30000000;
// A tractor beam locks when the held object is closer than this to the tow
// point.
constexpr int32_t TRACTOR_LOCK_DISTANCE = 31250;

// One step of dt ms of the region.
void region_update_objects(int32_t dt, Region* region);
// One step of one dynamic object: its AI, motion, tractor hold and ground
// contact.
void ai_update_object(DynObject* object, int32_t dt);
// Moves a projectile and commits its position and translation.
void projectile_step(Region* region, WorldObject* projectile, int32_t dt);
// Re-orthonormalises the orientation and writes step_position into the
// position, the translation and the object's contact entry.
void motion_commit(WorldObject* object);
// Removes an object silently; the purge takes it off its list.
void dynamic_vanish(WorldObject* object);
