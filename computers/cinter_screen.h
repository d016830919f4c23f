// Location backgrounds of the computer screens: the console picture of the
// place where the ship is, a screen's picture composed over it and revealed
// (interleaved rows or columns, panels, a horizontal scroll between two
// pictures), the place kind, and the ship's CONDITION line.
//
//     cinter_show_background("trade.pcx");   // picture, default font, CONDITION line
//     ... the screen's loop ...
//     cinter_bitmap_free(&screen_background);
#pragma once
#include <cstdint>

#include "computers/cinter_bitmap.h"

struct PLAYER;

enum : int32_t {
    PLACE_SPACE = 0,
    PLACE_HEADQUARTERS = 1,
    PLACE_STARSTATION = 2,
    PLACE_STARBASE = 3,
};

// 0 space, 1 headquarters, 2 starstation, 3 starbase: "locbak%d.pcx".
extern int32_t background_number;
// A screen that keeps its picture's palette points this at 768 bytes before
// showing it (the palette is then not set); null otherwise.
extern uint8_t* screen_palette_capture;

int32_t cinter_background_number();
int32_t cinter_set_background_number(int32_t number);
// "locbak%d.pcx" of the current number, in a static buffer.
const char* cinter_background_name();

// The background picture (from the interface library) into
// screen_background, the screen picture copied over it with colour 0
// transparent, then revealed in interleaved rows one pass per clock unit.
void cinter_show_screen_picture(const char* background, const char* picture);
void cinter_show_location_background(const char* picture);
// A screen's standard opening: its picture (screen 8's chart without a
// background), the default font, and the CONDITION line in space.
void cinter_show_background(const char* picture);
// That rectangle of screen_background drawn again with an interleaved reveal.
void cinter_panel_open(int32_t y, int32_t x, int32_t height, int32_t width);
// A step below 0 reveals -step interleaved sets of rows, above 0 sets of
// columns; 0 draws nothing. per_tick waits for the clock between passes.
void cinter_wipe_in(const BitmapObject* picture, int32_t y, int32_t x, int32_t transparent,
                    int32_t step, int32_t per_tick);
// Scrolls from a to b over the background: a positive step moves a out to
// the left, a negative one to the right. Ends with b drawn.
void cinter_bitmap_wipe(const BitmapObject* a, const BitmapObject* b, int32_t y, int32_t x,
                        int32_t step);

// PLACE_* from the PLAYER's docked place (0 without a PLAYER).
int32_t cinter_place_kind();
// 1 interceptor (craft 1..4), 2 shuttle (5..8), 3 ATV (9..12), else 0.
int32_t cinter_commander_craft_kind();
// The record's game clock in game minutes.
int32_t player_game_time(const PLAYER* player);
// "CONDITION: %s  %s" centred on x in a panel 300 wide; nothing for a
// condition outside 1..4 or without a PLAYER.
void cinter_condition_line(int32_t y, int32_t x);
