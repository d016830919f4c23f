// The player's flight dynamics: the stick and rudder become rate inputs, the
// throttle a demanded speed and an acceleration, the rate filters give the
// craft its handling, and a capital-ship camera seat aims its turret instead.
#include "flight/player_flight.h"

#include <algorithm>
#include <cstdlib>

#include "core/fixed.h"
#include "core/joystick.h"
#include "core/satdiv.h"
#include "player/carried_craft.h"
#include "player/component.h"
#include "player/craft_systems.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "world/dynobject.h"
#include "world/motion.h"
#include "world/objtypes.h"
#include "world/region.h"

int32_t turret_elevation = 0;

namespace {

// Bounds on the speed that sizes a boost: drive_thrust demands vmax * s / BOOST_DIVISOR with s
// held to this window, so a boost asks for between a fifth of vmax and twice vmax. In space a
// craft at 50000 counts as 100000 and demands 2000000, while one at 1000000 or more demands
// 20000000.
constexpr int32_t SPEED_WINDOW_LOW = 100000;
constexpr int32_t SPEED_WINDOW_HIGH = 1000000;
constexpr int32_t VMAX_CAPITAL_SHIP = 15000000;
constexpr int32_t VMAX_SURFACE = 5000000;
constexpr int32_t VMAX_SPACE = 10000000;
constexpr int32_t BOOST_DIVISOR = 500000;
constexpr int32_t ACCELERATION_DIVISOR = 32768000;
constexpr int32_t TURRET_YAW_DIVISOR = 250;
constexpr int32_t TURRET_ELEVATION_LIMIT = 15474;
// Unit vectors here are scaled so that 1.0 is 0x40000000; a dot product this high means the two
// axes lie within about 0.6 degrees of each other.
constexpr int32_t ALIGNED_DOT = 0x3FFF0000;
constexpr int32_t SECOND_BUTTON = 2;


bool second_button_held() {
    return (joystick.buttons & SECOND_BUTTON) != 0;
}

bool realistic_dynamics() {
    return setup_options[SETUP_FLIGHT_DYNAMICS] == 1;
}

// Engine condition of the craft in percent; an ATV (and anything unknown) is
// not scaled.
int32_t engine_condition(const CraftRecord* craft) {
    if (!gamer) return 100;
    if (craft->is_capital_ship) return component_integrity(&gamer->components[40]);
    // The range tests on idx keep it inside the four-entry interceptor and shuttle arrays; a craft
    // outside them counts as being in full condition.
    const int idx = craft->craft_index;
    if (craft->is_interceptor && idx >= CRAFT_IC1 && idx < CRAFT_IC1 + 4)
        return component_integrity(&gamer->interceptors[idx - CRAFT_IC1].components[7]);
    if (craft->is_shuttle && idx >= CRAFT_SC1 && idx < CRAFT_SC1 + 4)
        return component_integrity(&gamer->shuttles[idx - CRAFT_SC1].components[4]);
    return 100;
}

// Acceleration is the gap between the demanded and the present speed, times the thrust and the
// step length. Thrust fades in a straight line with speed: full at rest, half at vmax / 2, and 0
// from vmax up, where the acceleration is 0 whatever is demanded.
void drive_thrust(CraftRecord* craft, int32_t dt) {
    int32_t wanted = sat_s32(int64_t(craft->throttle) * 1000);
    const Vec3& v = craft->velocity;
    int32_t speed = vec_length(v.x, v.y, v.z);
    if (speed == 0) speed = 1;
    Vec3 local;
    mat_mul_vec_transposed(local, v.x, v.y, v.z, craft->orientation);
    // The whole speed, sideways drift included, takes the sign of the motion along the craft's own
    // x axis, so a craft sliding backwards has to make up its speed before it gains any ahead.
    const int32_t signed_speed = local.x < 0 ? -speed : speed;

    const int32_t s = std::clamp(speed, SPEED_WINDOW_LOW, SPEED_WINDOW_HIGH);
    int32_t vmax = VMAX_SPACE;
    if (craft->is_capital_ship)
        vmax = VMAX_CAPITAL_SHIP;
    else if (craft->region && craft->region->surface)
        vmax = VMAX_SURFACE;

    // A craft without a type has no engine figure, so its thrust and acceleration come out as 0.
    const int32_t power = craft->type ? craft->type->acc : 0;
    const int32_t e = sat_s32(int64_t(power) * 2);
    if (craft->boost) {
        wanted = fix_muldiv(vmax, s, BOOST_DIVISOR);
        craft_power_draw(craft, 3, e);
    } else if (craft->boost_bits & 1) {
        wanted = -fix_muldiv(vmax, s, BOOST_DIVISOR);
        craft_power_draw(craft, 4, e);
    } else {
        // Without a boost the draw is a fiftieth of the boosted one, and it does not depend on the
        // throttle.
        craft_power_draw(craft, 3, e / 50);
    }

    int32_t thrust = std::max(0, fix_muldiv(e, vmax - speed, vmax));
    if (!craft->is_atv) thrust = fix_muldiv(thrust, engine_condition(craft), 100);

    // A data file's engine figure can take this product past 64 bits.
    const __int128 product = __int128(int64_t(wanted) - signed_speed) * (int64_t(thrust) * dt);
    // With a gap of 1000000, a thrust of 32768 and a step of 10 this gives 10000.
    craft->acceleration = sat_s32(product / ACCELERATION_DIVISOR);
    craft->demanded_speed = wanted;
}

// A call is one filter step, whatever the length of the time step. Both branches leave their
// result in turn_setting, which turret_aim reads afterwards, so this has to run before it.
void rate_filters(CraftRecord* craft) {
    // Rate inputs: x pitch, y yaw, z roll; filters: x roll, y pitch, z yaw;
    // outputs: roll, pitch, yaw.
    const int64_t pitch_in = craft->rate_inputs.x, yaw_in = craft->rate_inputs.y,
                  roll_in = craft->rate_inputs.z;
    Vec3& f = craft->rate_filters;
    int32_t* rate = craft->turn_setting;
    if (realistic_dynamics()) {
        f.x = sat_s32((roll_in * 50 + int64_t(f.x) * 90) / 100);
        f.y = sat_s32((pitch_in * 100 + int64_t(f.y) * 65) / 100);
        // A tenth of the roll input is fed against the yaw, and the present yaw rate damps it. As
        // rate[2] adds up f.z, a steady turn is reached when f.z has died away, at about four
        // times the combined input.
        f.z = sat_s32(((-roll_in / 10 + yaw_in) * 100 - int64_t(rate[2]) * 25 + int64_t(f.z) * 75) /
                      100);
        rate[0] = sat_s32((int64_t(f.x) * 100 + int64_t(rate[0]) * 25) / 100);
        rate[1] = sat_s32((int64_t(f.y) * 100 + int64_t(rate[1]) * 25) / 100);
        rate[2] = sat_s32((int64_t(f.z) * 100 + int64_t(rate[2]) * 100) / 100);
    } else {
        // Each filter keeps part of its last value, so a held input builds up: a roll input of
        // 1000 gives 1000, 1500, 1750 and so on towards 2000. Pitch settles near 2.9 times its
        // input and yaw near 4 times.
        f.x = sat_s32((roll_in * 100 + int64_t(f.x) * 50) / 100);
        f.y = sat_s32((pitch_in * 100 + int64_t(f.y) * 65) / 100);
        f.z = sat_s32((yaw_in * 100 + int64_t(f.z) * 75) / 100);
        rate[0] = f.x;
        rate[1] = f.y;
        rate[2] = f.z;
    }
}

// The turret's third axis is tied to its mount's direction while its first axis carries the yaw;
// the elevation is laid on last. n must be 1-3, as it indexes both turret arrays less one.
void turret_aim(CraftRecord* craft, int32_t n, int32_t dt) {
    if (!craft->turrets || !craft->type || !craft->type->turrets) return;
    Matrix34& t = craft->turrets[n - 1].orientation;
    const MountPoint& mount = craft->type->turrets[n - 1];

    // The mask turns a negative angle into its 16-bit equivalent, so -1 becomes 0xFFFF, a small
    // turn the other way.
    mat_rotate_z(t, sat_s32(int64_t(dt) * craft->turn_setting[2] / TURRET_YAW_DIVISOR) & 0xFFFF);

    Vec3 column;
    mat_get_column(column, t, 0);
    Vec3 f = vec3_unit30(column);
    const Vec3 d = vec3_unit30(vec3_minus(mount.aim, mount.start));
    // A first axis lying along the mount direction cannot show the yaw, so the craft's own first
    // axis stands in for it, reversed for turrets 1 and 3.
    if (vec_dot30(d.x, d.y, d.z, f.x, f.y, f.z) >= ALIGNED_DOT) {
        mat_get_column(column, craft->orientation, 0);
        f = vec3_unit30(column);
        if (n != 2) f = {-f.x, -f.y, -f.z};
    }
    if (vec_dot30(d.x, d.y, d.z, f.x, f.y, f.z) < ALIGNED_DOT) {
        const Vec3 cross = vec3_cross30(d, f);
        // Nearly opposite axes leave no sideways direction to build on: the
        // turret keeps its frame for this step.
        if (vec_length(cross.x, cross.y, cross.z) > 0x10000) {
            const Vec3 s = vec3_unit30(cross);
            // This is f with its part along d removed, so the yaw survives and the three columns
            // are at right angles again. It also takes out the elevation of the step before, which
            // is why the full angle can be applied below.
            const Vec3 u = vec3_unit30(vec3_cross30(s, d));
            mat_set_column(t, 0, u.x, u.y, u.z);
            mat_set_column(t, 1, s.x, s.y, s.z);
            mat_set_column(t, 2, d.x, d.y, d.z);
        }
    }

    // The elevation closes dt / 500 of its distance to four times the pitch input, a fifth of the
    // way for a step of 100.
    const int64_t goal = int64_t(4) * craft->rate_inputs.x;
    turret_elevation =
        std::clamp<int32_t>(sat_s32(turret_elevation + (goal - turret_elevation) * dt / 500),
                            -TURRET_ELEVATION_LIMIT, TURRET_ELEVATION_LIMIT);
    mat_rotate_y(t, turret_elevation & 0xFFFF);
}

}  // namespace

void craft_drive_update(CraftRecord* craft, int32_t dt) {
    if (craft->orbit_state == 0) drive_thrust(craft, dt);
    rate_filters(craft);
    const int32_t n = craft->camera_seat;
    // This test is what keeps turret_aim's index in range. The return leaves the craft's turn
    // rates unset, so the stick moves the turret and not the ship.
    if (n >= 1 && n <= 3) {
        turret_aim(craft, n, dt);
        return;
    }
    motion_set_turn_rates(craft);
}

void player_flight_step(CraftRecord* craft, int32_t dt) {
    if (!craft || dt == 0) return;
    const int32_t a = craft->pitch_input * 8, b = craft->roll_input * 8, c = craft->throttle_lever;
    Vec3& in = craft->rate_inputs;  // x pitch, y yaw, z roll
    if (!craft->lift) {
        in.x = a;
        in.z = b;
        // While the second button is held the yaw input keeps its value from the step before.
        if (!second_button_held()) in.y = craft->yaw_input * 4;
    } else {
        // In lift mode the lever pushes along the craft's first axis, roll along its second and
        // pitch along its third; the matrix turns that push into the frame of the velocity.
        Vec3 push;
        mat_mul_vec(push, sat_s32(int64_t(c) * dt / 10), sat_s32(int64_t(b) * dt / 10),
                    sat_s32(int64_t(a) * dt / 10), craft->orientation);
        craft->velocity = {sat_s32(int64_t(craft->velocity.x) + push.x),
                           sat_s32(int64_t(craft->velocity.y) + push.y),
                           sat_s32(int64_t(craft->velocity.z) + push.z)};
        // Pitch and roll answer to changes of the stick here, since 99.5 percent of the last input
        // is taken off. A stick held at 1000 gives 1000 on the first step from rest and 5 on the
        // next.
        in.x = a - craft->bay_value1091;
        in.z = b - craft->bay_value1095;
        craft->bay_value1091 = a * 995 / 1000;
        craft->bay_value1095 = b * 995 / 1000;
        if (second_button_held()) {
            in.x = a;
            // With the button held the sideways stick yaws the craft, and pitch gets the full
            // input in place of the difference.
            in.y = -b;
        } else {
            in.y = craft->yaw_input * 4;
        }
        int32_t* v[3] = {&craft->velocity.x, &craft->velocity.y, &craft->velocity.z};
        const int32_t ref[3] = {craft->command_vec.x, craft->command_vec.y, craft->command_vec.z};
        // The velocity closes dt / 1000 of its gap to command_vec: from 5000 towards 1000, a step
        // of 100 leaves 4600. It follows the push, so the push is pulled back too.
        for (int k = 0; k < 3; ++k) *v[k] = sat_s32(*v[k] - (int64_t(*v[k]) - ref[k]) * dt / 1000);
    }
    craft_drive_update(craft, dt);
    matrix_orthonormalise(craft->orientation);
}
