// The headless stick (the tests' inject calls set it): the backend's joystick_state operation.
#pragma once
#include "platform/joystick_backend.h"

void plat_headless_joystick_state(PlatJoystickState* s);
