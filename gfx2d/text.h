// Bitmap text in the two built-in fonts, straight into the back buffer, and
// the one-line text entry field of the computer screens (drawn through the
// graphics kit on the screen itself).
#pragma once
#include <cstdint>

enum : int32_t {
    TEXT_CENTRE_Y = 0x01,
    TEXT_BOTTOM = 0x02,
    TEXT_RIGHT = 0x04,
    TEXT_CENTRE_X = 0x08,
    TEXT_OPAQUE = 0x100,
};

// A zero-terminated string with its top-left corner at (x, y) after the
// alignment flags (0x08 centre on x, 0x04 right-align, 0x01 centre on y,
// 0x02 bottom-align, 0x100 opaque), in one palette colour, clipped to
// clip_rect; nothing for null. Font 0 (5 rows) becomes font 1 (7 rows) in
// 640x480.
void draw_text(const char* text, int32_t x, int32_t y, int32_t flags, int32_t font, int32_t colour);
// The width draw_text gives a string: the sum of glyph width + 1.
int32_t text_width(const char* text, int32_t font);
// Glyph 0..63 of a character.
int32_t text_glyph_index(uint8_t c);

// The text entry field. The mask ("9" a digit, "A" a letter, "X" any
// printable character; anything else refuses) is kept, not copied: the
// caller keeps it alive until the field ends.
void text_entry_begin(const char* mask, int32_t x, int32_t y);
// Whether a mask character lets this character in.
bool text_entry_accepts(char mask, uint8_t c);
// A BIOS key code (scan code x 256 + character). Null while editing goes on;
// the text after Enter; an empty text after Esc.
const char* text_entry_key(uint16_t key);
void text_entry_end();
bool text_entry_active();
