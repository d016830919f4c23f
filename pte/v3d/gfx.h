// The 3D library's own machine services for programs that use it alone:
// a graphics mode with a start-up report, the mouse cursor and a line. The
// game sets its mode and mouse through its own modules, so on the engine's
// fatal paths the leaving calls find nothing set and do nothing.
#pragma once
#include <cstdint>

// Mode 0 leaves the library's mode (text mode, only when it set one);
// returns 1. Another mode: enters it once (report, 2000 ms pause) and
// returns 1, or 0 when there is no chipset or the mode does not exist.
int gfx_set_mode(int mode);
// 1 when the mouse is on, 0 when there is none.
int gfx_mouse_on();
// Off only when the library switched it on.
void gfx_mouse_off();
void v3dDrawLine(int x0, int y0, int x1, int y1, int colour);

// Our own, for tests: the library's flags, and back to the start state.
bool gfx_mode_is_set();
bool gfx_mouse_is_on();
void gfx_reset();
