// Inside the platform layer: the joystick as each backend sees it.
#pragma once
#include <cstdint>

struct PlatJoystickState {
    bool present;
    int32_t pulse[4];  // interval-timer counts, -1 no answer
    int buttons;       // bit n: button n + 1 held
};

void plat_headless_joystick_state(PlatJoystickState* s);
void plat_sdl_joystick_state(PlatJoystickState* s);  // only with SDL
