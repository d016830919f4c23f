// The engineering screen's button table: 15 screen buttons in four groups
// lying one after the other (main buttons, sub-menu, units, work areas), and
// the tracking that finds the button under the stored mouse position and
// applies the press, release and disabling rules between the groups.
#pragma once
#include <cstdint>

#include "computers/screen_button.h"

constexpr int32_t HQ_BUTTON_COUNT = 15;

enum : int32_t { HQ_GROUP_MAIN = 0, HQ_GROUP_SUB, HQ_GROUP_UNITS, HQ_GROUP_WORK };

// Null while the screen is not laid out.
extern ScreenButton* hq_buttons;
extern int16_t hq_group_counts[4];
// The last pressed button of the first three groups: main -1 for none,
// sub-menu and units 0 for none (button 0 is always a main button).
extern int32_t hq_last_main, hq_last_sub, hq_last_unit;
// The id of the last button clicked.
extern int32_t hq_selection;
// The bottom row of the list area that the tracking clears.
extern int32_t list_area_bottom;

// Allocates the table (every button zeroed, counts and records reset);
// frees it.
void hq_buttons_allocate();
void hq_buttons_free();
// The first index of a group.
int32_t hq_group_start(int32_t group);

// 1 when a button was hit at the stored mouse position, which then becomes
// the selection; 0 and nothing changed otherwise.
int32_t logistix_track_button();
