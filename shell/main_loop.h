// The shell between start-up and shutdown: the main loop of runs, the title
// screen in front of each run, and the switching step through which the
// flight loop hands control to the computers and takes it back.
#pragma once
#include <cstdint>

#include "shell/handover.h"

struct Region;

// Title screen results.
enum : int32_t { TITLE_QUIT = 1, TITLE_NEW_GAME = 2, TITLE_CONTINUE = 4 };

// One run after another until the title screen or the flight loop quits.
void main_loop();
// Returns TITLE_QUIT, TITLE_NEW_GAME or TITLE_CONTINUE (the next screen left
// in state_previous).
int32_t title_screen();
int32_t title_screen_run();
// The key code of the menu band under a click (x > 430, strict bounds on y),
// 0 outside every band.
int32_t title_band_key(int32_t x, int32_t y);
// Acts on one key code (reduced modulo 100): a title result, or 0 to stay on
// the title screen (keys that do nothing, and G after the configuration
// screen, which then wants the picture drawn again: redraw is set).
int32_t title_key_action(int32_t key, bool* redraw);
// The new XC player of the title's X key.
void new_xc_player();
void save_player_after_run();
// The commanded craft's region name into the PLAYER.
void set_player_location();
