// Input: the keyboard feed (scan bytes to the game's handler, or the BIOS
// buffer) and the mouse driver (position, buttons with their press and
// release counts, limits, the pointer's shape).
#include "platform/input.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/layer_state.h"

namespace plat_core {

namespace {

constexpr size_t BIOS_BUFFER_KEYS = 15;
// Events waiting for delivery; at this many, a new one is dropped and the older ones stay.
constexpr size_t MAX_PENDING_KEYS = 256;

// The mouse driver's default arrow.
const uint16_t default_screen_mask[16] = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF,
                                          0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF, 0x10FF,
                                          0x30FF, 0xF87F, 0xF87F, 0xFC3F};
const uint16_t default_cursor_mask[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00,
                                          0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600,
                                          0x0600, 0x0300, 0x0300, 0x0000};

// The mouse driver's word masks in its 256-colour form: a set screen bit
// keeps the pixel, a set cursor bit flips it to colour 15.
void set_word_masks(const uint16_t screen[16], const uint16_t cursor[16]) {
    // Bit 15 is the leftmost pixel. The default screen row 0x3FFF gives 0x00 in columns 0 and 1
    // and 0xFF in the rest; the cursor row 0x4000 gives 15 in column 1 only.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            layer.screen_mask[r * 16 + c] = ((screen[r] >> (15 - c)) & 1) ? 0xFF : 0x00;
            layer.cursor_mask[r * 16 + c] = ((cursor[r] >> (15 - c)) & 1) ? 15 : 0;
        }
}

void reset_mouse_shape() {
    set_word_masks(default_screen_mask, default_cursor_mask);
    layer.hot_x = layer.hot_y = 0;
}

}  // namespace

// Pulls the pointer inside the limits, both ends included. std::clamp needs its low bound not
// above its high one, so the inner max makes the lower limit win if they are ever reversed.
void clamp_mouse() {
    layer.mouse_x =
        std::clamp(layer.mouse_x, layer.limit_x0, std::max(layer.limit_x0, layer.limit_x1));
    layer.mouse_y =
        std::clamp(layer.mouse_y, layer.limit_y0, std::max(layer.limit_y0, layer.limit_y1));
}

void reset_input() {
    layer.key_handler = nullptr;
    layer.pending.clear();
    layer.bios.clear();
    layer.shift = PlatShiftState{};
    layer.shift.num_lock = true;  // as the BIOS leaves it at boot
    layer.limit_x0 = layer.limit_y0 = 0;
    layer.limit_x1 = layer.width - 1;
    layer.limit_y1 = layer.height - 1;
    layer.mouse_x = layer.width / 2;
    layer.mouse_y = layer.height / 2;
    layer.buttons = 0;
    layer.pressed_unread = 0;
    for (int b = 0; b < MOUSE_BUTTONS; ++b) layer.presses[b] = layer.releases[b] = 0;
    layer.mouse_visible = false;
    reset_mouse_shape();
}

// Empties the event queue in order, giving each key to the handler or, without one, to the BIOS
// buffer, never to both. The modifiers are tracked in either case, so they are right when the
// handler is removed.
void deliver_keys() {
    while (!layer.pending.empty()) {
        KeyEvent e = layer.pending.front();
        // Removed before any handler runs, so a nested delivery cannot repeat this event.
        layer.pending.pop_front();
        // The BIOS sees the modifiers before it codes the key.
        uint16_t bios_code = 0;
        if (e.pressed) {
            plat_shift_update(&layer.shift, e.scan, e.extended, e.pressed);
            // A release leaves the code at 0, which keeps it out of the BIOS buffer.
            bios_code = plat_bios_code(layer.shift, e.scan, e.extended);
        } else {
            plat_shift_update(&layer.shift, e.scan, e.extended, e.pressed);
        }
        if (layer.key_handler) {
            uint8_t bytes[6];
            // Six bytes is the longest sequence, that of Pause.
            int n = plat_key_bytes(e.scan, e.extended, e.pressed, bytes);
            for (int i = 0; i < n; ++i) {
                // The handler may remove itself (the game closes its keyboard
                // from inside a key); the rest of the bytes then go nowhere.
                if (!layer.key_handler) break;
                layer.key_handler(bytes[i]);
            }
        } else if (bios_code && layer.bios.size() < BIOS_BUFFER_KEYS) {
            // With 15 keys waiting, a further key is lost and the waiting ones are kept.
            layer.bios.push_back(bios_code);
        }
    }
}

}  // namespace plat_core

using namespace plat_core;

// ---------------------------------------------------------------- keyboard

void plat_keyboard_set_handler(PlatKeyHandler handler) {
    layer.key_handler = handler;
}
PlatKeyHandler plat_keyboard_handler() {
    return layer.key_handler;
}

bool plat_bios_key_waiting() {
    return !layer.bios.empty();
}

// Polls until a key arrives; the polling keeps the rest of the layer running meanwhile. Keys
// already buffered are still returned after a close request, because the request is looked at only
// when the buffer is empty.
uint16_t plat_bios_key_read() {
    if (!ensure_init()) return 0;
    while (layer.bios.empty()) {
        if (layer.close_requested) return 0;
        plat_poll();
        // Tested again because the poll may have brought a key or a close request. The sleep ends
        // at the next refresh or timer call, so neither is held up by the wait.
        if (layer.bios.empty() && !layer.close_requested) layer.backend->idle(next_deadline_us());
    }
    uint16_t code = layer.bios.front();
    layer.bios.pop_front();
    return code;
}

void plat_bios_key_flush() {
    // Events still in the pending queue are untouched and can fill the buffer again at the next
    // delivery.
    layer.bios.clear();
}

int plat_console_key() {
    if (!isatty(STDIN_FILENO)) return 27;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return 27;
    termios raw = saved;
    // Without ICANON a key arrives before Enter is pressed, and without ECHO it is not printed.
    // ISIG is left as it was, so Ctrl+C keeps its usual effect.
    raw.c_lflag &= tcflag_t(~(ICANON | ECHO));
    // One byte at least and no timeout: the read blocks until a key comes.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    unsigned char c = 27;
    ssize_t got = read(STDIN_FILENO, &c, 1);
    // Restored before the result is looked at, so a failed read also leaves the terminal as it was
    // found.
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    // End of input or a failed read counts as Escape. A key that sends several bytes yields its
    // first here, and the rest stay in the input.
    return got == 1 ? c : 27;
}

// Only queues the event; deliver_keys passes it on later.
void plat_core_key_event(uint8_t scan, bool extended, bool pressed) {
    if (layer.pending.size() >= MAX_PENDING_KEYS) return;
    layer.pending.push_back(KeyEvent{scan, extended, pressed});
}

// ---------------------------------------------------------------- mouse

void plat_mouse_state(int* x, int* y, int* buttons) {
    if (x) *x = layer.mouse_x;
    if (y) *y = layer.mouse_y;
    if (buttons) {
        // A press released again before this read still reads as down once,
        // so a reader that polls the state sees every click.
        *buttons = layer.buttons | layer.pressed_unread;
        // A left click pressed and released between two reads gives 0 | 1 = 1 now and 0 next time.
        // A caller passing null for buttons does not use the click up.
        layer.pressed_unread = 0;
    }
}

uint32_t plat_mouse_presses(int button) {
    if (button < 0 || button >= MOUSE_BUTTONS) return 0;
    uint32_t n = layer.presses[button];
    // Reading takes the count: three clicks give 3, then 0. The releases are counted apart and
    // keep their number.
    layer.presses[button] = 0;
    return n;
}

uint32_t plat_mouse_releases(int button) {
    if (button < 0 || button >= MOUSE_BUTTONS) return 0;
    uint32_t n = layer.releases[button];
    layer.releases[button] = 0;
    return n;
}

void plat_mouse_show(bool visible) {
    layer.mouse_visible = visible;
}
bool plat_mouse_visible() {
    return layer.mouse_visible;
}

void plat_mouse_warp(int x, int y) {
    layer.mouse_x = x;
    layer.mouse_y = y;
    clamp_mouse();
    // The backend gets the clamped position, so both sides agree; before initialisation only the
    // layer's own position changes.
    if (layer.initialised && layer.backend->mouse_warp)
        layer.backend->mouse_warp(layer.mouse_x, layer.mouse_y);
}

void plat_mouse_limits(int x_min, int y_min, int x_max, int y_max) {
    if (x_min > x_max) std::swap(x_min, x_max);
    if (y_min > y_max) std::swap(y_min, y_max);
    layer.limit_x0 = x_min;
    layer.limit_y0 = y_min;
    layer.limit_x1 = x_max;
    layer.limit_y1 = y_max;
    // A pointer outside the new limits moves to the nearest edge at once.
    clamp_mouse();
}

void plat_mouse_pointer_shape(const uint16_t screen_mask[16], const uint16_t cursor_mask[16],
                              int hot_x, int hot_y) {
    set_word_masks(screen_mask, cursor_mask);
    layer.hot_x = hot_x;
    layer.hot_y = hot_y;
}

void plat_mouse_pointer_bytes(const uint8_t screen_mask[256], const uint8_t cursor_mask[256],
                              int hot_x, int hot_y) {
    // The size comes from the layer's array, so the caller must supply 256 bytes for each mask.
    std::memcpy(layer.screen_mask, screen_mask, sizeof layer.screen_mask);
    std::memcpy(layer.cursor_mask, cursor_mask, sizeof layer.cursor_mask);
    layer.hot_x = hot_x;
    layer.hot_y = hot_y;
}

void plat_core_mouse_move(int x, int y) {
    layer.mouse_x = x;
    layer.mouse_y = y;
    clamp_mouse();
}

void plat_core_mouse_buttons(int buttons) {
    buttons &= 3;
    // Compares the old and new states: going from left (1) to right (2) gives pressed 2 and
    // released 1. Reporting the same state again counts nothing.
    const int pressed = buttons & ~layer.buttons, released = layer.buttons & ~buttons;
    for (int b = 0; b < MOUSE_BUTTONS; ++b) {
        if (pressed & (1 << b)) ++layer.presses[b];
        if (released & (1 << b)) ++layer.releases[b];
    }
    layer.pressed_unread |= pressed;
    layer.buttons = buttons;
}
// The buttons held now; unlike plat_mouse_state it leaves unread presses in place.
int plat_core_mouse_buttons_now() {
    return layer.buttons;
}
