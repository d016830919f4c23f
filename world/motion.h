// The arithmetic of one motion step of a moving object (flag 0x880): the
// rotation step that turns it by its rates, the speed step that accelerates
// it along its nose (with gravity on planet surfaces), the straight flight
// of projectiles, the stopping-angle estimate, steering toward a point, and
// the small geometric operations that the AI and the collision code share.
//
// Units: turn rates in tenths of a turn step per step, a turn step being
// 1/1440 of a turn; headings in 1/1440 of a turn (-360 to 1080). The rate
// limit of an axis is L = ((R + 8) / 3) x 128 from the type's RATES word R
// of that axis (axis 0 reads rates[1], axis 1 rates[2], axis 2 rates[0];
// a negative word counts as 0), doubled by the type's FLAGS bit 0x4000.
//
// The region step copies an object's position into step_position
// (world/region_step.h) before a step and commits it afterwards; the speed
// and projectile steps move step_position.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct WorldObject;
struct Projectile;
struct CraftRecord;

int32_t motion_max_speed(const Projectile* object);  // VMAX x 25
// Break-away flag := 1, demanded speed := maximum speed.
void motion_full_speed(Projectile* object);
void motion_rotate_step(Projectile* object);
void motion_speed_step(Projectile* object);
// For projectiles (flag 0x800) only: straight flight at maximum speed x 1000.
void projectile_motion_step(Projectile* object);
// The angle still turned on an axis (0, 1, 2) while its rate is braked to 0;
// 0 for an object that does not move. Any other axis ends the program.
int32_t Motion_To_Stop(WorldObject* object, int32_t axis);
// Sets the demanded rates toward the point, runs the rotation step and
// returns the larger of the two heading errors.
int32_t motion_steer_to_point(Projectile* object, const Vec3& point);
// Full speed toward steer_point: steer, then one speed step.
void motion_fly_to_steer_point(Projectile* object);
// The drive percentage that scales the acceleration.
int32_t object_drive_percent(const WorldObject* object);
// Demanded speed := maximum speed x a / 1500000; nothing for null.
void motion_set_speed_fraction(WorldObject* object, int32_t a);
// Demanded rates := the craft's turn settings in 1/1440 of a turn, then a
// rotation step; nothing for null.
void motion_set_turn_rates(CraftRecord* craft);
// Demanded speed / 1000 for a moving object, else 0.
int32_t motion_speed_readout(const WorldObject* object);
// The new object's demanded speed := the source's current speed (0 when the
// source does not move); nothing for a null new object.
void motion_inherit_speed(WorldObject* object, const WorldObject* source);
// Moved and step-start position := the point, for a moving object.
void motion_set_position(WorldObject* object, const Vec3& point);
void motion_clear_fall(WorldObject* object);  // gravity loss := 0

// point += (or -=) the matrix applied to (a, 0, 0); point += the matrix
// applied to (a, b, c).
void point_along_axis(const Matrix34& m, Vec3& point, int32_t a);
void point_back_along_axis(const Matrix34& m, Vec3& point, int32_t a);
void point_offset_local(Vec3& point, const Matrix34& m, int32_t a, int32_t b, int32_t c);
// 1 when the point lies behind the object (its nose is orientation column 0).
int32_t point_is_behind(const WorldObject* object, const Vec3& point);
// Distance between the two header positions minus both radii, not below 0.
int32_t object_gap(const WorldObject* a, const WorldObject* b);
// Where the other object lies seen from the object: clock 1-12 (12 ahead,
// 3 the +Y side, 6 behind, 9 the -Y side) and band 0-4 (0 far above, 2
// level, 4 far below).
void object_relative_bearing(const WorldObject* object, const WorldObject* other, int32_t& clock,
                             int32_t& band);
// The angle, in 1/1440 of a turn, whose sine is a and cosine b.
int32_t heading_of(int32_t a, int32_t b);
// Splits a turn remainder into whole turn steps: returns the step count s
// and leaves the new remainder, with 10s + new remainder + 5 = old + 5.
int32_t turn_remainder_split(int32_t& remainder);
// The vector scaled to length 0x4000; the zero vector gives (0x4000, 0, 0).
Vec3 vec_scale_to_4000(const Vec3& v);
