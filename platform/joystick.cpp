/*
 * Answers the game-port queries from a stick state fetched anew from the backend on each call, so
 * two calls may see different moments.
 */
#include "platform/joystick.h"

#include "platform/joystick_backend.h"
#include "platform/layer_state.h"

namespace {

// The stick as the backend in use sees it.
PlatJoystickState read_state() {
    // Stays "no stick" when the layer cannot start or the backend lacks the operation.
    PlatJoystickState s{false, {-1, -1, -1, -1}, 0};
    if (!plat_core::ensure_init()) return s;
    const PlatBackendOps* b = plat_core::layer.backend;
    if (b && b->joystick_state) b->joystick_state(&s);
    return s;
}

}  // namespace

bool plat_joystick_present() {
    return read_state().present;
}

int32_t plat_game_port_axis(int axis) {
    if (axis < 0 || axis >= PLAT_JOYSTICK_AXES) return -1;
    const PlatJoystickState s = read_state();
    return s.present ? s.pulse[axis] : -1;
}

uint8_t plat_game_port_read() {
    const PlatJoystickState s = read_state();
    if (!s.present) return 0xFF;
    uint8_t port = 0;
    for (int a = 0; a < PLAT_JOYSTICK_AXES; ++a)
        if (s.pulse[a] < 0) port |= uint8_t(1 << a);
    // Buttons are active low: only button 1 held gives 0xE0 here.
    port |= uint8_t((~s.buttons & 0xF) << 4);
    return port;
}
