/*
 * Moves one computer-run object through one time step. manoeuvre_step applies any jink, lets
 * overrides replace the stored state for this step, and runs that state's case, which writes the
 * next state back to the object. Most powered cases integrate the motion first, then aim, then
 * turn and store the position, because ranges are measured from the moved step_position. The
 * globals step_position, steer_point and speed_measured carry the working values of the object
 * being stepped from one helper to the next. Code that sets a thrust for the following step has to
 * do so after motion_integrate, which overwrites the speed setting.
 */
#include "world/manoeuvre.h"

#include <algorithm>
#include <cstdlib>

#include "core/fixed.h"
#include "flight/tacscope_region.h"
#include "player/craft_table.h"
#include "world/approach.h"
#include "world/arrival.h"
#include "world/dynobject.h"
#include "world/motion.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/orders.h"
#include "world/pursuit.h"
#include "world/region.h"
#include "world/region_step.h"
#include "world/restart.h"
#include "world/script_hooks.h"
#include "world/steering.h"

namespace {

constexpr int16_t TYPE_FLAG_INTEGRATED = 0x20;
// With this flag set, motion_integrate leaves the velocity's direction alone instead of turning it
// toward the nose.
constexpr uint16_t TYPE_FLAG_FREE_VELOCITY = 0x8000;
// Distance beyond the combined radii at which ACCELERATE and CRUISE hand over to DECELERATE.
constexpr int64_t DECELERATE_MARGIN = 20000000;
constexpr int32_t ORBIT_SPEED_LIMIT = 100000;  // below it DECELERATE ends
constexpr int32_t ORBIT_LEAD_RANGE = 1000000;
constexpr int32_t ORBIT_RADIUS = 8000000;
// Lift at which the fall on a surface is fully cancelled; half of it, 42500, leaves half the fall.
constexpr int32_t LIFT_FULL = 85000;

// Indexed by OrderState, so the order must match the enum. Values 25 and 28 both print ESCAPE.
const char* const order_names[30] = {
    "STRIKE",   "INTERCEPT", "PATROL",           "CAP",          "RTB",         "FLYTO",
    "ESCORT",   "EVAC",      "REPAIR",           "RESUPPLY",     "SAD",         "HOLD",
    "JUMP",     "STARBASE",  "ENTER ATMOSPHERE", "OTS_AIM",      "GET CARGO",   "GET DRONE",
    "GET TEAM", "GET ATV",   "DEPLOY CARGO",     "DEPLOY DRONE", "DEPLOY TEAM", "DEPLOY ATV",
    "LEAVE",    "ESCAPE",    "CAPTURE",          "RELEASE",      "ESCAPE",      "NONE",
};
const char* const manoeuvre_names[27] = {
    "DRIFT",           "BREAK",        "COLLIDE",         "ACCELERATE",
    "DECELERATE",      "CRUISE",       "ENTER ORBIT",     "ORBIT",
    "LEAVE_ORBIT",     "ODS_ORBIT",    "ESCORT",          "WAYFOLLOW",
    "NAVDELAY",        "PURE_PURSUE",  "TARGET SEARCH",   "LEAVE PLANET",
    "DEPLOY TEAM",     "LEVEL OUT",    "FALL ACCELERATE", "FALL TERMINAL V",
    "FALL DECELERATE", "BEAM UP",      "BEAM DOWN",       "HALT",
    "HYPER_HALT",      "HYPER_ORIENT", "PROJECTILE",
};
const char* const steering_names[9] = {
    "NONE",        "FOLLOW",     "YAW CORRECT", "PITCH CORRECT", "ROLL ALIGN",
    "PITCH ALIGN", "ROLL LEVEL", "FIXED ORBIT", "YAW ALIGN",
};

template <size_t N>
const char* name_of(const char* const (&names)[N], int32_t value) {
    // N comes from the array itself, so the bound follows the table when a name is added.
    return value >= 0 && value < static_cast<int32_t>(N) ? names[value] : "UNKNOWN";
}

Vec3 column(const DynObject* o, int c) {
    Vec3 v;
    mat_get_column(v, o->orientation, c);
    return v;
}

bool on_surface(const DynObject* o) {
    return o->region && o->region->surface != 0;
}

// The object is the commanded craft flown by hand: the AI does not jink it.
bool player_flown(const DynObject* o) {
    return commanded_craft && o == commanded_craft &&
           !(commanded_craft->control_bits & CONTROL_AI_FULL);
}

// The evasive jinks: an offset aside along one axis and, for some, a roll or
// pitch by a quarter of the object's turn rate toward 8192.
void jink_step(DynObject* o, int32_t dt) {
    // The sideways offset is as long as the current velocity, so a faster object jinks further and
    // one at rest is not displaced.
    const int32_t v = vec_length(o->velocity.x, o->velocity.y, o->velocity.z);
    Vec3 offset{0, 0, 0};
    int axis = 0;  // 1 roll, 2 pitch
    int32_t demand = 0;
    switch (o->jink) {
        case 1:
            offset = {-v, 0, 0}, axis = 1, demand = -8192;
            break;
        case 2:
            offset = {v, 0, 0}, axis = 1, demand = 8192;
            break;
        case 3:
            offset = {0, 0, v}, axis = 2, demand = 8192;
            break;
        case 4:
            offset = {0, 0, -v}, axis = 2, demand = -8192;
            break;
        case 5:
            offset = {-v, 0, 0};
            break;
        case 6:
            offset = {v, 0, 0};
            break;
        case 7:
            offset = {0, 0, v};
            break;
        case 8:
            offset = {0, 0, -v};
            break;
        case 9:
            axis = 1, demand = 8192;
            break;
        default:
            return;
    }
    if (axis != 0) {
        const int32_t rate = o->type ? o->type->rates[1] : 0;
        // A rate of 256 or more reaches the cap of 8192; an object without a type has rate 0 and
        // gets no new roll or pitch.
        int32_t s = std::min<int32_t>(rate * 32, 8192);
        if (demand < 0) s = -s;
        s = static_cast<int16_t>(int64_t(s) * 182 * dt / 2000);
        // Drive power scales the turn: 100 percent gives all of it, while a dead drive still gives
        // 25/125, a fifth.
        s = fix_muldiv(s, object_drive_percent(o) + 25, 125);
        // Each step closes a quarter of the gap, so the turn eases in: from 0 toward 4000 it goes
        // to 1000, then 1750.
        o->turn = static_cast<int16_t>(o->turn + (s - o->turn) / 4);
        if (axis == 1)
            mat_rotate_x(o->orientation, o->turn);
        else
            mat_rotate_y(o->orientation, o->turn);
    }
    if (offset.x != 0 || offset.y != 0 || offset.z != 0) {
        Vec3 w;
        // The roll or pitch above is already in the orientation, so the offset follows the new
        // attitude.
        mat_mul_vec(w, offset.x, offset.y, offset.z, o->orientation);
        // Only the position is shifted, on the same dt / 32000 scale as motion_integrate. The
        // velocity stays as it was, so the drift stops with the jink.
        step_position = vec3_plus(
            step_position,
            {fix_muldiv(w.x, dt, 32000), fix_muldiv(w.y, dt, 32000), fix_muldiv(w.z, dt, 32000)});
    }
}

Vec3 target_position(DynObject* o) {
    Vec3 t;
    dynamic_target_position(o, &t);
    return t;
}

// steer_point := the point, range := its distance from step_position.
void aim_at(DynObject* o, const Vec3& point) {
    steer_point = point;
    o->range = vec_distance(point, step_position);
}

bool toward_planet_or_station(DynObject* o) {
    return object_is_planet_or_station(dynamic_effective_target(o)) != 0;
}

// ACCELERATE, CRUISE and DECELERATE fly at the destination point near a
// planet or station, else at the target.
void aim_at_target_point(DynObject* o) {
    aim_at(o, toward_planet_or_station(o) ? o->destination : target_position(o));
}

// Near its orbit point the point is moved ahead along the nose, back onto
// the orbit's circle about the target.
void orbit_lead(DynObject* o) {
    // Needs the range from a preceding aim_at; further out the destination stays where it is.
    if (o->range >= ORBIT_LEAD_RANGE) return;
    Vec3 ahead;
    const Vec3 nose = column(o, 0);
    vec_scale30(ahead, nose.x, nose.y, nose.z, o->range);
    const Vec3 p = vec3_plus(step_position, ahead);
    const Vec3 centre = target_position(o);
    // The lead point is projected from the target's centre onto the orbit radius: a point 10000000
    // away is pulled in to 8000000 in the same direction.
    const Vec3 u = vec3_unit30(vec3_minus(p, centre));
    Vec3 out;
    vec_scale30(out, u.x, u.y, u.z, ORBIT_RADIUS);
    o->destination = vec3_plus(centre, out);
    // The destination has moved, so steer point and range are taken again before the caller uses
    // them.
    aim_at(o, o->destination);
}

bool slower_than_orbit_limit(const DynObject* o) {
    return o->speed_setting < ORBIT_SPEED_LIMIT;
}

void continue_step(DynObject* o, int32_t dt) {
    // The substeps run before the store, so the object gets whatever step_position holds after
    // them.
    flight_substeps(o, dt);
    motion_set_position(o, step_position);
}

void enter_orbit(DynObject* o) {
    aim_at(o, o->destination);
    orbit_lead(o);
    // Without a type there is no arrival distance, and the object stays in ENTER ORBIT.
    if (o->type && o->range < o->type->arrival_distance) {
        scope_centre = {0, 0, 500000000};
        // Clearing the flag keeps the region step from wiping the 150000 set next, which has to
        // last as the speed for the orbit.
        speed_measured = 0;
        o->speed_setting = 150000;
        o->manoeuvre = MANOEUVRE_ORBIT;
        orbit_state_update(o);
        // Runs last because it reports orbit_object as it stands after orbit_state_update; -1
        // stands for no orbit object.
        script_on_recovered(
            o, o->orbit_object ? script_object_number(o->region, o->orbit_object) : -1);
    }
}

}  // namespace

const char* order_state_name(int32_t orders) {
    return name_of(order_names, orders);
}
const char* manoeuvre_state_name(int32_t manoeuvre) {
    return name_of(manoeuvre_names, manoeuvre);
}
const char* steering_state_name(int32_t steering) {
    return name_of(steering_names, steering);
}

void manoeuvre_step(DynObject* o, int32_t dt) {
    WorldObject* effective = dynamic_effective_target(o);
    // Both radii plus a fixed gap: radii of 1000 and 2000 give 3781, so deceleration starts below
    // a range of 20003781.
    const int32_t reach = o->radius + 781 + (o->target && effective ? effective->radius : 0);
    // While the commanded craft is in planetfall no object jinks. The jink comes before the
    // manoeuvre so that its shift of step_position is part of the position stored later.
    if (!player_flown(o) && !(commanded_craft && commanded_craft->planetfall) &&
        o->jink_timer > 100)
        jink_step(o, dt);

    // The overrides leave the stored manoeuvre alone.
    uint8_t m = o->manoeuvre;
    const CraftRecord* craft = craft_record_of(o);
    // Objects outside the craft table get -1, which fails the range test below.
    const int32_t index = craft ? static_cast<int32_t>(craft - craft_table) : -1;
    if (on_surface(o) && index >= CRAFT_IC1 && index < CRAFT_SC1 && craft->drive_running == 0)
        m = MANOEUVRE_FALL_ACCELERATE;
    // Later overrides win: hold beats gateway, and gateway beats the fall of an unpowered craft.
    if (o->gateway) m = MANOEUVRE_COLLIDE;
    if (o->hold) m = MANOEUVRE_HALT;

    const bool no_target = o->target == nullptr;
    switch (m) {
        case MANOEUVRE_DRIFT:
            motion_integrate(o, dt);
            motion_set_position(o, step_position);
            return;
        case MANOEUVRE_BREAK:
        case MANOEUVRE_ESCORT:
        case MANOEUVRE_PURE_PURSUE:
        case MANOEUVRE_PROJECTILE:
            pursuit_step(o);
            return;
        case MANOEUVRE_LEAVE_PLANET:
            // Two pursuit steps are run for each manoeuvre step in this state.
            pursuit_step(o);
            pursuit_step(o);
            return;
        case MANOEUVRE_TARGET_SEARCH:
            // A craft with an orders slot but no target goes back to its waypoints; this step only
            // changes the state and does not move it.
            if (no_target && craft && orders_slot_of_craft(index) >= 0)
                o->manoeuvre = MANOEUVRE_WAYFOLLOW;
            else
                pursuit_step(o);
            return;
        case MANOEUVRE_COLLIDE:
            manoeuvre_collide(o, dt);
            return;
        case MANOEUVRE_WAYFOLLOW:
            manoeuvre_wayfollow(o, dt);
            return;
        case MANOEUVRE_DEPLOY_TEAM:
            manoeuvre_deploy_team(o, dt);
            return;
        case MANOEUVRE_BEAM_UP:
            manoeuvre_beam_up(o, dt);
            return;
        case MANOEUVRE_BEAM_DOWN:
            manoeuvre_beam_down(o, dt);
            return;
        case MANOEUVRE_LEVEL_OUT:
            motion_speed_step(o);
            // The state lasts until level_up_axis returns 99 or less.
            if (level_up_axis(o) <= 99) o->manoeuvre = MANOEUVRE_WAYFOLLOW;
            return;
        case MANOEUVRE_FALL_ACCELERATE:
        case MANOEUVRE_FALL_TERMINAL_V:
            motion_speed_step(o);
            return;
        case MANOEUVRE_ACCELERATE:
        case MANOEUVRE_CRUISE:
            // Losing the target ends the approach; the object is not moved until HALT runs on the
            // next step.
            if (no_target) {
                o->manoeuvre = MANOEUVRE_HALT;
                return;
            }
            motion_integrate(o, dt);
            aim_at_target_point(o);
            // The margin is added in 64 bits so that a large reach cannot overflow the sum.
            if (o->range < int64_t(reach) + DECELERATE_MARGIN) o->manoeuvre = MANOEUVRE_DECELERATE;
            // The second test wins: a fast object cruises even when near.
            if (m == MANOEUVRE_ACCELERATE && o->type &&
                int64_t(o->speed_setting) > int64_t(o->type->vmax) * 10000)
                o->manoeuvre = MANOEUVRE_CRUISE;
            continue_step(o, dt);
            return;
        case MANOEUVRE_DECELERATE:
            if (no_target) {
                o->manoeuvre = MANOEUVRE_HALT;
                return;
            }
            motion_integrate(o, dt);
            if (toward_planet_or_station(o)) {
                aim_at(o, o->destination);
                // For an integrated object this is the speed just measured by motion_integrate,
                // not a thrust.
                if (slower_than_orbit_limit(o)) o->manoeuvre = MANOEUVRE_ENTER_ORBIT;
            } else {
                aim_at(o, target_position(o));
                if (slower_than_orbit_limit(o)) o->manoeuvre = MANOEUVRE_PURE_PURSUE;
            }
            // Must follow both the integrator and aim_at, since it works from the measured speed
            // and the new range. It also runs on the step that leaves this state.
            motion_brake(o, dt);
            continue_step(o, dt);
            return;
        case MANOEUVRE_NAVDELAY:
            if (no_target) {
                o->manoeuvre = MANOEUVRE_HALT;
                return;
            }
            motion_integrate(o, dt);
            aim_at(o, target_position(o));
            // With a target this state lasts one step: the object moves on as before and
            // accelerates from the next.
            o->manoeuvre = MANOEUVRE_ACCELERATE;
            continue_step(o, dt);
            return;
        case MANOEUVRE_ENTER_ORBIT:
            if (no_target) {
                o->manoeuvre = MANOEUVRE_HALT;
                return;
            }
            motion_integrate(o, dt);
            // Placed after the integrator, which would otherwise replace the orbit speed of 150000
            // with the measured speed.
            enter_orbit(o);
            continue_step(o, dt);
            return;
        case MANOEUVRE_ORBIT:
            // A lost target does not end the orbit; just the aiming is skipped.
            if (!no_target) {
                aim_at(o, o->destination);
                orbit_lead(o);
            }
            continue_step(o, dt);
            return;
        case MANOEUVRE_FALL_DECELERATE:
            // Zeroed before the integrator, so there is no thrust and only the existing velocity
            // and the fall act.
            o->speed_setting = 0;
            motion_integrate(o, dt);
            level_up_axis(o);
            // Going below height 0 counts as touching down: heights are clamped, the velocity is
            // dropped and HALT takes over.
            if (step_position.z < 0) {
                step_position.z = 0;
                if (o->position.z < 0) o->position.z = 0;
                o->manoeuvre = MANOEUVRE_HALT;
                o->velocity = {0, 0, 0};
            }
            motion_set_position(o, o->position);
            return;
        case MANOEUVRE_HALT:
            motion_integrate(o, dt);
            o->range = 0;
            // The halving acts from the next step on. The shift rounds down, so 5 goes to 2, 1, 0
            // while -5 settles at -1.
            o->velocity = {o->velocity.x >> 1, o->velocity.y >> 1, o->velocity.z >> 1};
            motion_set_position(o, step_position);
            return;
        default:
            return;  // LEAVE_ORBIT, ODS_ORBIT, HYPER_HALT, HYPER_ORIENT: markers
    }
}

void motion_integrate(DynObject* o, int32_t dt) {
    // Cleared before the early return, so an object that is not integrated keeps its speed
    // setting.
    speed_measured = 0;
    if (!o->type || !(o->type->flags & TYPE_FLAG_INTEGRATED)) return;
    const bool commanded_with_lift = o == commanded_craft && commanded_craft->lift;
    Vec3 a;
    // Tests the stored state, so an override chosen in manoeuvre_step does not count here. The
    // fall replaces thrust: dt 100 gives -288.
    if (o->manoeuvre == MANOEUVRE_FALL_ACCELERATE) {
        a = {0, 0, static_cast<int32_t>(-2880LL * dt / 1000)};
    } else {
        mat_mul_vec(a, o->speed_setting, 0, 0, o->orientation);
        if (on_surface(o)) {
            Vec3 local;
            // The velocity is taken into the object's own axes, so local.x is the speed along the
            // nose.
            mat_mul_vec_transposed(local, o->velocity.x, o->velocity.y, o->velocity.z,
                                   o->orientation);
            const int32_t drive = object_drive_percent(o);
            int32_t lift = fix_muldiv(std::abs(local.x), drive, 100);
            // Scaled by how far the object's third axis points up: a steep bank loses lift, and
            // upside down it turns negative and adds to the fall.
            lift = fix_mul30(lift, o->orientation.m[2][2]);
            if (lift < LIFT_FULL && !(commanded_with_lift && drive > 25)) {
                // At dt 100 the full fall is -28800; a lift of 42500 lets half of it, -14400,
                // through.
                const int32_t fall = static_cast<int32_t>(-288000LL * dt / 1000);
                a.z = static_cast<int32_t>(uint32_t(a.z) +
                                           uint32_t(fix_muldiv(fall, LIFT_FULL - lift, LIFT_FULL)));
            }
        }
    }
    const bool fixed_orbit = o->steering == STEER_FIXED_ORBIT;
    // In a fixed orbit the velocity is set anew from the speed setting each step; otherwise thrust
    // adds to what is there.
    o->velocity = fixed_orbit ? a : vec3_plus(o->velocity, a);
    // A velocity of 64000 at dt 100 moves the object by 200.
    step_position = vec3_plus(
        step_position, {fix_muldiv(o->velocity.x, dt, 32000), fix_muldiv(o->velocity.y, dt, 32000),
                        fix_muldiv(o->velocity.z, dt, 32000)});
    // Leaves the speed setting and speed_measured untouched, because the next step needs the same
    // orbit speed again.
    if (fixed_orbit) return;
    o->speed_setting = vec_length(o->velocity.x, o->velocity.y, o->velocity.z);
    // Turns the direction of travel toward the nose, so the object does not keep sliding sideways.
    // Speeds of 500 or less are left alone.
    if (o->manoeuvre != MANOEUVRE_FALL_ACCELERATE && !commanded_with_lift &&
        o->speed_setting > 500 && !(uint16_t(o->type->flags) & TYPE_FLAG_FREE_VELOCITY))
        steer_axis_toward(o, 1, vec3_unit30(o->velocity), column(o, 0), 107374, 0x4000, 1,
                          &o->velocity);
    speed_measured = 1;
}

void motion_brake(DynObject* o, int32_t dt) {
    if (auto_sequence) return;
    // The capital ship showing its open bay is held by its launch sequence.
    if (o == &craft_table[CRAFT_CAPITAL_SHIP] && o->group && o->group == ship_group_bay &&
        ship_group_bay != ship_group_normal)
        return;
    // A range of 0 would make the square root below a zero divisor.
    if (o->range == 0) return;
    // Reverse thrust grows with speed and as the range shrinks: speed 100000, dt 100 and range
    // 1000000 give -100000 * 100 / 1000 = -10000.
    o->speed_setting =
        fix_muldiv(static_cast<int32_t>(0u - uint32_t(o->speed_setting)), dt, fix_isqrt(o->range));
    // Marks the setting as a thrust, so the region step keeps it for the next integration.
    speed_measured = 0;
}
