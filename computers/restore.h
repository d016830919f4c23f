// The save and restore screens: the ten commander profiles with the ten
// save slots of the one chosen, a new game on an empty profile, the deletion
// of a profile, and the save of the running game into a named slot. The
// slot files themselves are computers/save_slots.h.
#pragma once
#include <cstdint>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_font.h"

struct HotSpot;
struct PLAYER;

enum : int32_t {
    RESTORE_ONLY = 0,
    RESTORE_SAVE = 1,
    RESTORE_OR_NEW = 2,
};
// Profile column states.
enum : int32_t {
    ROW_INACTIVE = 0,
    ROW_EXISTING = 1,
    ROW_EMPTY = 3,
};

struct RestoreScreenState {
    int32_t mode;              // RESTORE_*
    int32_t selected_profile;  // -1 none
    int32_t selected_slot;     // -1 none
    int32_t row_state[10][2];  // [profile column state, slot choosable]
    uint8_t box_open;
    int32_t drawing_row;
    int32_t row_loaded;
    BitmapObject blank_buttons[5];
    BitmapObject action_buttons[4][2];
    BitmapObject box;
    FontHandle font;
    char commander_name[30];
    char ship_name[30];
    char save_name[30];
};
extern RestoreScreenState restore_state;

// Mode 0 restores only (26), 1 restores or starts a new game (11 without a
// game, 27); the next screen number: 10 after a new game on another profile
// or without a scenario, 20 after a restore.
int32_t restore_screen(int32_t mode);
// The save screen (25): 0, with state_current 20 and flight_exit 2.
int32_t save_screen();

void restore_slot_button(PLAYER* player);
void restore_show_slots(int32_t save_mode, int32_t profile);
void restore_mark_button(int32_t row, int32_t highlight, int32_t column);
void restore_draw_actions();
void restore_exit_button();
int32_t restore_profile_clicked(HotSpot* spot);
int32_t restore_slot_clicked(HotSpot* spot);
// Starts the 13-character name entry on the row of the record's profile
// slot; returns 0.
int32_t roster_start_name_entry(PLAYER* player);
