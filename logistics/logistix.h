// The Logistix computer, screen 18: its frame (entry, the three tabs, the
// loop over the sub-screens, exit), the state all its panels share and the
// two small panels every sub-screen uses.
//
// The sub-screens are the systems view (tab 1, logistix_systems.h), the
// cargo holds (tab 2, logistix_cargo.h) and the power allocation (tab 3,
// logistix_power.h). Docked at a place the screen is the systems view alone,
// with repairs bought at the place (logistix_docked.h).
#pragma once
#include <cstdint>

#include "computers/cinter_bitmap.h"

constexpr int LOGISTIX_PICTURES = 35;
constexpr int LOGISTIX_CARGO_PICTURES = 18;

enum : int32_t {
    LOGISTIX_TAB_SYSTEMS = 1,
    LOGISTIX_TAB_CARGO = 2,
    LOGISTIX_TAB_POWER = 3,
};

// Picture slots: the kind strip and the screen under it, the deck or craft
// picture, its strip and the back arrow, the placements, and the buttons
// 25 + 2i + j (i the button, j 0 inactive, 1 active).
enum : int32_t {
    SLOT_KIND_STRIP = 0,
    SLOT_UNDER_STRIP = 1,
    SLOT_TITLE_PICTURE = 2,
    SLOT_SECOND_STRIP = 3,
    SLOT_BACK_ARROW = 4,
    SLOT_PLACEMENTS = 5,
    SLOT_BUTTONS = 25,
};

// The state of the Logistix, zero at program start and kept between visits.
extern int32_t docked_entry;  // 1 while a visit that began docked runs
extern int32_t selected_row;  // highlighted system row, -1 none
extern BitmapObject logistix_pictures[LOGISTIX_PICTURES];
// The bar gauge's pictures, loaded by whichever page draws gauges.
extern BitmapObject gauge_frame, gauge_fill;
// The cargo categories' pictures 2k (normal) and 2k + 1 (lit), then the
// jettison panel's four.
extern BitmapObject cargo_pictures[LOGISTIX_CARGO_PICTURES];
extern int32_t jettison_quantity, jettison_item;
extern int16_t first_engineer_shown;  // 0 or 10
extern int16_t cargo_category, first_item_shown;
extern int32_t parts_list_row, parts_list_column;

// The picture of a button i (0..4) in its inactive (0) or active (1) image.
BitmapObject* logistix_button(int32_t i, int32_t active);
// Height and width of button picture 25: every button line is this size.
int32_t logistix_button_height();
int32_t logistix_button_width();

// Frees lists 1..7 and registers the three tabs in list 1, without callbacks.
void logistix_register_tabs();
// The lower-left information panel (height 159 when docked, else 180).
void logistix_clear_info_panel();
// The title bar over the deck picture; null only clears it.
void logistix_draw_title(const char* text);
// DAC entries 247, 248 and 249 to their fixed values.
void logistix_set_fixed_colours();
// A picture of the main library into a picture slot, freeing what it held;
// a missing one ends the program.
void logistix_load_picture(BitmapObject* slot, const char* name);
