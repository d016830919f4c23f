/*
 * Turns the demands set on an object into rotation and movement for one step. Steering or a
 * craft's turn settings write demanded_rate, motion_rotate_step moves current_rate toward it and
 * turns orientation, and motion_speed_step then builds a velocity along that orientation. The
 * rotation therefore has to run first if the step is to follow the new heading. Both movers write
 * the result to the shared step_position as well as to the object, so step_position must already
 * hold the position of the object being moved. Sums that may pass 32 bits are formed in 64 bits
 * and then wrapped or clamped.
 */
#include "world/motion.h"

#include <algorithm>
#include <cstdlib>

#include "core/fatal.h"
#include "core/fixed.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "world/approach.h"
#include "world/dynobject.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/region_step.h"

namespace {

constexpr int16_t TYPE_FLAG_FAST_TURN = 0x4000;
constexpr int32_t GRAVITY = 9800;
constexpr int32_t GRAVITY_FREE_SPEED = 490000;  // horizontal speed that cancels gravity
// Twice GRAVITY, so a lifting craft at rest gets 9800 - 19600 = -9800, a net upward pull that
// surface_gravity uses to pay back an earlier fall.
constexpr int32_t LIFT = 19600;
// Bounds the demands made by steering only: 160 tenths are 16 turn steps, or 4 degrees per step.
// It lies below 256, the smallest value rate_limit can give.
constexpr int32_t RATE_DEMAND_LIMIT = 160;
constexpr int32_t UNIT_4000 = 0x4000;

// The drive components of the carried craft and the capital ship.
constexpr int INTERCEPTOR_DRIVE = 7;
constexpr int SHUTTLE_DRIVE = 4;
constexpr int ATV_DRIVE = 6;
constexpr int SHIP_DRIVE = 40;

// Keeps the low 32 bits. Going through the unsigned types avoids signed overflow, so large
// coordinates wrap around in a defined way.
int32_t wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// Needs lo <= hi, and bounds that fit in 32 bits, because the result is narrowed without a further
// check.
int32_t clamp64(int64_t v, int64_t lo, int64_t hi) {
    return static_cast<int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

// The RATES word an axis reads. A negative word would reverse the clamp
// bounds and never let the stopping estimate end: it counts as 0.
int32_t rates_word(const ObjectType* type, int32_t axis) {
    static constexpr int word_of_axis[3] = {1, 2, 0};
    if (!type) return 0;
    return std::max<int32_t>(type->rates[word_of_axis[axis]], 0);
}

// The divisions are whole-number ones: a word of 10 gives 18 / 3 x 128 = 768. A null type or a
// word of 0 still gives 8 / 3 x 128 = 256, so such an object can turn.
int32_t rate_limit(const ObjectType* type, int32_t axis) {
    int32_t limit = (rates_word(type, axis) + 8) / 3 * 128;
    if (type && (type->flags & TYPE_FLAG_FAST_TURN)) limit *= 2;
    return limit;
}

Vec3 along_nose(const Matrix34& m, int32_t speed) {
    Vec3 v;
    mat_mul_vec(v, speed, 0, 0, m);
    return v;
}

// Velocity is stored undivided, while the position advances by 1/640 of it. The division drops
// fractions toward zero, so a component between -639 and 639 causes no movement on its axis.
void move_step_position(Projectile* o, const Vec3& velocity) {
    step_position.x = wrap(int64_t(step_position.x) + velocity.x / 640);
    step_position.y = wrap(int64_t(step_position.y) + velocity.y / 640);
    step_position.z = wrap(int64_t(step_position.z) + velocity.z / 640);
    o->moved = step_position;
    o->velocity = velocity;
}

Vec3 difference(const Vec3& a, const Vec3& b) {
    return {wrap(int64_t(a.x) - b.x), wrap(int64_t(a.y) - b.y), wrap(int64_t(a.z) - b.z)};
}

// The vector from the object to a point, in the object's own frame, scaled.
Vec3 local_direction(const Matrix34& m, const Vec3& from, const Vec3& to) {
    const Vec3 d = difference(to, from);
    Vec3 v;
    mat_mul_vec_transposed(v, d.x, d.y, d.z, m);
    return vec_scale_to_4000(v);
}

// Gravity, lift and the accumulated fall of an object on a planet surface.
void surface_gravity(Projectile* o, Vec3& v) {
    const bool lift = [&] {
        const CraftRecord* craft = craft_record_of(static_cast<const WorldObject*>(o));
        return craft && craft->lift;
    }();
    // Pull shrinks in proportion to horizontal speed: 245000 leaves 4900, and speeds above 490000
    // make g negative.
    int32_t g = GRAVITY - fix_muldiv(GRAVITY, vec_length(v.x, v.y, 0), GRAVITY_FREE_SPEED);
    if (lift) g -= LIFT;
    if (g > 0) {
        if (g <= v.z) {
            v.z -= g;
            g = 0;
        } else if (v.z > 0) {
            g -= v.z;
            v.z = 0;
        }
        o->gravity_loss = wrap(int64_t(o->gravity_loss) + g);
    }
    if (o->gravity_loss != 0) {
        // A negative g pays back at most 9800 of the fall in one step and stops at 0, so upward
        // pull never turns into a climb by itself.
        if (g < 0)
            o->gravity_loss =
                std::max<int32_t>(o->gravity_loss - std::min<int32_t>(-g, GRAVITY), 0);
        // Remaining climb pays off the accumulated fall before it can raise the object: v.z =
        // 10200 against a loss of 5800 leaves v.z = 4400 and no loss.
        if (v.z > 0) {
            if (v.z < o->gravity_loss) {
                o->gravity_loss -= v.z;
                v.z = 0;
            } else {
                v.z -= o->gravity_loss;
                o->gravity_loss = 0;
            }
        }
    }
    v.z = wrap(int64_t(v.z) - o->gravity_loss);
}

}  // namespace

Vec3 vec_scale_to_4000(const Vec3& v) {
    const int32_t length = vec_length(v.x, v.y, v.z);
    // Avoids dividing by zero, and gives callers a usable direction along x.
    if (length == 0) return {UNIT_4000, 0, 0};
    return {fix_muldiv(v.x, UNIT_4000, length), fix_muldiv(v.y, UNIT_4000, length),
            fix_muldiv(v.z, UNIT_4000, length)};
}

int32_t motion_max_speed(const Projectile* object) {
    if (!object || !object->type) return 0;
    return wrap(int64_t(object->type->vmax) * 25);
}

void motion_full_speed(Projectile* object) {
    object->break_away = 1;
    object->demanded_speed = motion_max_speed(object);
}

// Rounds to the nearest ten and keeps the error for the next step, so slow rates still add up to a
// turn. 27 gives 3 steps and leaves -3; -27 gives -3 steps and leaves 3. The remainder stays
// within -5 to 5.
int32_t turn_remainder_split(int32_t& remainder) {
    const int64_t a = int64_t(remainder) + 5;
    int64_t steps, rest;
    if (a >= 0) {
        steps = a / 10;
        rest = a - 10 * steps - 5;
    } else {
        // Division truncates toward zero, so negative values are handled through their positive
        // counterpart to round the same way as positive ones.
        const int64_t q = (-a) / 10;
        steps = -1 - q;
        rest = a + 10 * (1 + q) - 5;
    }
    remainder = static_cast<int32_t>(rest);
    return static_cast<int32_t>(steps);
}

// Each axis is finished, including its matrix rotation, before the next begins; the rotations are
// applied in the order x, y, z, and another order would give another orientation.
void motion_rotate_step(Projectile* o) {
    for (int32_t k = 0; k < 3; ++k) {
        const int64_t limit = rate_limit(o->type, k);
        // The rate itself may reach twice the limit but changes by at most one limit per step, so
        // going from rest to the full rate takes two steps.
        const int32_t demand = clamp64(o->demanded_rate[k], -2 * limit, 2 * limit);
        const int32_t change = clamp64(int64_t(demand) - o->current_rate[k], -limit, limit);
        o->current_rate[k] = wrap(int64_t(o->current_rate[k]) + change);
        o->turn_remainder[k] = wrap(int64_t(o->turn_remainder[k]) + o->current_rate[k]);
        const int32_t steps = turn_remainder_split(o->turn_remainder[k]);
        o->turn_step[k] = steps;
        // Converts 1440ths of a turn to 65536ths: 45 steps become 64, shifted to 2048, which is
        // 1/32 of a turn. The shift is done unsigned because a count of steps can be negative.
        const int32_t angle =
            static_cast<int32_t>(static_cast<uint32_t>(fix_muldiv(steps, 2048, 1440)) << 5);
        o->rotation_angle[k] = angle;
        if (k == 0)
            mat_rotate_x(o->orientation, angle);
        else if (k == 1)
            mat_rotate_y(o->orientation, angle);
        else
            mat_rotate_z(o->orientation, angle);
    }
}

// Leaves speed alone except on arrival at a surface; the new value goes into step_speed. The
// object must be non-null, but its type and region may be null.
void motion_speed_step(Projectile* o) {
    // Aims to close two thirds of the gap to the demanded speed, within the acceleration bound.
    // From 0 toward 900 it wants 600; with a bound of 250 the step speed becomes 250.
    int64_t want = 2 * (int64_t(o->demanded_speed) - o->speed) / 3;
    const int32_t base = o->type ? wrap(int64_t(o->type->acc) * 8) : 0;
    // The bound applies to braking too, so a drive percentage of 0 keeps the object coasting at
    // its present speed.
    int64_t acc = fix_muldiv(base, object_drive_percent(o), 100);
    if (o == static_cast<const Projectile*>(commanded_craft) &&
        (commanded_craft->boost || (commanded_craft->boost_bits & 2)))
        acc = wrap(acc * 8);
    if (want > acc)
        want = acc;
    else if (want < -acc)
        want = -acc;
    o->step_speed = wrap(int64_t(o->speed) + want);
    Vec3 v = along_nose(o->orientation, o->step_speed);
    if (o->region && o->region->surface != 0) {
        // Runs only on the first step over a surface: the old fall is dropped and the speed jumps
        // to the demand, held between 0 and the maximum. The velocity must then be rebuilt, since
        // v was made from the earlier step_speed.
        if (!(o->motion_bits & MOTION_GROUND)) {
            o->gravity_loss = 0;
            o->motion_bits |= MOTION_GROUND;
            o->demanded_speed = std::max(std::min(o->demanded_speed, motion_max_speed(o)), 0);
            o->speed = o->step_speed = o->demanded_speed;
            v = along_nose(o->orientation, o->step_speed);
        }
        surface_gravity(o, v);
    } else {
        // Clearing the bit makes the next arrival at a surface go through the entry branch again.
        o->motion_bits &= static_cast<uint8_t>(~MOTION_GROUND);
    }
    move_step_position(o, v);
}

// Overwrites the demanded and current speeds on every call, so neither an earlier demand nor drive
// condition affects a projectile. It has no gravity branch, and the ground bit is cleared.
void projectile_motion_step(Projectile* o) {
    if (!(o->flags & OBJ_PROJECTILE)) return;
    const int32_t speed = wrap(int64_t(motion_max_speed(o)) * 1000);
    o->demanded_speed = o->speed = o->step_speed = speed;
    const Vec3 v = along_nose(o->orientation, speed);
    o->motion_bits &= static_cast<uint8_t>(~MOTION_GROUND);
    move_step_position(o, v);
}

int32_t Motion_To_Stop(WorldObject* object, int32_t axis) {
    Projectile* o = as_moving(object);
    if (!o) return 0;
    if (axis < 0 || axis > 2) fatal_error("Bad direction (%d) passed to Motion_To_Stop.", axis);
    const int64_t step = int64_t(rates_word(o->type, axis)) * 128;
    // With a braking step of 0 the loops below would never reach their end.
    if (step == 0) return 0;
    // Half a step is added before braking starts, which rounds the number of braking steps. For a
    // word of 1 (step 128) and a rate of 300, r runs 364, 236, 108, -20 and the sum is 344; a rate
    // of -300 gives -344.
    const int64_t half = step / 2;
    int64_t r = o->current_rate[axis];
    uint32_t sum = 0;  // wraps as the 32-bit sum did
    if (r < 0) {
        r -= half;
        while ((r += step) < 0) sum += static_cast<uint32_t>(r);
    } else {
        r += half;
        while ((r -= step) > 0) sum += static_cast<uint32_t>(r);
    }
    return static_cast<int32_t>(sum);
}

// Only the ratio of the inputs matters, since they are scaled first. The arcsine covers -360 to
// 360; a negative cosine mirrors it around the half turn, so (0, -1) gives 720. Two zeros count as
// a sine of 1, about 360.
int32_t heading_of(int32_t a, int32_t b) {
    const Vec3 s = vec_scale_to_4000({a, b, 0});
    const int32_t c = fix_muldiv(fix_asin(fix_muldiv(s.x, 0x7FFFFFFF, UNIT_4000)), 360, 16362);
    return s.y >= 0 ? c : 720 - c;
}

int32_t motion_steer_to_point(Projectile* o, const Vec3& point) {
    const Vec3 v = local_direction(o->orientation, o->step_start, point);
    const int32_t g = heading_of(v.z, v.x);
    // The error is multiplied by 10 to match the tenths used by rates, and the angle still to be
    // covered while braking is taken off, so the turn begins to slow before the nose reaches the
    // point.
    o->demanded_rate[1] =
        clamp64(int64_t(g) * 10 - Motion_To_Stop(o, 1), -RATE_DEMAND_LIMIT, RATE_DEMAND_LIMIT);
    const int32_t l = heading_of(v.y, v.x);
    o->demanded_rate[2] =
        clamp64(-int64_t(l) * 10 - Motion_To_Stop(o, 2), -RATE_DEMAND_LIMIT, RATE_DEMAND_LIMIT);
    o->demanded_rate[0] = 0;
    motion_rotate_step(o);
    // These are the errors measured before the rotation step above, not what is left after it.
    return std::max(std::abs(g), std::abs(l));
}

void motion_fly_to_steer_point(Projectile* o) {
    o->demanded_speed = motion_max_speed(o);
    motion_steer_to_point(o, steer_point);
    motion_speed_step(o);
}

int32_t object_drive_percent(const WorldObject* object) {
    if (!object) return 0;
    // This comes before the drive checks, so during an automatic sequence the commanded craft gets
    // full acceleration even when its drive is stopped or damaged.
    if (auto_sequence != 0 && object == static_cast<const WorldObject*>(commanded_craft))
        return 100;
    const CraftRecord* craft = craft_record_of(object);
    if (craft) {
        if (craft->drive_running == 0) return 0;
        const int index = int(craft - craft_table);
        // The integrity figures below are read through gamer, so the ship and carried craft count
        // as having no drive without a player record.
        if (index <= 12 && !gamer) return 0;
        if (index == CRAFT_CAPITAL_SHIP) return gamer->components[SHIP_DRIVE].integrity;
        // The comparisons must stay in ascending order: each one relies on those above to have
        // removed the lower craft indices.
        if (index < CRAFT_SC1)
            return gamer->interceptors[index - CRAFT_IC1].components[INTERCEPTOR_DRIVE].integrity;
        if (index < CRAFT_ATV1)
            return gamer->shuttles[index - CRAFT_SC1].components[SHUTTLE_DRIVE].integrity;
        if (index < CRAFT_SPARE)
            return gamer->atvs[index - CRAFT_ATV1].components[ATV_DRIVE].integrity;
    }
    // Reached by craft from CRAFT_SPARE on and by other dynamic objects, which use their own
    // system condition in place of the player record.
    const DynObject* o = craft ? craft : as_dynamic(object);
    if (!o || o->disabled) return 0;
    return o->system_condition[0];
}

void motion_set_speed_fraction(WorldObject* object, int32_t a) {
    if (Projectile* o = as_moving(object))
        o->demanded_speed = fix_muldiv(motion_max_speed(o), a, 1500000);
}

void motion_set_turn_rates(CraftRecord* craft) {
    if (!craft) return;
    // A setting of 4096 gives 4096 x 1440 / 65536 = 90. Fractions drop toward zero, so settings
    // smaller than 46 in either direction demand no turn.
    for (int k = 0; k < 3; ++k)
        craft->demanded_rate[k] =
            static_cast<int32_t>(int64_t(craft->turn_setting[k]) * 1440 / 65536);
    motion_rotate_step(craft);
}

int32_t motion_speed_readout(const WorldObject* object) {
    const Projectile* o = as_moving(const_cast<WorldObject*>(object));
    return o ? o->demanded_speed / 1000 : 0;
}

void motion_inherit_speed(WorldObject* object, const WorldObject* source) {
    Projectile* o = as_moving(object);
    if (!o) return;
    const Projectile* s = as_moving(const_cast<WorldObject*>(source));
    // Only the demand is set; the object's own speed still has to build up to it through
    // motion_speed_step.
    o->demanded_speed = s ? s->speed : 0;
}

// Leaves position and step_position unchanged. A later speed or projectile step overwrites moved
// from step_position.
void motion_set_position(WorldObject* object, const Vec3& point) {
    if (Projectile* o = as_moving(object)) o->moved = o->step_start = point;
}

void motion_clear_fall(WorldObject* object) {
    if (Projectile* o = as_moving(object)) o->gravity_loss = 0;
}

void point_along_axis(const Matrix34& m, Vec3& point, int32_t a) {
    const Vec3 d = along_nose(m, a);
    point = {wrap(int64_t(point.x) + d.x), wrap(int64_t(point.y) + d.y),
             wrap(int64_t(point.z) + d.z)};
}

void point_back_along_axis(const Matrix34& m, Vec3& point, int32_t a) {
    point = difference(point, along_nose(m, a));
}

void point_offset_local(Vec3& point, const Matrix34& m, int32_t a, int32_t b, int32_t c) {
    Vec3 d;
    mat_mul_vec(d, a, b, c, m);
    point = {wrap(int64_t(point.x) + d.x), wrap(int64_t(point.y) + d.y),
             wrap(int64_t(point.z) + d.z)};
}

// Uses the sign of the dot product of the nose and the offset to the point, so the offset needs no
// scaling. The object must not be null.
int32_t point_is_behind(const WorldObject* object, const Vec3& point) {
    const Matrix34& m = object->orientation;
    const Vec3 d = difference(point, object->position);
    return vec_dot30_negative(m.m[0][0], m.m[1][0], m.m[2][0], d.x, d.y, d.z);
}

int32_t object_gap(const WorldObject* a, const WorldObject* b) {
    // Computed in 64 bits because the radii can take the value below zero: a distance of 100 with
    // radii 60 and 70 gives -30, returned as 0.
    const int64_t gap = int64_t(vec_distance(a->position, b->position)) - a->radius - b->radius;
    return static_cast<int32_t>(std::clamp<int64_t>(gap, 0, INT32_MAX));
}

void object_relative_bearing(const WorldObject* object, const WorldObject* other, int32_t& clock,
                             int32_t& band) {
    const Vec3 v = local_direction(object->orientation, object->position, other->position);
    const int32_t h = vec_length(v.x, v.y, 0);
    // The nose component is passed as the sine and +Y as the cosine, so +Y reads 0, ahead 360 and
    // -Y 720.
    const int32_t a = heading_of(v.x, v.y);
    const int32_t e = heading_of(v.z, h);
    // Each clock hour spans 120 units, and the extra 60 inside 780 centres the hours. Ahead gives
    // 21 - 1140 / 120 = 12; -Y gives 21 - 1500 / 120 = 9; +Y gives 21 - 780 / 120 = 15, brought
    // back to 3 by the next line.
    clock = 21 - (a + 780) / 120;
    if (clock > 12) clock -= 12;
    // h is never negative, so e stays within -360 to 360. The bands change at 45 degrees (180) and
    // 75 degrees (300), and the exact limits belong to the band nearer level.
    if (e > 300)
        band = 0;
    else if (e > 180)
        band = 1;
    else if (e >= -180)
        band = 2;
    else if (e < -300)
        band = 4;
    else
        band = 3;
}
