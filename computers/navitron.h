// The Navitron navigation computer (screen 8): the galaxy chart of the 25
// star systems, each system's own chart in the middle window, and the three
// places it keeps in the PLAYER: where the ship is, the destination the
// shell plots a course to (key S on a place's marker) and the hyperspace
// destination (key H, with the hyperspace drive aboard). A damaged Navitron
// scrambles some charts; a destroyed one shows only its malfunction.
//
// The screen draws straight onto the display and reads keys and the mouse
// buttons itself (left = Enter selects a cell, right = Space goes back to
// the galaxy); the icon bar works as on every computer.
#pragma once
#include <cstdint>

#include "computers/cinter_bitmap.h"

enum : int16_t {
    NAVITRON_WORKING = 1,
    NAVITRON_DAMAGED = 2,         // charts may be corrupted
    NAVITRON_MALFUNCTIONING = 3,  // destroyed: nothing but the message
};

// The state of one visit.
extern int16_t navitron_mode;
extern int16_t navitron_chart_shown;  // 1 while a system chart fills the middle
extern int16_t navitron_star;         // the system last found (0..24)
extern uint8_t navitron_corrupt[25];  // the systems whose chart is scrambled this visit

// The icon bar's choice, or 0 after going back to state_previous (a key, the
// EXIT cell, or anything at all while malfunctioning).
int32_t navitron_screen();

// The galaxy cell under a screen point: its letter ('A'..'J' from the left)
// and digit ('9'..'0' from the top); false off the screen.
bool navitron_cell_at(int32_t x, int32_t y, char* letter, char* digit);

// The steps of navitron_screen: open returns 2; poll returns 2 to go on, -1
// when the icon bar chose a screen, 4 after leaving (closed then); close
// releases the screen's font once per visit.
int32_t navitron_open();
int32_t navitron_poll();
void navitron_close();
// The chart "<name>.PCX" into the middle window, scrambled when the current
// system is marked corrupted; 1, or 0 while malfunctioning (nothing drawn).
int32_t navitron_show_chart(const char* name);
void navitron_status_lines();
// A chart picture scrambled as a damaged Navitron shows it: 48 blocks of
// 48 x 26 moved between the cells of an 8 x 8 grid of 48 x 36, then the
// corruption notice. Writes only inside the picture, whatever its size.
void navitron_scramble(BitmapObject* chart);
