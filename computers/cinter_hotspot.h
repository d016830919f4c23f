// Hot spots: the clickable areas of a computer screen, kept in eight lists
// (lower list numbers win the hit test, and within a list the spot added
// last), the one-line text-entry fields, and the framework's state block.
//
//     cinter_hotspot_rect(400, 20, 430, 120, 1, ID_EXIT, nullptr);
//     cinter_text_field_add(200, 300, "999", amount, 2, ID_AMOUNT, on_amount);
//     const int32_t id = cinter_event_loop();   // computers/cinter_loop.h
//     cinter_hotspot_free_lists(1, 1);
//
// Callbacks get a copy of their spot, never the stored one, and may free
// lists and register new spots.
#pragma once
#include <cstdint>

#include "computers/cinter_bitmap.h"

struct HotSpot;
struct TextField;
using HotSpotCallback = int32_t (*)(HotSpot* spot);
using PaletteFilter = int32_t (*)(uint8_t* out, const uint8_t* in, int32_t count);

enum : uint8_t {
    HOTSPOT_HOVER = 1,      // the callback runs on every pass while hovered
    HOTSPOT_LEAVE = 2,      // called with on = 0 while the pointer is over no spot
    HOTSPOT_TEXT = 4,       // a text-entry field
    HOTSPOT_ENDS_LOOP = 8,  // a non-zero callback result ends the event loop
};

constexpr int CINTER_LISTS = 8;

struct HotSpot {
    int32_t top, left, bottom, right;  // inclusive
    int32_t id;
    HotSpotCallback callback;
    BitmapObject* mask;  // hit only where the mask's pixel differs from its key colour
    int32_t on;          // in a callback's copy: 1 hover or press, 0 leave
    int32_t user;        // the owning screen's own word
    HotSpot* next;
    uint8_t flags;
    TextField* text_field;
};

struct TextField {
    char* text;           // the caller's buffer: template length + 1 bytes
    const char* pattern;  // '9' a digit, 'A' a letter, 'X' any printable character
    int32_t cursor_column;
    int32_t row;  // characters are drawn with their lower-left corner on it
    int32_t text_colour;
    int32_t background_colour;
    int32_t position;  // characters entered
    HotSpot* owner;
};

struct CinterState {
    HotSpot* lists[CINTER_LISTS];  // newest spot first
    void (*idle_hook)();
    PaletteFilter palette_filter;
    HotSpot* current_text_field;
    uint8_t current_palette[768];
    int32_t mouse_row, mouse_column, mouse_buttons;
};
extern CinterState cinter_state;

// Key codes (scan code high, character low).
enum : uint16_t {
    KEY_ENTER = 0x1C0D,
    KEY_ESCAPE = 0x011B,
    KEY_BACKSPACE = 0x0E08,
    KEY_SPACE = 0x3920,
};

HotSpot* cinter_hotspot_add(HotSpot** head, int32_t top, int32_t left, int32_t bottom,
                            int32_t right, int32_t id, BitmapObject* mask,
                            HotSpotCallback callback);
// The list-numbered forms add nothing (null) for a list outside 0..7.
HotSpot* cinter_hotspot_rect(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t list,
                             int32_t id, HotSpotCallback callback);
HotSpot* cinter_hotspot_bitmap(BitmapObject* picture, int32_t y, int32_t x, int32_t list,
                               int32_t id, HotSpotCallback callback);
HotSpot* cinter_text_field_add(int32_t y, int32_t x, const char* pattern, char* text, int32_t list,
                               int32_t id, HotSpotCallback callback);
void cinter_hotspot_free_list(HotSpot** head);
// List n only, or lists n..7 with the through flag.
void cinter_hotspot_free_lists(int32_t n, int32_t through);
// Mode 0: the spot under (y, x) in lists 0..n-1, or null. Mode 1: calls every
// leave spot (on = 0) and returns null.
HotSpot* cinter_hotspot_find(int32_t y, int32_t x, HotSpot** heads, int32_t n, int32_t mode);
// The head of list 0..7, or null for another number.
HotSpot** cinter_list_head(int32_t list);
// The list a spot of the eight lists is in, or -1.
int32_t cinter_hotspot_list_of(const HotSpot* spot);
int32_t cinter_point_in_rect(int32_t y, int32_t x, int32_t y1, int32_t x1, int32_t y2, int32_t x2);

void cinter_text_field_first();
HotSpot* cinter_text_field_next();
void cinter_text_field_cursor(TextField* field, int32_t on);
void cinter_text_field_init(TextField* field, const char* pattern, char* text, int32_t x,
                            int32_t y);
// 1 Enter, -1 Escape, else 0.
int32_t cinter_text_field_key(TextField* field, uint16_t key);
int32_t cinter_text_field_poll(HotSpot* spot);
// Reads and drops every waiting key.
void cinter_flush_keys();
