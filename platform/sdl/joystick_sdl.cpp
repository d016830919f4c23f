// The first joystick SDL finds, read as the game port would see it.
#include "platform/sdl/joystick_sdl.h"

#include <SDL.h>

#include "platform/joystick.h"

namespace {

SDL_Joystick* stick = nullptr;

// Game axis n reads SDL axis map[n].
constexpr int AXIS_MAP[PLAT_JOYSTICK_AXES] = {0, 1, 3, 2};

bool ensure_open() {
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) {
        // Once SDL is gone (the layer shut down) there is nothing to read.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
        stick = nullptr;
    }
    if (stick && !SDL_JoystickGetAttached(stick)) {
        SDL_JoystickClose(stick);
        stick = nullptr;
    }
    if (!stick && SDL_NumJoysticks() > 0) stick = SDL_JoystickOpen(0);
    return stick != nullptr;
}

}  // namespace

void plat_sdl_joystick_state(PlatJoystickState* s) {
    *s = PlatJoystickState{false, {-1, -1, -1, -1}, 0};
    if (!ensure_open()) return;
    SDL_JoystickUpdate();
    s->present = true;
    const int axes = SDL_JoystickNumAxes(stick);
    for (int a = 0; a < PLAT_JOYSTICK_AXES; ++a) {
        if (AXIS_MAP[a] >= axes) continue;
        const int32_t v = SDL_JoystickGetAxis(stick, AXIS_MAP[a]);  // -32768 .. 32767
        s->pulse[a] =
            PLAT_AXIS_PULSE_MIN +
            int32_t(int64_t(v + 32768) * (PLAT_AXIS_PULSE_MAX - PLAT_AXIS_PULSE_MIN) / 65535);
    }
    const int buttons = SDL_JoystickNumButtons(stick);
    for (int b = 0; b < 4 && b < buttons; ++b)
        if (SDL_JoystickGetButton(stick, b)) s->buttons |= 1 << b;
}
