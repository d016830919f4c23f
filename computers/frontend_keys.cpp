/*
 * Merges the mouse with the keyboard so that screens with their own input loop see one stream of
 * key codes, and places text for them. Polling favours a waiting key over the mouse, and a latch
 * kept between calls turns a held button into a single key. The waiting routine ignores that latch
 * and reads the buttons directly.
 */
#include "computers/frontend_keys.h"

#include <cstring>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_hotspot.h"
#include "platform/gkit.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/timer.h"

namespace {

int32_t latched_buttons = 0;  // the press last reported, until the buttons change

}  // namespace

int32_t interface_mouse_key() {
    int x = 0, y = 0, buttons = 0;
    gk_mouse_state(&x, &y, &buttons);
    cinter_state.mouse_column = x;
    cinter_state.mouse_row = y;
    cinter_state.mouse_buttons = buttons;
    // Calls that see buttons 0, 1, 1, 0, 1 return 0, Enter, 0, 0, Enter: the call that notices the
    // release only clears the latch.
    if (latched_buttons) {
        if (buttons != latched_buttons) latched_buttons = 0;
        return 0;
    }
    if (buttons == 1) {
        latched_buttons = buttons;
        return KEY_ENTER;
    }
    if (buttons == 2) {
        latched_buttons = buttons;
        return KEY_SPACE;
    }
    return 0;
}

int32_t interface_poll_key() {
    plat_poll();  // keys and the mouse move only there
    if (plat_bios_key_waiting()) return plat_bios_key_read();
    return interface_mouse_key();
}

int32_t interface_wait_key(int32_t limit) {
    int x = 0, y = 0, buttons = 0;
    // A button still held on entry must come up first, or it would count as the click that ends
    // the wait.
    for (;;) {
        gk_mouse_state(&x, &y, &buttons);
        if (!buttons) break;
        plat_sleep_ms(1);
    }
    int32_t key = 0;
    int32_t elapsed = 0;
    for (;;) {
        // The sleeps below poll: keys and the mouse move there.
        if (plat_bios_key_waiting()) {
            while (plat_bios_key_waiting()) key = plat_bios_key_read();
            return key;
        }
        gk_mouse_state(&x, &y, &buttons);
        if (buttons) {
            while (buttons) {
                plat_sleep_ms(1);
                gk_mouse_state(&x, &y, &buttons);
            }
            return key;
        }
        if (limit == 0) {
            plat_sleep_ms(10);
            continue;
        }
        // Counts the 10 ms sleeps, not real time, and compares with greater than: a limit of 20
        // passes at 0, 10 and 20 and returns at 30.
        if (elapsed > limit) return key;
        plat_sleep_ms(10);
        elapsed += 10;
    }
}

void interface_keys_reset() {
    latched_buttons = 0;
}

void interface_text(const char* text, int32_t x, int32_t y) {
    if (!text) return;
    gk_move(x, y);
    if (std::strcmp(text, " ") == 0) {
        gk_move(x + gk_text_width(" ", 1), y);
        return;
    }
    gk_text(text, int(std::strlen(text)));
}

namespace {

void justified_text(int horizontal, const char* text, int32_t x, int32_t y) {
    // The caller's vertical setting stays in force, and both settings are put back after the text.
    int h = 0, v = 0;
    gk_get_justify(&h, &v);
    gk_justify(horizontal, v);
    interface_text(text, x, y);
    gk_justify(h, v);
}

}  // namespace

void interface_text_right(const char* text, int32_t x, int32_t y) {
    justified_text(1, text, x, y);
}

void interface_text_centred(const char* text, int32_t x, int32_t y) {
    justified_text(0, text, x, y);
}

int32_t interface_pcx_palette(const uint8_t* image, int32_t length, uint8_t* palette) {
    return cinter_pcx_palette(image, length, palette);
}
