#include "flight/joystick_controls.h"

#include "core/joystick.h"
#include "core/keyboard.h"
#include "flight/cockpit_panel.h"
#include "gfx2d/palette.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/platform.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "scene/view.h"
#include "world/objtypes.h"

namespace {

int32_t port_buttons() {
    return (~plat_game_port_read() >> 4) & 0xF;
}

// Both prompt and message lines sit centred at x 160, y 80 and 90 (doubled
// in 640x480).
void show_lines(const char* first, const char* second) {
    clear_back_buffer(0);
    const int32_t k = hires ? 2 : 1;
    draw_text(first, 160 * k, 80 * k, TEXT_CENTRE_X, 0, 15);
    draw_text(second, 160 * k, 90 * k, TEXT_CENTRE_X, 0, 15);
    present_frame();
}

// A wait for the player: it ends when the program is asked to close too, so
// no wait outlives the window or a finished input script.
void wait_for_button(bool pressed) {
    while ((port_buttons() != 0) != pressed && !plat_close_requested()) plat_poll();
}

void wait_for_key() {
    if (keyboard_installed()) {
        while (key_queue_pop() == 0 && !plat_close_requested()) plat_poll();
    } else {
        plat_bios_key_read();
    }
}

// The type in use as SETUP.CFG gives it; a value outside the table is taken
// as no joystick.
uint16_t setup_type() {
    const int16_t t = setup_options[SETUP_FLIGHT_CONTROL];
    return t >= 0 && t < JOY_TYPE_COUNT ? uint16_t(t) : uint16_t(JOY_DISABLED);
}

// The turn rate that a full deflection of axis 0 or 1 asks for.
int32_t axis_range(int axis) {
    if (axis >= 2) return 500;
    if (!commanded_craft || !commanded_craft->type2) return 0;
    // Axis 0 reads the rate at offset 90 of the type record, axis 1 the one
    // at 86 (see tracking_type_stats for the overlay's order).
    const int16_t degrees =
        axis == 0 ? commanded_craft->type2->rates[2] : commanded_craft->type2->rates[0];
    return int32_t(int64_t(degrees) * 65536 / 360);
}

void average_mask() {
    for (int a = 0; a < JOYSTICK_AXES; ++a)
        if (joystick.set.mask & (1 << a)) joystick_average(a);
}

// One calibration prompt: wait for a button, measure, wait for the release.
void prompt(const char* text) {
    show_lines(text, "Then press a button");
    wait_for_button(true);
    average_mask();
    wait_for_button(false);
}

}  // namespace

void joystick_axis_position(int axis) {
    joystick_axis_scale(axis, axis_range(axis));
}

int32_t joystick_check() {
    if (joystick_check_axes()) return 1;
    show_lines("Joystick defined in CONFIG may not be", "connected. Press any Key to Continue");
    joystick.type = JOY_DISABLED;
    wait_for_key();
    return 0;
}

int32_t joystick_buttons() {
    JoystickState& j = joystick;
    if (j.type == JOY_DISABLED) {
        j.buttons = 0;
        j.hat = HAT_CENTRED;
        return 0;
    }
    int32_t hat = HAT_CENTRED;
    int32_t buttons = joystick_read_buttons(&hat);
    int32_t result = buttons & ~8;
    if ((buttons & 8) && !(j.buttons_previous & 8)) {
        result |= 8;
        if (!camera_external) {
            j.hat_mode = j.hat_mode == 0 ? 1 : 0;
            if (commanded_craft) commanded_craft->cvd_page = j.hat_mode == 1 ? 1 : 0;
            const int32_t v = view_kind;
            const bool mode_views = v == 2 || v == 3 || v == 6 || v == 7 || v == 8;
            const bool any_views = v == 13 || v == 14 || v == 15 || v == 17 || v == 18 || v == 19;
            if ((j.hat_mode == 1 && mode_views) || any_views) key_queue_push(59);
        }
    }
    if ((buttons & 4) && !(j.buttons_previous & 4)) key_queue_push(50);
    if (hat != HAT_CENTRED && hat != j.hat_previous && !camera_external) {
        if (j.hat_mode == 0) {
            static const int32_t keys[4] = {60, 62, 61, 59};
            key_queue_push(keys[hat]);
        } else if (j.hat_mode == 1) {
            if (commanded_craft) {
                commanded_craft->cvd_page = 1;
                commanded_craft->cvd_on = 1;
                if (commanded_craft->display_focus == 2) commanded_craft->display_focus = 0;
            }
            switch (hat) {
                case 0:
                    key_queue_push(51);
                    break;
                case 1:
                    if (commanded_craft) commanded_craft->cvd_page = 0;
                    break;
                case 2:
                    key_queue_push(52);
                    break;
                default:
                    if (commanded_craft) commanded_craft->weapons_armed = 1;
                    key_queue_push(14);
                    break;
            }
        }
    }
    if (j.type != JOY_THRUSTMASTER && j.type != JOY_CH_FLIGHTSTICK_PRO && j.type != JOY_CH_COMBAT)
        j.hat_mode = -1;
    j.hat_previous = hat;
    j.hat = hat;
    j.buttons_previous = buttons;
    j.buttons = result;
    return result;
}

void joystick_update() {
    joystick_buttons();
    for (int a = 0; a < JOYSTICK_AXES; ++a) joystick_axis_position(a);
}

void joystick_calibrate() {
    JoystickState& j = joystick;
    // Loading fades the screen out; the prompts are shown in the default
    // colours, and the screen fades out again when calibration is over.
    palette_load(nullptr, 0);
    palette_restore();
    panel_view = -1;
    j.type = setup_type();
    // The mask of the type is set before the check (not after it), so that a
    // stick that is not plugged in fails the check instead of leaving the
    // prompts waiting for a button that never comes.
    j.set.mask = joystick_type_mask(j.type);
    if (j.type == JOY_DISABLED || !joystick_check()) {
        j.type = JOY_DISABLED;
        return;
    }
    JoystickAxis* ax = j.set.axis;
    prompt("Move joystick 1 to the top left");
    for (int a = 0; a < 2; ++a) {
        ax[a].timer_min = ax[a].timer_last;
        ax[a].cpu_min = ax[a].cpu_last;
    }
    prompt("Move joystick 1 to the bottom right");
    for (int a = 0; a < 2; ++a) {
        ax[a].timer_max = ax[a].timer_last;
        ax[a].cpu_max = ax[a].cpu_last;
    }
    prompt("Centre joystick 1");
    for (int a = 0; a < 2; ++a) {
        ax[a].timer_centre = ax[a].timer_last;
        ax[a].cpu_centre = ax[a].cpu_last;
    }
    ax[3].timer_min = ax[3].cpu_min = ax[3].timer_max = ax[3].cpu_max = 0;
    ax[3].timer_centre = ax[3].cpu_centre = 0;
    if (j.type == JOY_THRUSTMASTER) {
        ax[3].timer_centre = ax[3].cpu_centre = -1;
        ax[3].timer_min = -ax[3].timer_last;
        ax[3].cpu_min = -ax[3].cpu_last;
        ax[3].timer_max = ax[3].timer_last;
        ax[3].cpu_max = ax[3].cpu_last;
        const struct {
            const char* text;
            int slot;
        } hats[] = {{"Push hat switch forward", 3},
                    {"Push hat switch backward", 1},
                    {"Push hat switch left", 0},
                    {"Push hat switch right", 2},
                    {"Release hat switch", 4}};
        for (const auto& h : hats) {
            prompt(h.text);
            joystick_axis_position(3);
            j.set.hat[h.slot] = ax[3].position;
        }
    }
    if (j.type >= JOY_CH_FLIGHTSTICK && j.type <= JOY_CH_FIGHTER) {
        prompt("Move Throttle Wheel to Minimum");
        ax[3].timer_max = ax[3].timer_last;
        ax[3].cpu_max = ax[3].cpu_last;
        prompt("Move Throttle Wheel to Maximum");
        ax[3].timer_min = ax[3].timer_last;
        ax[3].cpu_min = ax[3].cpu_last;
        ax[3].timer_centre = int32_t((int64_t(ax[3].timer_min) + ax[3].timer_max) / 2);
        ax[3].cpu_centre = int32_t((int64_t(ax[3].cpu_min) + ax[3].cpu_max) / 2);
    }
    j.set.type = j.type;
    // A file that cannot be written leaves the calibration in memory only.
    joystick_settings_save(j.set);
    palette_fade_out();
}

void control_read_settings() {
    JoystickState& j = joystick;
    j.type = setup_type();
    j.hat = j.hat_previous = HAT_CENTRED;
    JoystickSettings s{};
    if (joystick_settings_load(&s) && s.type == j.type) {
        j.set = s;
        j.set.mask &= 0xF;
        if (j.type != JOY_DISABLED) joystick_check();
        return;
    }
    // Without a stick there is nothing to calibrate: the prompts would wait
    // for a button that never comes (SETUP.CFG starts with type 0 and there
    // is no JOYSTICK.SET at the first start).
    if (j.type == JOY_DISABLED) {
        j.set = JoystickSettings{};
        return;
    }
    joystick_calibrate();
}

void control_open() {
    control_read_settings();
}
