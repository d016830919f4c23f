// Inside the platform layer: the joystick as a backend's joystick_state
// operation reports it.
#pragma once
#include <cstdint>

struct PlatJoystickState {
    bool present;
    int32_t pulse[4];  // interval-timer counts, -1 no answer
    int buttons;       // bit n: button n + 1 held
};
