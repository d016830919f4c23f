// The platform layer: everything the game needs of the machine it runs on.
// Game code includes these headers and nothing of the host (no SDL, no OS
// headers). Two backends implement them: "headless" (virtual clock, scripted
// input, frames written as PNG files) and "sdl" (a real window, audio and
// input devices). There are no threads: what a DOS program runs at interrupt
// time (timers, the mixer, the keyboard) runs inside plat_poll(), which every
// wait loop calls.
#pragma once

#include "platform/audio_out.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/process.h"
#include "platform/timer.h"
#include "platform/video.h"

enum PlatBackend { PLAT_HEADLESS = 0, PLAT_SDL = 1 };

// The layer's own exit code: a window was asked for (ORBITANE_VIDEO=sdl) and
// no display can show one (a video driver that shows nothing, such as SDL's
// offscreen or dummy driver, counts as none). The layer ends the program
// with it from plat_init, with one line on the error stream, before the game
// starts.
enum { PLAT_EXIT_NO_DISPLAY = 3 };

// Brings the layer up. The backend comes from ORBITANE_VIDEO ("headless" or
// "sdl"); without it SDL is used when a display exists, headless otherwise.
// Safe to call more than once; returns false only when the requested backend
// cannot start (headless: a bad input script or dump setting, named on the
// error stream).
bool plat_init();
// Releases the window, audio and input devices; writes the last frame dump.
void plat_shutdown();
PlatBackend plat_backend();

// One pass of the layer: delivers input (keyboard bytes to the installed
// handler, mouse state), runs due timer callbacks and poll hooks (the mixer),
// and refreshes the display when 1/70 s has passed since the last refresh.
// In headless mode every call advances the virtual clock by 1 ms.
void plat_poll();

// Functions run at every poll after the timers (the audio mixer uses this).
// Returns a handle for plat_poll_hook_remove, or -1 when the table is full.
int plat_poll_hook_add(void (*fn)(void* user), void* user);
void plat_poll_hook_remove(int handle);

// The player closed the window, or a headless input script ended. The layer
// calls the handler from poll (the game ends through its orderly shutdown);
// with no handler installed the request is only remembered.
void plat_set_close_handler(void (*fn)());
bool plat_close_requested();
void plat_request_close();
