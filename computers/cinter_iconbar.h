// The furniture every computer screen shares in its top right corner: the
// location logo video, the idle step that animates it and the colour cycles,
// and the slide-in icon bar through which the player jumps between
// computers.
#pragma once
#include <cstdint>

#include "computers/cinter_bitmap.h"

constexpr int ICON_ROWS = 4;
constexpr int ICON_ROW_LENGTH = 12;  // up to 11 screens and the -1 that ends them

// While not 0 the icon bar does not open.
extern int32_t icon_bar_lock;
// 1 while the database runs: the bar offers flight only.
extern int32_t database_active;
// Row 0 in space, 1 docked, 2 docked in an interceptor, 3 database or the
// arcade game; screen numbers ended by -1.
extern const int32_t icon_screen_table[ICON_ROWS][ICON_ROW_LENGTH];
// Strip 2r normal and 2r + 1 highlighted for row r ("imenu%d.pcx").
extern BitmapObject icon_strips[ICON_ROWS * 2];

// (Re)opens the logo for the place when its kind changed or when forced;
// the logo kind, 1 headquarters or space, 2 elsewhere.
int32_t cinter_logo_video(int32_t force);
// Forgets the logo kind last opened (tests; a closed interface).
void cinter_logo_forget();
// The previous lock.
int32_t cinter_icon_bar_lock(int32_t value);
// Runs the icon bar while the pointer is in its corner; the chosen screen
// number, or -1.
int32_t cinter_icon_bar();
// Slides strip pair strips[0] (normal) and strips[1] (highlighted) down at
// (y, x) and tracks the pointer over items of `pitch` rows from row
// first_offset; the item clicked, or -1 once the pointer leaves the area.
int32_t cinter_slide_menu(const BitmapObject* strips, int32_t y, int32_t x, int32_t items,
                          int32_t first_offset, int32_t pitch, int32_t area_top, int32_t area_left,
                          int32_t area_bottom, int32_t area_right);
// The event loop's idle hook: logo, colour cycles, tooltip time-out. 0.
int32_t interface_idle_step();
// The row the bar would open now.
int32_t cinter_icon_row();
