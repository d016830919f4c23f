// The one key table of the layer: every key by its script name, its host key
// number (the USB usage number, which is what SDL's scancodes are), its PC
// set-1 scan code, and the codes the BIOS read gives for it. Both backends go
// through it, so a scripted key and a real one produce the same bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct PlatKey {
    const char* name;  // upper case, as written in input scripts
    int usb;           // USB usage number (SDL scancode); 0 when none
    uint8_t scan;      // set-1 scan code
    bool extended;     // sent after 0xE0
    // BIOS codes (scan code << 8 | character) with no modifier, Shift, Ctrl
    // and Alt; 0 where the BIOS gives nothing for that combination.
    uint16_t normal, shift, ctrl, alt;
    char ch, shift_ch;  // the characters typed, 0 for none (used by "type")
};

// The whole table and its size.
const PlatKey* plat_key_table(size_t* count);
// Lookups; null when there is no such key.
const PlatKey* plat_key_by_name(const std::string& name);  // any case
const PlatKey* plat_key_by_usb(int usb);
const PlatKey* plat_key_by_scan(uint8_t scan, bool extended);
// The key and shift that type a character; null when no key types it.
const PlatKey* plat_key_for_char(char c, bool* shifted);

// Pause sends a sequence of its own and no release; it is named here as the
// otherwise unused extended code 0x45.
enum { PLAT_SCAN_PAUSE = 0x45 };
bool plat_key_is_pause(uint8_t scan, bool extended);

// The set-1 bytes of one key event (at most 6); returns how many.
int plat_key_bytes(uint8_t scan, bool extended, bool pressed, uint8_t out[6]);

// Modifier and lock state as the BIOS keeps it.
struct PlatShiftState {
    bool shift_left, shift_right, ctrl_left, ctrl_right, alt_left, alt_right;
    bool caps_lock, num_lock;
};
// Updates the state for a key event (modifiers held, locks toggled on press).
void plat_shift_update(PlatShiftState* state, uint8_t scan, bool extended, bool pressed);
// The BIOS enhanced-read code for a key press in this state; 0 for none.
uint16_t plat_bios_code(const PlatShiftState& state, uint8_t scan, bool extended);
