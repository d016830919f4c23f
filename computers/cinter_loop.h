// The screen event loop of the computers: polls the mouse and the keys,
// colours the pointer over hot spots, calls hover, leave and press callbacks
// (presses repeat while a button is held, faster and faster), feeds keys to
// the current text field, opens the icon bar, and returns what ended it.
// Also the pointer colour and the tooltip line.
#pragma once
#include <cstdint>

enum : int32_t {
    LOOP_SINGLE_PASS = 1,
    LOOP_ICON_BAR = 2,
};

// cinter_run_loop(LOOP_ICON_BAR).
int32_t cinter_event_loop();
// The icon bar's screen number, a spot's id or callback result, or -1 when a
// single pass ended without either.
int32_t cinter_run_loop(int32_t mode);

// The pointer in this colour (rebuilt only when it changes); returns it.
int32_t cinter_cursor_colour(int32_t colour);

// A one-line text whose top is row y, over a saved background.
void cinter_tooltip_show(int32_t y, int32_t x, const char* text);
// Removes the tooltip when forced or after 90 clock units; with restore the
// background is drawn back.
void cinter_tooltip_clear(int32_t force, int32_t restore);

// Polls until no mouse button is down: the press that opened a box or
// changed a page must not act again on what now lies under the pointer.
void cinter_wait_buttons_up();

// Forgets the pointer colour and the tooltip (tests).
void cinter_loop_reset();
