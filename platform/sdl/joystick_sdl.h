// The first joystick SDL finds: the backend's joystick_state operation.
#pragma once
#include "platform/joystick_backend.h"

void plat_sdl_joystick_state(PlatJoystickState* s);
