// Keyboard and mouse.
#pragma once
#include <cstdint>

// ---- Keyboard ---------------------------------------------------------------
// Every key event reaches the game as PC set-1 scan bytes, one at a time:
// 0xE0 before extended (grey) keys, bit 7 set on release, Pause as
// E1 1D 45 E1 9D C5, no fake-shift bytes around grey keys. With a handler
// installed the bytes go to it (the game's keyboard "interrupt" handler) from
// poll; with none they fill a BIOS-style buffer of 15 keys.
using PlatKeyHandler = void (*)(uint8_t scan_byte);
void plat_keyboard_set_handler(PlatKeyHandler handler);  // null removes it
PlatKeyHandler plat_keyboard_handler();

// The BIOS enhanced-keyboard codes (INT 16h function 10h): scan code in the
// high byte, character in the low byte, 0xE0 in the low byte for grey keys.
bool plat_bios_key_waiting();
uint16_t plat_bios_key_read();  // waits (polling) for a key; 0 when the program is closing
void plat_bios_key_flush();

// A key for text-mode waits: one raw byte from standard input when it is a
// terminal; with no terminal, Escape (27) at once.
int plat_console_key();

// ---- Mouse ------------------------------------------------------------------
// Always present. Position in pixels of the current mode; buttons bit 0 left,
// bit 1 right. The pointer is drawn at refresh, never into video memory.
// A button pressed since the previous read of the buttons reads as down
// once, even when it was released again before this read (a click whose
// press and release arrived together is not lost).
void plat_mouse_state(int* x, int* y, int* buttons);
// The presses and the releases of a button (0 left, 1 right) since the last
// call for that button and kind, as a mouse driver counts them.
uint32_t plat_mouse_presses(int button);
uint32_t plat_mouse_releases(int button);
void plat_mouse_show(bool visible);
bool plat_mouse_visible();
void plat_mouse_warp(int x, int y);
void plat_mouse_limits(int x_min, int y_min, int x_max, int y_max);
// A pointer defined by the graphics kit's 16x16 screen mask (AND) and cursor
// mask (XOR) with its hot spot; colours 0 and 15 as the kit drew them.
void plat_mouse_pointer_shape(const uint16_t screen_mask[16], const uint16_t cursor_mask[16],
                              int hot_x, int hot_y);
// The same from the 256-colour form of the masks: 16x16 bytes each, top row
// first; the pixel shown is (pixel under it AND screen) XOR cursor, so a
// cursor byte is the pointer's colour where the screen byte is 0. (The 16-bit
// form above is this with 255/0 screen bytes and 15/0 cursor bytes.)
void plat_mouse_pointer_bytes(const uint8_t screen_mask[256], const uint8_t cursor_mask[256],
                              int hot_x, int hot_y);

// ---- Joystick ---------------------------------------------------------------
// Filled by the flight-controls work; absent until then.
