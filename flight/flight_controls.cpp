/*
 * Turns one frame of stick and key input into the motion of the commanded craft or of the external
 * camera. control_update lets the inputs of the last frame fade, then lays the stick, the yaw
 * disturbance and the held keys over them in that order, because the stick overwrites and the
 * others add. The throttle, levelling and pan stages follow, and the finished inputs go to
 * player_flight_step last. The pan, the camera angles and the craft's throttle carry over between
 * frames, and the external view takes the arrow keys away from the craft.
 */
#include "flight/flight_controls.h"

#include "core/fixed.h"
#include "core/joystick.h"
#include "core/keyboard.h"
#include "flight/bridge_commands.h"
#include "flight/joystick_controls.h"
#include "flight/player_flight.h"
#include "player/craft_table.h"
#include "scene/view.h"
#include "world/approach.h"
#include "world/objtypes.h"
#include "world/region.h"

int32_t control_pan_x = 0;
int32_t control_pan_y = 0;

namespace {

// The aiming frame is put back to identity once when the pan stops.
bool aiming_reset_done = false;

enum Key : int32_t {
    KEY_MINUS = 12,
    KEY_EQUALS = 13,
    KEY_TAB = 15,
    KEY_GRAVE = 41,
    KEY_LSHIFT = 42,
    KEY_HOME = 71,
    KEY_UP = 72,
    KEY_PGUP = 73,
    KEY_PAD_MINUS = 74,
    KEY_LEFT = 75,
    KEY_PAD_5 = 76,
    KEY_RIGHT = 77,
    KEY_PAD_PLUS = 78,
    KEY_END = 79,
    KEY_DOWN = 80,
    KEY_PGDN = 81,
    KEY_INS = 82,
    KEY_DEL = 83,
};

bool held(int32_t scan) {
    return key_down_state(scan) != 0;
}

int16_t s16(int32_t v) {
    return static_cast<int16_t>(v);
}

// The half of an input that survives a frame: v - floor(v / 2).
int16_t fade(int16_t v) {
    // With 250 added each frame a held key settles at 500: 250, 375, 438 and so on, since 500
    // fades to 250 and gets 250 back.
    return s16(v - (v >> 1));
}

// The sum is made unsigned, so an angle that passes the end of its range wraps instead of
// overflowing a signed integer.
int32_t add32(int32_t a, int32_t b) {
    return static_cast<int32_t>(uint32_t(a) + uint32_t(b));
}

int32_t sign_of(int32_t v, int32_t amount) {
    return v > 0 ? amount : v < 0 ? -amount : 0;
}

int32_t clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

void control_update(int32_t step) {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    JoystickState& j = joystick;
    const bool stick = j.type != JOY_DISABLED;

    // 1. The stick.
    const int32_t throttle_before = c->throttle;
    const int32_t wheel = joystick_throttle();
    joystick_update();
    const int32_t x = stick ? j.set.axis[0].position : 0;
    const bool button2 = (j.buttons & 2) != 0;
    const int32_t hat = stick ? j.hat : HAT_CENTRED;

    // 2. Inputs fade by half every frame.
    c->roll_input = fade(c->roll_input);
    c->yaw_input = fade(c->yaw_input);
    c->pitch_input = fade(c->pitch_input);

    // 3. Stick to yaw or roll.
    bool to_yaw = false;
    if (c->lift) {
        // to_yaw stays false in this branch, so with an enabled stick the same sideways deflection
        // also goes to roll below.
        c->yaw_input = s16(x);
    } else {
        const bool small_craft = c->is_interceptor || c->is_shuttle;
        const bool surface = c->region && c->region->surface != 0;
        // Button 2 swaps roll for yaw on the capital ship and, away from a surface, on small
        // craft. For small craft flying over a surface it is the reverse: yaw is the rule and
        // button 2 gives roll. On the ground the stick goes to roll_input.
        to_yaw = (c->is_capital_ship && button2) || (small_craft && !surface && button2) ||
                 (small_craft && c->region && surface && !button2 && c->on_ground == 0);
    }
    if (stick) {
        if (to_yaw)
            c->yaw_input = s16(x);
        else
            c->roll_input = s16(-x);
        c->pitch_input = s16(j.set.axis[1].position);
    }

    // 4. Turbulence near some objects.
    c->yaw_input = s16(c->yaw_input + yaw_disturbance);

    // 5. Keys turn the craft, or the external camera about its object.
    const int16_t camera_turn = s16(step * 10);
    if (!camera_external) {
        if (held(KEY_LEFT)) c->yaw_input = s16(c->yaw_input - 250);
        if (held(KEY_RIGHT)) c->yaw_input = s16(c->yaw_input + 250);
        if (held(KEY_DOWN)) c->pitch_input = s16(c->pitch_input + 250);
        if (held(KEY_UP)) c->pitch_input = s16(c->pitch_input - 250);
        if (held(KEY_INS)) c->roll_input = s16(c->roll_input + 250);
        if (held(KEY_DEL)) c->roll_input = s16(c->roll_input - 250);
    } else {
        if (held(KEY_RIGHT) || hat == 2) camera_yaw = add32(camera_yaw, camera_turn);
        if (held(KEY_LEFT) || hat == 0) camera_yaw = add32(camera_yaw, -camera_turn);
    }

    // 6. Throttle and boost, for craft on the ground or whose type has the
    // throttle flag.
    const bool throttled =
        c->on_ground || (c->type2 && (static_cast<uint16_t>(c->type2->flags) & 0x8));
    if (throttled) {
        if (wheel != JOYSTICK_NO_THROTTLE) {
            // A wheel position from a damaged JOYSTICK.SET may lie far beyond
            // the wheel's travel.
            const int32_t throttle3 = joystick_hold_s32(int64_t(3) * wheel);
            c->throttle_lever = s16(throttle3);
            // A wheel resting at zero cuts the throttle only in the frame it gets there, so the
            // keys can still raise the throttle afterwards. With lift on the wheel sets the
            // throttle at every position.
            if (wheel > 0 || c->lift)
                c->throttle = throttle3;
            else if (j.throttle_previous > 0)
                c->throttle = 0;
            j.throttle_previous = wheel;
        }
        if (held(KEY_EQUALS) || held(KEY_PAD_PLUS)) c->throttle = add32(c->throttle, 1);
        if (held(KEY_MINUS) || held(KEY_PAD_MINUS)) c->throttle = add32(c->throttle, -1);
        // Bit 1 is worked out afresh each frame. Tab held while moving forward sets bits 1 and 2;
        // once the forward speed is gone, bit 2 keeps bit 1 off until Tab is released. Tab pressed
        // at rest sets bit 1 alone.
        c->boost_bits &= uint8_t(~1);
        const bool tab = held(KEY_TAB);
        if (c->drive_running && tab) {
            Vec3 own;
            mat_mul_vec_transposed(own, c->velocity.x, c->velocity.y, c->velocity.z,
                                   c->orientation);
            if (own.x > 0)
                c->boost_bits |= 3;
            else if (!(c->boost_bits & 2))
                c->boost_bits |= 1;
        } else if (!tab) {
            c->boost_bits &= uint8_t(~2);
        }
        c->boost = c->drive_running && held(KEY_GRAVE) && !held(KEY_LSHIFT);
        // Only a throttle changed in this frame starts the engines, so engines that stop with the
        // throttle left open stay off until it is moved.
        if (c->throttle != throttle_before && c->throttle != 0 && !c->drive_running)
            engines_start(c);
    } else {
        c->boost = c->boost_bits = 0;
        c->throttle = 0;
    }

    // 7. The external camera's pitch and distance.
    if (camera_external) {
        if (held(KEY_DOWN) || hat == 1) camera_pitch = add32(camera_pitch, camera_turn);
        if (held(KEY_UP) || hat == 3) camera_pitch = add32(camera_pitch, -camera_turn);
        int64_t d = camera_distance;
        if (held(KEY_HOME)) d += step;
        if (held(KEY_END)) d -= step;
        if (held(KEY_PGUP)) d += int64_t(20) * step;
        if (held(KEY_PGDN)) d -= int64_t(20) * step;
        // The distance stays between 1 and 1000 radii of the object; the sum is 64-bit so that it
        // cannot overflow before this clamp.
        camera_distance = int32_t(d < 1000 ? 1000 : d > 1000000 ? 1000000 : d);
    }

    // 8. Levelling: turn the wings and the nose back towards the horizon.
    bool levelled = false;
    if (held(KEY_PAD_5) && !camera_external && c->on_ground == 0) {
        const int32_t z0 = c->orientation.m[2][0];
        // The turn is in proportion to the tilt and the frame time. The fixed 20 units keep it
        // moving when the proportional part rounds to zero near level.
        int32_t a = add32(fix_muldiv(z0 >> 16, step, 1000), sign_of(z0, 20));
        if (!(c->orientation.m[2][2] < 0)) a = -a;
        mat_rotate_y(c->orientation, a);
        // Read only now, because the rotation above has changed the matrix.
        const int32_t z1 = c->orientation.m[2][1];
        mat_rotate_x(c->orientation, add32(fix_muldiv(z1 >> 15, step, 1000), sign_of(z1, 10)));
        if (c->lift) {
            c->velocity.x >>= 1;
            c->velocity.y >>= 1;
            c->velocity.z >>= 1;
        }
        levelled = true;
    }

    // 9. The view pan of surface craft.
    if (c->is_atv || (c->alt_control_mode && c->camera_seat == 0)) {
        // The pan closes step / 500 of the gap to 16 times the input. A pitch input of 500 aims at
        // 8000, so a 50 ms frame moves the pan from 0 to 800, which line by line below becomes a
        // pitch input of 800 >> 5 = 25.
        control_pan_x =
            clamp(add32(control_pan_x,
                        fix_muldiv(16 * int32_t(c->pitch_input) - control_pan_x, step, 500)),
                  -8192, 8192);
        control_pan_y =
            clamp(add32(control_pan_y,
                        fix_muldiv(16 * int32_t(c->roll_input) - control_pan_y, step, 500)),
                  -8192, 8192);
        matrix_identity(c->aiming);
        mat_rotate_y(c->aiming, s16(control_pan_x));
        mat_rotate_z(c->aiming, s16(control_pan_y));
        c->pitch_input = s16(control_pan_x >> 5);
        c->roll_input = s16(control_pan_y >> 5);
        aiming_reset_done = false;
    } else {
        if (!aiming_reset_done) matrix_identity(c->aiming);
        aiming_reset_done = true;
        control_pan_x = control_pan_y = 0;
    }

    // 10. The flight step, unless the AI steers.
    if (!levelled && (!(c->control_bits & CONTROL_AUTOPILOT) || c->camera_seat))
        player_flight_step(c, step);
}
