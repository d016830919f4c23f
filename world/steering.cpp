/*
 * Turns computer-run objects toward steer_point by changing their orientation matrix in place, and
 * carries orbiting ones along their circle. flight_substeps cuts a time step into parts, and
 * steering_step runs the current state once for each. The state in o->steering and the smoothed
 * o->turn live on between parts, so a large turn passes through the align states over many calls.
 * steer_point and step_position are shared with the caller and must belong to this object before a
 * call; the orbit also writes step_position. steer_axis_toward works outside the states and turns
 * by a single angle at once.
 */
#include "world/steering.h"

#include <algorithm>
#include <cstdlib>

#include "core/fixed.h"
#include "core/vector.h"
#include "world/dynobject.h"
#include "world/motion.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/region_step.h"

namespace {

constexpr int16_t TYPE_FLAG_DIRECT_TURN = 8;
// One unit below 1.0 in 2.30 fixed point, used as the Z component of world up.
constexpr int32_t UP = 0x3FFFFFFF;
constexpr int32_t LONG_RANGE = 50000;
constexpr uint32_t ORBIT_STATION = 2162745;
constexpr uint32_t ORBIT_PLANET = 19500818;

Vec3 column(const DynObject* o, int i) {
    Vec3 v;
    mat_get_column(v, o->orientation, i);
    return v;
}

bool behind(const Vec3& dir, const Vec3& x) {
    return vec_dot30_negative(dir.x, dir.y, dir.z, x.x, x.y, x.z) != 0;
}

// The turn amount's sign is the side of a x b about the reference, the
// right-handed sense, but mat_rotate_x, _y and _z turn the other way for a
// positive angle: a single-axis turn toward the target takes the negated
// angle, or it would turn away for ever.
void roll(DynObject* o, int32_t angle) {
    mat_rotate_x(o->orientation, -angle);
}
void pitch(DynObject* o, int32_t angle) {
    mat_rotate_y(o->orientation, -angle);
}
void yaw(DynObject* o, int32_t angle) {
    mat_rotate_z(o->orientation, -angle);
}

// The turn step of a state: the rate (degrees per second) against the
// amount still to turn, scaled to the sub-step and the drive, and smoothed
// into the object's turn. Returns the unsmoothed step.
int32_t turn_step(DynObject* o, int32_t rate, int32_t amount, int32_t sign, int32_t s,
                  int32_t divisor) {
    // Near the target the amount left is the smaller value, so the turn slows as it closes. With
    // rate 30, amount 500, s 30 and divisor 2000 the step is 500 * 182 * 30 / 2000 = 1365.
    int64_t v = std::min<int64_t>(int64_t(rate) * 32, amount);
    if (sign < 0) v = -v;
    v = static_cast<int16_t>(v * 182 * s / divisor);
    // At no drive a fifth of the step is left (25 / 125); at 100 percent it is kept whole.
    v = fix_muldiv(static_cast<int32_t>(v), object_drive_percent(o) + 25, 125);
    // A quarter of the gap is closed each time: from 0 toward 1365 the turn becomes 341. A gap
    // below 4 divides to 0, so the turn stops changing there.
    o->turn = static_cast<int16_t>(o->turn + (v - o->turn) / 4);
    return static_cast<int32_t>(v);
}

// Every axis of the orientation turned by the transposed rotation.
void turn_axes(DynObject* o, const Matrix34& r) {
    for (int i = 0; i < 3; ++i) {
        const Vec3 a = column(o, i);
        Vec3 t;
        mat_mul_vec_transposed(t, a.x, a.y, a.z, r);
        mat_set_column(o->orientation, i, t.x, t.y, t.z);
    }
}

int16_t rate_of(const DynObject* o, int word) {
    // Without a type the rate is 0, which makes turn_step let the current turn die away.
    return o->type ? o->type->rates[word] : 0;
}
bool direct_turn(const DynObject* o) {
    return o->type && (o->type->flags & TYPE_FLAG_DIRECT_TURN);
}

void fixed_orbit(DynObject* o) {
    WorldObject* centre = o->orbit_object;
    const int32_t radius = o->orbit_radius;
    // Without a centre or a radius there is no circle to keep to.
    if (!centre || radius <= 0) return;
    // Points from the object to the centre, not outward.
    const Vec3 radial = vec3_unit30(vec3_minus(centre->position, step_position));
    // Square to both world up and the radius, this is the horizontal tangent, and it becomes the
    // nose direction.
    const Vec3 x = vec3_unit30(vec3_cross30({0, 0, UP}, radial));
    mat_set_column(o->orientation, 0, x.x, x.y, x.z);
    mat_set_column(o->orientation, 1, 0, 0, UP);
    mat_set_column(o->orientation, 2, radial.x, radial.y, radial.z);
    const StaticInstance* s = object_static_instance(centre);
    // A centre that is not a known station, even one without a static instance, takes the planet's
    // constant.
    const uint32_t k = s && s->kind == STATIC_STATION ? ORBIT_STATION : ORBIT_PLANET;
    // The speed falls with the root of the radius: a station circle of 10000 gives 2162745 / (100
    // * 10) = 2162, one of 40000 gives 1081. The radius test above keeps the divisor from being 0.
    o->speed_setting = static_cast<int32_t>(k / (isqrt32(uint32_t(radius)) * 10));
    Vec3 velocity;
    vec_scale30(velocity, x.x, x.y, x.z, o->speed_setting);
    // A straight step along the tangent would drift outward, so the new place is projected back
    // onto the circle at exactly the orbit radius.
    const Vec3 out = vec3_unit30(vec3_minus(vec3_plus(step_position, velocity), centre->position));
    Vec3 offset;
    vec_scale30(offset, out.x, out.y, out.z, radius);
    const Vec3 old = step_position;
    step_position = vec3_plus(centre->position, offset);
    const Vec3 moved = vec3_minus(step_position, old);
    // The velocity comes from the distance really moved, times 32; the shift is done unsigned
    // because a component may be negative.
    o->velocity = {static_cast<int32_t>(uint32_t(moved.x) << 5),
                   static_cast<int32_t>(uint32_t(moved.y) << 5),
                   static_cast<int32_t>(uint32_t(moved.z) << 5)};
    // The axes were rebuilt from the radius above, so tilt has to be applied afresh each step, and
    // spin has to be kept as a growing phase rather than added to the old orientation.
    if (o->tilt[0]) mat_rotate_x(o->orientation, o->tilt[0]);
    if (o->tilt[1]) mat_rotate_y(o->orientation, o->tilt[1]);
    if (o->type) {
        for (int axis = 0; axis < 3; ++axis) {
            if (!o->type->spin[axis]) continue;
            o->spin_phase[axis] = static_cast<int16_t>(o->spin_phase[axis] + o->type->spin[axis]);
            if (axis == 0)
                mat_rotate_x(o->orientation, o->spin_phase[axis]);
            else if (axis == 1)
                mat_rotate_y(o->orientation, o->spin_phase[axis]);
            else
                mat_rotate_z(o->orientation, o->spin_phase[axis]);
        }
    }
    speed_measured = 0;
}

// The lateral direction the wings level to, or zero.
Vec3 level_reference(DynObject* o, const Vec3& x) {
    // The leader's third axis comes first, then world up in a region with a surface, then the
    // target's third axis. Crossed with the own nose it gives the direction that the second axis
    // should take.
    if (o->leader) {
        Vec3 z;
        mat_get_column(z, o->leader->orientation, 2);
        return vec3_unit30(vec3_cross30(z, x));
    }
    if (o->region && o->region->surface != 0) return vec3_unit30(vec3_cross30({0, 0, UP}, x));
    if (o->target) {
        const WorldObject* t = dynamic_effective_target(o);
        Vec3 z;
        mat_get_column(z, t->orientation, 2);
        return vec3_unit30(vec3_cross30(z, x));
    }
    return {0, 0, 0};
}

}  // namespace

void flight_substep_split(int32_t dt, int32_t& n, int32_t& s) {
    // A step of 160 gives two parts of 80, one of 75 gives two of 37, and one of 20 gives a single
    // part of 20. Just above the limit a part can be long: 149 stays whole.
    const int32_t divisor = dt > 75 ? 75 : 30;
    n = static_cast<int16_t>(dt / divisor);
    if (n == 0) {
        n = 1;
        s = dt;
    } else {
        s = dt / n;
    }
}

void flight_substeps(DynObject* object, int32_t dt) {
    int32_t n, s;
    flight_substep_split(dt, n, s);
    for (int32_t i = 0; i < n; ++i) steering_step(object, s);
}

void steering_step(DynObject* o, int32_t s) {
    const Vec3 dir = vec3_unit30(vec3_minus(steer_point, step_position));
    // These are copies taken before any turn, so every test in this call sees the orientation as
    // it was at the start.
    const Vec3 x = column(o, 0), y = column(o, 1), z = column(o, 2);
    int32_t side = 0;
    const int32_t am = vec_turn_amount(side, x, dir, z);
    switch (o->steering) {
        case STEER_FOLLOW: {
            if (am == 0) return;
            // Types without the direct turn go to YAW_ALIGN and stay there, since that state moves
            // on only for direct turners.
            if (!direct_turn(o)) {
                o->steering = STEER_YAW_ALIGN;
                return;
            }
            if (behind(dir, x)) {
                o->steering = STEER_PITCH_ALIGN;
                return;
            }
            // A wide angle at long range is left to the single-axis states; yaw is chosen when it
            // is faster than roll. The turn is cleared so that the old rate does not carry over to
            // a different axis.
            if (am >= 160 && o->range >= LONG_RANGE) {
                o->turn = 0;
                o->steering = rate_of(o, 1) < rate_of(o, 0) ? STEER_YAW_ALIGN : STEER_ROLL_ALIGN;
                return;
            }
            // The axis dir x X already points the way; a signed turn would
            // carry the nose away on one side.
            turn_step(o, rate_of(o, 0), am, 1024, s, 200);
            const Vec3 axis = vec3_cross30(dir, x);
            Matrix34 r;
            mat_rotation_axis(r, axis.x, axis.y, axis.z, o->turn);
            turn_axes(o, r);
            // Levelling begins below 40 and is left above 80; the space between keeps the state
            // from flipping back and forth at one angle.
            if (am < 40) o->steering = STEER_ROLL_LEVEL;
            return;
        }
        case STEER_ROLL_ALIGN: {
            // This is the normal of the plane through nose and target. Once the second axis lies
            // along it, a pitch alone can bring the nose onto the target.
            const Vec3 n = vec3_unit30(vec3_cross30(x, dir));
            int32_t sign = 0;
            const int32_t d = vec_turn_amount(sign, y, n, x);
            if (d > 8) {
                turn_step(o, rate_of(o, 1), d, sign, s, 2000);
                roll(o, o->turn);
                return;
            }
            // The roll is finished without turning in this call, so the axes read above still hold
            // and the pitch can start at once.
            o->steering = STEER_PITCH_ALIGN;
            o->turn = 0;
            [[fallthrough]];
        }
        case STEER_PITCH_ALIGN: {
            // With the target behind, the amount and the sign are fixed, so the pitch keeps going
            // one way until the target is in front.
            int32_t sign = 1024, d = 2048;
            if (!behind(dir, x)) d = vec_turn_amount(sign, x, dir, y);
            if (d > 8) {
                turn_step(o, rate_of(o, 2), d, sign, s, 2000);
                pitch(o, o->turn);
                return;
            }
            o->steering = STEER_ROLL_LEVEL;
            o->turn = 0;
            return;
        }
        case STEER_ROLL_LEVEL: {
            // The state changes for the next call, but this one still goes on to level the wings.
            if (am > 80 || behind(dir, x)) o->steering = STEER_FOLLOW;
            const Vec3 l = level_reference(o, x);
            if (l.x == 0 && l.y == 0 && l.z == 0) {
                o->steering = STEER_FOLLOW;
                o->turn = 0;
                return;
            }
            int32_t sign = 0;
            const int32_t d = vec_turn_amount(sign, y, l, x);
            if (d <= 16) {
                o->steering = STEER_FOLLOW;
                o->turn = 0;
            } else {
                turn_step(o, rate_of(o, 1), d, sign, s, 2000);
                roll(o, o->turn);
            }
            return;
        }
        case STEER_YAW_ALIGN: {
            // With the second axis on this normal, the nose points at the target as nearly as a
            // turn about the third axis allows.
            const Vec3 n = vec3_unit30(vec3_cross30(z, dir));
            int32_t sign = 0;
            const int32_t d = vec_turn_amount(sign, y, n, z);
            if (d > 8) {
                // Yaw turns by the unsmoothed step that turn_step returns, where roll and pitch
                // use o->turn.
                yaw(o, turn_step(o, rate_of(o, 0), d, sign, s, 2000));
                return;
            }
            o->turn = 0;
            if (direct_turn(o)) o->steering = STEER_PITCH_ALIGN;
            return;
        }
        case STEER_FIXED_ORBIT:
            fixed_orbit(o);
            return;
        default:
            return;
    }
}

uint32_t steer_axis_toward(DynObject* o, int32_t kind, const Vec3& desired, const Vec3& axis,
                           int32_t divisor, int32_t maximum, int32_t forced, Vec3* vector) {
    int32_t sign = -1;
    if (kind >= 1 && kind <= 3) {
        Vec3 local;
        mat_mul_vec_transposed(local, desired.x, desired.y, desired.z, o->orientation);
        const int32_t c = kind == 1 ? local.x : kind == 2 ? local.y : local.z;
        sign = c >= 0 ? 1 : -1;
    }
    const Vec3 c = vec3_cross30(desired, axis);
    const int32_t length = vec_length(c.x, c.y, c.z);
    // The angle grows with the sine between the two directions. The fixed 16 also keeps a zero
    // divisor out of the division.
    int32_t angle = length == 0 || divisor == 0 ? 16 : length / divisor;
    // Unless forced, a backward turn becomes a forward one, and that includes kind 0, whose sign
    // starts at -1.
    if (!forced && sign == -1) {
        sign = 1;
        if (angle < 0) angle = 16;
    }
    angle = std::min(angle, maximum);
    const Vec3 u = vec3_unit30(c);
    Matrix34 r;
    mat_rotation_axis(r, u.x, u.y, u.z, sign * angle);
    // With a vector only that vector is rotated and the object's orientation is left alone.
    if (vector) {
        Vec3 t;
        mat_mul_vec(t, vector->x, vector->y, vector->z, r);
        *vector = t;
    } else {
        turn_axes(o, r);
    }
    return static_cast<uint32_t>(angle);
}

uint32_t level_up_axis(DynObject* o) {
    // At a right angle the cross product is about 2^30, which gives 107374 and is cut to 1024; the
    // cap stops mattering once the length falls below 10240000.
    return steer_axis_toward(o, 3, {0, 0, UP}, column(o, 2), 10000, 1024, 0, nullptr);
}
