/*
 * Holds one constant table of keys and answers questions about it: which key has a given name,
 * host number, scan code or character, which bytes a key event sends, and which 16-bit code a
 * press yields. The lookups scan the table from the top and return a pointer into it, so the first
 * matching row wins and nothing has to be freed. Lock and modifier state lives with the caller:
 * plat_shift_update changes it from key events, and plat_bios_code reads it to choose one of a
 * row's four codes.
 */
#include "platform/scancodes.h"

#include <cctype>

namespace {

// Packs the scan code into the high byte and the character into the low byte: code(0x1E, 'a') is
// 0x1E61. LETTER derives its other characters by subtraction, so 'a' (97) gives 'A' (65) for Shift
// and 1 for Ctrl, and it must be given a lower-case letter.
constexpr uint16_t code(uint8_t scan, uint8_t ch) {
    // The operands are promoted to int before the shift, so the scan code's bits are not lost.
    return uint16_t(scan << 8 | ch);
}

// Letters: Ctrl gives the control character, Alt the bare scan code.
#define LETTER(name, usb, scan, lower)                                                             \
    {                                                                                              \
        name, usb, scan, false, code(scan, lower), code(scan, lower - 32), code(scan, lower - 96), \
            code(scan, 0), lower, char(lower - 32)                                                 \
    }
// Keys on the main block with two characters.
#define PAIR(name, usb, scan, ch, sch, ctrl, alt) \
    { name, usb, scan, false, code(scan, ch), code(scan, sch), ctrl, alt, ch, sch }
// Keys with no character (function keys, modifiers).
#define PLAIN(name, usb, scan, ext, normal, shift, ctrl, alt) \
    { name, usb, scan, ext, normal, shift, ctrl, alt, 0, 0 }
// The grey cursor block: 0xE0 in the low byte unless Alt is held.
#define GREY(name, usb, scan, ctrl_scan, alt_scan)                                        \
    {                                                                                     \
        name, usb, scan, true, code(scan, 0xE0), code(scan, 0xE0), code(ctrl_scan, 0xE0), \
            code(alt_scan, 0), 0, 0                                                       \
    }
// The keypad: the navigation code, or the digit with Num Lock (shift column).
#define KEYPAD(name, usb, scan, digit, ctrl_scan) \
    { name, usb, scan, false, code(scan, 0), code(scan, digit), code(ctrl_scan, 0), 0, 0, 0 }

// Rows fill PlatKey by position, so a change in the order of its members must be made here and in
// the macros too. A code of plain 0 means the combination gives nothing, while code(0x78, 0) is a
// real code without a character. The high byte need not be the key's own scan code: F1 sends 0x3B,
// yet with Shift it gives 0x5400. Keep each pair of scan and extended unique, or plat_key_by_scan
// will never reach the later row.
const PlatKey keys[] = {
    PAIR("ESC", 41, 0x01, 0x1B, 0x1B, code(0x01, 0x1B), code(0x01, 0)),
    PAIR("1", 30, 0x02, '1', '!', 0, code(0x78, 0)),
    PAIR("2", 31, 0x03, '2', '@', code(0x03, 0), code(0x79, 0)),
    PAIR("3", 32, 0x04, '3', '#', 0, code(0x7A, 0)),
    PAIR("4", 33, 0x05, '4', '$', 0, code(0x7B, 0)),
    PAIR("5", 34, 0x06, '5', '%', 0, code(0x7C, 0)),
    PAIR("6", 35, 0x07, '6', '^', code(0x07, 0x1E), code(0x7D, 0)),
    PAIR("7", 36, 0x08, '7', '&', 0, code(0x7E, 0)),
    PAIR("8", 37, 0x09, '8', '*', 0, code(0x7F, 0)),
    PAIR("9", 38, 0x0A, '9', '(', 0, code(0x80, 0)),
    PAIR("0", 39, 0x0B, '0', ')', 0, code(0x81, 0)),
    PAIR("MINUS", 45, 0x0C, '-', '_', code(0x0C, 0x1F), code(0x82, 0)),
    PAIR("EQUALS", 46, 0x0D, '=', '+', 0, code(0x83, 0)),
    {"BACKSPACE", 42, 0x0E, false, code(0x0E, 8), code(0x0E, 8), code(0x0E, 0x7F), code(0x0E, 0), 8,
     8},
    {"TAB", 43, 0x0F, false, code(0x0F, 9), code(0x0F, 0), code(0x94, 0), code(0xA5, 0), 9, 0},
    LETTER("Q", 20, 0x10, 'q'),
    LETTER("W", 26, 0x11, 'w'),
    LETTER("E", 8, 0x12, 'e'),
    LETTER("R", 21, 0x13, 'r'),
    LETTER("T", 23, 0x14, 't'),
    LETTER("Y", 28, 0x15, 'y'),
    LETTER("U", 24, 0x16, 'u'),
    LETTER("I", 12, 0x17, 'i'),
    LETTER("O", 18, 0x18, 'o'),
    LETTER("P", 19, 0x19, 'p'),
    PAIR("LBRACKET", 47, 0x1A, '[', '{', code(0x1A, 0x1B), code(0x1A, 0)),
    PAIR("RBRACKET", 48, 0x1B, ']', '}', code(0x1B, 0x1D), code(0x1B, 0)),
    {"ENTER", 40, 0x1C, false, code(0x1C, 13), code(0x1C, 13), code(0x1C, 10), code(0x1C, 0), 13,
     0},
    PLAIN("LCTRL", 224, 0x1D, false, 0, 0, 0, 0),
    LETTER("A", 4, 0x1E, 'a'),
    LETTER("S", 22, 0x1F, 's'),
    LETTER("D", 7, 0x20, 'd'),
    LETTER("F", 9, 0x21, 'f'),
    LETTER("G", 10, 0x22, 'g'),
    LETTER("H", 11, 0x23, 'h'),
    LETTER("J", 13, 0x24, 'j'),
    LETTER("K", 14, 0x25, 'k'),
    LETTER("L", 15, 0x26, 'l'),
    PAIR("SEMICOLON", 51, 0x27, ';', ':', 0, code(0x27, 0)),
    PAIR("APOSTROPHE", 52, 0x28, '\'', '"', 0, code(0x28, 0)),
    PAIR("GRAVE", 53, 0x29, '`', '~', 0, code(0x29, 0)),
    PLAIN("LSHIFT", 225, 0x2A, false, 0, 0, 0, 0),
    PAIR("BACKSLASH", 49, 0x2B, '\\', '|', code(0x2B, 0x1C), code(0x2B, 0)),
    LETTER("Z", 29, 0x2C, 'z'),
    LETTER("X", 27, 0x2D, 'x'),
    LETTER("C", 6, 0x2E, 'c'),
    LETTER("V", 25, 0x2F, 'v'),
    LETTER("B", 5, 0x30, 'b'),
    LETTER("N", 17, 0x31, 'n'),
    LETTER("M", 16, 0x32, 'm'),
    PAIR("COMMA", 54, 0x33, ',', '<', 0, code(0x33, 0)),
    PAIR("PERIOD", 55, 0x34, '.', '>', 0, code(0x34, 0)),
    PAIR("SLASH", 56, 0x35, '/', '?', 0, code(0x35, 0)),
    PLAIN("RSHIFT", 229, 0x36, false, 0, 0, 0, 0),
    PLAIN("KP_MULTIPLY", 85, 0x37, false, code(0x37, '*'), code(0x37, '*'), code(0x96, 0),
          code(0x37, 0)),
    PLAIN("LALT", 226, 0x38, false, 0, 0, 0, 0),
    {"SPACE", 44, 0x39, false, code(0x39, ' '), code(0x39, ' '), code(0x39, ' '), code(0x39, ' '),
     ' ', ' '},
    PLAIN("CAPSLOCK", 57, 0x3A, false, 0, 0, 0, 0),
    PLAIN("F1", 58, 0x3B, false, code(0x3B, 0), code(0x54, 0), code(0x5E, 0), code(0x68, 0)),
    PLAIN("F2", 59, 0x3C, false, code(0x3C, 0), code(0x55, 0), code(0x5F, 0), code(0x69, 0)),
    PLAIN("F3", 60, 0x3D, false, code(0x3D, 0), code(0x56, 0), code(0x60, 0), code(0x6A, 0)),
    PLAIN("F4", 61, 0x3E, false, code(0x3E, 0), code(0x57, 0), code(0x61, 0), code(0x6B, 0)),
    PLAIN("F5", 62, 0x3F, false, code(0x3F, 0), code(0x58, 0), code(0x62, 0), code(0x6C, 0)),
    PLAIN("F6", 63, 0x40, false, code(0x40, 0), code(0x59, 0), code(0x63, 0), code(0x6D, 0)),
    PLAIN("F7", 64, 0x41, false, code(0x41, 0), code(0x5A, 0), code(0x64, 0), code(0x6E, 0)),
    PLAIN("F8", 65, 0x42, false, code(0x42, 0), code(0x5B, 0), code(0x65, 0), code(0x6F, 0)),
    PLAIN("F9", 66, 0x43, false, code(0x43, 0), code(0x5C, 0), code(0x66, 0), code(0x70, 0)),
    PLAIN("F10", 67, 0x44, false, code(0x44, 0), code(0x5D, 0), code(0x67, 0), code(0x71, 0)),
    PLAIN("NUMLOCK", 83, 0x45, false, 0, 0, 0, 0),
    PLAIN("SCROLLLOCK", 71, 0x46, false, 0, 0, 0, 0),
    KEYPAD("KP_7", 95, 0x47, '7', 0x77),
    KEYPAD("KP_8", 96, 0x48, '8', 0x8D),
    KEYPAD("KP_9", 97, 0x49, '9', 0x84),
    PLAIN("KP_MINUS", 86, 0x4A, false, code(0x4A, '-'), code(0x4A, '-'), code(0x8E, 0),
          code(0x4A, 0)),
    KEYPAD("KP_4", 92, 0x4B, '4', 0x73),
    KEYPAD("KP_5", 93, 0x4C, '5', 0x8F),
    KEYPAD("KP_6", 94, 0x4D, '6', 0x74),
    PLAIN("KP_PLUS", 87, 0x4E, false, code(0x4E, '+'), code(0x4E, '+'), code(0x90, 0),
          code(0x4E, 0)),
    KEYPAD("KP_1", 89, 0x4F, '1', 0x75),
    KEYPAD("KP_2", 90, 0x50, '2', 0x91),
    KEYPAD("KP_3", 91, 0x51, '3', 0x76),
    KEYPAD("KP_0", 98, 0x52, '0', 0x92),
    KEYPAD("KP_PERIOD", 99, 0x53, '.', 0x93),
    PAIR("NONUSBACKSLASH", 100, 0x56, '\\', '|', 0, 0),
    PLAIN("F11", 68, 0x57, false, code(0x85, 0), code(0x87, 0), code(0x89, 0), code(0x8B, 0)),
    PLAIN("F12", 69, 0x58, false, code(0x86, 0), code(0x88, 0), code(0x8A, 0), code(0x8C, 0)),
    // The grey keys.
    {"KP_ENTER", 88, 0x1C, true, code(0xE0, 13), code(0xE0, 13), code(0xE0, 10), code(0xA6, 0), 13,
     0},
    PLAIN("RCTRL", 228, 0x1D, true, 0, 0, 0, 0),
    PLAIN("KP_DIVIDE", 84, 0x35, true, code(0xE0, '/'), code(0xE0, '/'), code(0x95, 0),
          code(0xA4, 0)),
    PLAIN("PRINTSCREEN", 70, 0x37, true, 0, 0, 0, 0),
    PLAIN("RALT", 230, 0x38, true, 0, 0, 0, 0),
    PLAIN("PAUSE", 72, PLAT_SCAN_PAUSE, true, 0, 0, 0, 0),
    GREY("HOME", 74, 0x47, 0x77, 0x97),
    GREY("UP", 82, 0x48, 0x8D, 0x98),
    GREY("PAGEUP", 75, 0x49, 0x84, 0x99),
    GREY("LEFT", 80, 0x4B, 0x73, 0x9B),
    GREY("RIGHT", 79, 0x4D, 0x74, 0x9D),
    GREY("END", 77, 0x4F, 0x75, 0x9F),
    GREY("DOWN", 81, 0x50, 0x91, 0xA0),
    GREY("PAGEDOWN", 78, 0x51, 0x76, 0xA1),
    GREY("INSERT", 73, 0x52, 0x92, 0xA2),
    GREY("DELETE", 76, 0x53, 0x93, 0xA3),
    PLAIN("LGUI", 227, 0x5B, true, 0, 0, 0, 0),
    PLAIN("RGUI", 231, 0x5C, true, 0, 0, 0, 0),
    PLAIN("MENU", 101, 0x5D, true, 0, 0, 0, 0),
};

#undef LETTER
#undef PAIR
#undef PLAIN
#undef GREY
#undef KEYPAD

// Taken from the array itself, so a new row needs no count changed.
constexpr size_t key_count = sizeof keys / sizeof keys[0];

// True for the keys Num Lock affects: scans 0x47 to 0x53 without the minus (0x4A) and the plus
// (0x4E), which leaves ten digits and the period. The grey cursor keys share these scan codes, and
// only the extended flag tells them apart.
bool is_keypad_digit(uint8_t scan, bool extended) {
    return !extended && scan >= 0x47 && scan <= 0x53 && scan != 0x4A && scan != 0x4E;
}

}  // namespace

// The count is written without a null check, so the caller must pass a valid pointer. The table is
// static and outlives every caller.
const PlatKey* plat_key_table(size_t* count) {
    *count = key_count;
    return keys;
}

const PlatKey* plat_key_by_name(const std::string& name) {
    std::string upper;
    // toupper is undefined for negative values other than EOF, and a plain char above 127 may be
    // negative, hence the cast.
    for (char c : name) upper += char(std::toupper(static_cast<unsigned char>(c)));
    // Two aliases are mapped to the table's spelling before the search, so "escape" becomes
    // "ESCAPE" and then finds the row "ESC".
    if (upper == "ESCAPE") upper = "ESC";
    if (upper == "RETURN") upper = "ENTER";
    for (const PlatKey& k : keys)
        if (upper == k.name) return &k;
    return nullptr;
}

const PlatKey* plat_key_by_usb(int usb) {
    // PlatKey keeps 0 for a key with no host number, so 0 must never match a row.
    if (usb <= 0) return nullptr;
    for (const PlatKey& k : keys)
        if (k.usb == usb) return &k;
    return nullptr;
}

// Both values must match: scan 0x1C is ENTER when plain and KP_ENTER when extended.
const PlatKey* plat_key_by_scan(uint8_t scan, bool extended) {
    for (const PlatKey& k : keys)
        if (k.scan == scan && k.extended == extended) return &k;
    return nullptr;
}

// Tries each row's plain character, then its shifted one: 'a' finds A with shifted false, '!'
// finds the 1 key with shifted true. When null is returned, shifted is left as it was, so test the
// result first.
const PlatKey* plat_key_for_char(char c, bool* shifted) {
    // The main block first, so that '1' is typed on the top row, not the keypad.
    for (const PlatKey& k : keys) {
        // Passes over rows that type nothing, which include the keypad digits and function keys,
        // and over extended rows such as KP_ENTER, which does carry a character.
        if (k.ch == 0 || k.extended) continue;
        if (k.ch == c && !is_keypad_digit(k.scan, k.extended)) {
            *shifted = false;
            return &k;
        }
        // Where both characters are the same, as for the space, the unshifted answer has to win.
        if (k.shift_ch == c && k.ch != c) {
            *shifted = true;
            return &k;
        }
    }
    // ENTER's row holds 13, so a line feed (10) matches nothing above and is turned into that key
    // here.
    if (c == '\n') {
        *shifted = false;
        return plat_key_by_name("ENTER");
    }
    return nullptr;
}

// The flag matters, because plain 0x45 is Num Lock.
bool plat_key_is_pause(uint8_t scan, bool extended) {
    return extended && scan == PLAT_SCAN_PAUSE;
}

// The buffer needs room for six bytes even though ordinary keys use one or two, since Pause fills
// it. A return of 0 means there is nothing to send.
int plat_key_bytes(uint8_t scan, bool extended, bool pressed, uint8_t out[6]) {
    if (plat_key_is_pause(scan, extended)) {
        // Pause has no release: the whole make-and-break goes out on the press.
        if (!pressed) return 0;
        static const uint8_t pause[6] = {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
        for (int i = 0; i < 6; ++i) out[i] = pause[i];
        return 6;
    }
    int n = 0;
    if (extended) out[n++] = 0xE0;
    // Bit 7 marks a release, so it is cleared from the scan code first. A gives 0x1E when pressed
    // and 0x9E when released; the grey UP key gives 0xE0 0x48 and 0xE0 0xC8.
    out[n++] = uint8_t((scan & 0x7F) | (pressed ? 0 : 0x80));
    return n;
}

// Modifiers copy the pressed flag, while locks flip on a press and ignore the release. Other keys
// leave the state alone, so any event can be passed in.
void plat_shift_update(PlatShiftState* s, uint8_t scan, bool extended, bool pressed) {
    switch (scan) {
        // PC keyboards can send 0xE0 0x2A around grey keys as a false shift; the extended test
        // keeps that from changing the real Shift state.
        case 0x2A:
            if (!extended) s->shift_left = pressed;
            break;
        case 0x36:
            if (!extended) s->shift_right = pressed;
            break;
        // Left and right Ctrl share a scan code, and the extended flag picks which member is set.
        // Alt below works the same way.
        case 0x1D:
            (extended ? s->ctrl_right : s->ctrl_left) = pressed;
            break;
        case 0x38:
            (extended ? s->alt_right : s->alt_left) = pressed;
            break;
        case 0x3A:
            if (!extended && pressed) s->caps_lock = !s->caps_lock;
            break;
        // Extended 0x45 is Pause, which must not flip Num Lock.
        case 0x45:
            if (!extended && pressed) s->num_lock = !s->num_lock;
            break;
        default:
            break;
    }
}

// Picks a column of the key's row by precedence: Alt over Ctrl, and Ctrl over Shift and the locks.
// With Ctrl and Alt both held, the Alt code is returned, even if it is 0.
uint16_t plat_bios_code(const PlatShiftState& s, uint8_t scan, bool extended) {
    const PlatKey* k = plat_key_by_scan(scan, extended);
    if (!k) return 0;
    bool shift = s.shift_left || s.shift_right;
    if (s.alt_left || s.alt_right) return k->alt;
    if (s.ctrl_left || s.ctrl_right) return k->ctrl;
    // Shift and Num Lock cancel each other. With Num Lock on and no Shift, KP_7 gives 0x4737, the
    // digit; with both it gives 0x4700, the navigation code.
    if (is_keypad_digit(scan, extended)) return (shift != s.num_lock) ? k->shift : k->normal;
    bool letter = k->ch >= 'a' && k->ch <= 'z';
    // Caps Lock inverts Shift for letters alone: with both active, A gives 0x1E61, a small 'a',
    // while the 1 key still gives '!' with Shift.
    if (letter && s.caps_lock) shift = !shift;
    return shift ? k->shift : k->normal;
}
