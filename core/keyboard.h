// The game's own keyboard handler: a table of held keys and a queue of key
// codes, fed with set-1 scan bytes by the platform's poll while it is
// installed. Key code = scan code + 100 x the shift state in force before the
// key went down (1 Shift, 2 Alt, 4 Ctrl): Shift+A is 130, Ctrl+S 431.
#pragma once
#include <cstdint>

constexpr int KEY_QUEUE_SIZE = 10;

// 1 unless switch K asked for no handler of the game's own.
extern int32_t keyhandler_enabled;

// The block the handler works in (locked while the handler is installed).
struct KeyboardState {
    int32_t queue_count;            // 0 .. KEY_QUEUE_SIZE
    int32_t queue[KEY_QUEUE_SIZE];  // ring of key codes
    int32_t write_pos, read_pos;    // next slot to fill and to take
    uint8_t key_down[128];          // 255 while held, 0 when released
    uint8_t last_scan;              // the last raw byte, release bit included
    uint8_t shift_state;            // 1 Shift, 2 Alt, 4 Ctrl
};
extern KeyboardState keyboard_state;

// Empties the queue and forgets held keys; then, unless switch K cleared
// keyhandler_enabled, installs keyboard_isr (an installed handler stays).
void keyboard_open();
// Puts the previous handler back; harmless when none is installed.
void keyboard_close();
bool keyboard_installed();

int32_t key_queue_pop();               // oldest key code, 0 when empty
void key_queue_push(int32_t code);     // as if pressed; dropped when full
int32_t key_down_state(int32_t scan);  // 255 or 0; 42 answers for either Shift

// One scan byte from the keyboard (0xE0 and 0xE1 prefixes, bit 7 = release).
void keyboard_isr(uint8_t scan_byte);
// Ctrl-Alt-Del while the handler is installed: the orderly way out, exit 0.
void keyboard_reboot();
