// The headless stick: whatever the tests plugged in and set.
#include "platform/headless/joystick_headless.h"

#include "platform/joystick.h"

namespace {

constexpr int32_t CENTRE = (PLAT_AXIS_PULSE_MIN + PLAT_AXIS_PULSE_MAX) / 2;

PlatJoystickState stick = {false, {-1, -1, -1, -1}, 0};

}  // namespace

void plat_headless_joystick_state(PlatJoystickState* s) {
    *s = stick;
}

// Plugging in centres the axes and both directions release the buttons, so axis and button
// settings must come after this call.
void plat_joystick_inject_plug(bool present) {
    stick.present = present;
    for (int32_t& p : stick.pulse) p = present ? CENTRE : -1;
    stick.buttons = 0;
}

void plat_joystick_inject_axis(int axis, int32_t counts) {
    if (axis < 0 || axis >= PLAT_JOYSTICK_AXES) return;
    // Every negative count becomes -1, the value an unplugged axis holds.
    stick.pulse[axis] = counts < 0 ? -1 : counts;
}

void plat_joystick_inject_buttons(int held) {
    // Only the low four bits count: 0x1F is held as 0xF.
    stick.buttons = held & 0xF;
}
