// Key services and text routines for the screens that read keys themselves
// instead of running the event loop. Key codes are scan code high, character
// low (KEY_ENTER, KEY_ESCAPE of computers/cinter_hotspot.h).
#pragma once
#include <cstdint>

// A mouse button as a key, once per press: left Enter, right Space; else 0.
int32_t interface_mouse_key();
// A waiting key, else interface_mouse_key().
int32_t interface_poll_key();
// Waits for keys or a click; the limit counts milliseconds (0 waits on).
// The last key read, or 0.
int32_t interface_wait_key(int32_t limit);
// Forgets the held button (tests).
void interface_keys_reset();

// The text with its lower-left corner at (x, y); exactly " " only moves the
// graphics cursor right by a blank's width.
void interface_text(const char* text, int32_t x, int32_t y);
void interface_text_right(const char* text, int32_t x, int32_t y);
void interface_text_centred(const char* text, int32_t x, int32_t y);
// As cinter_pcx_palette.
int32_t interface_pcx_palette(const uint8_t* image, int32_t length, uint8_t* palette);
