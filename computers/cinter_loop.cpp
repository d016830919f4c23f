/*
 * Runs the event loop of a screen, together with the mouse pointer's colour and the tooltip. Each
 * pass calls the idle hook, reads the mouse, may open the icon bar, feeds one key to the current
 * text field and then deals with the spot under the pointer. The loop ends with a screen number
 * from the icon bar, the id of a spot without a callback, or the non-zero result of a spot marked
 * to end it. Callbacks may rebuild the lists, so after one has run the loop must not use its old
 * spot pointer.
 */
#include "computers/cinter_loop.h"

#include <cstring>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_iconbar.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_sound.h"
#include "platform/gkit.h"
#include "platform/timer.h"
#include "shell/handover.h"

namespace {

constexpr int32_t POINTER_OVER_SPOT = 246;
constexpr int32_t POINTER_PLAIN = 15;
constexpr int32_t TOOLTIP_ROWS = 14;
constexpr int32_t TOOLTIP_UNITS = 90;
// From this repeat on next_time is no longer moved forward, so a held spot acts on every pass.
constexpr int32_t REPEAT_EVERY_PASS = 55;

const char* const POINTER_SHAPE[16] = {
    "x  xxxxxxxxxxxxx", "x   xxxxxxxxxxxx", "x    xxxxxxxxxxx", "x     xxxxxxxxxx",
    "x      xxxxxxxxx", "x       xxxxxxxx", "x        xxxxxxx", "x         xxxxxx",
    "x          xxxxx", "x           xxxx", "x       xxxxxxxx", "x   x    xxxxxxx",
    "x  xx    xxxxxxx", "xxxxxx    xxxxxx", "xxxxxx    xxxxxx", "xxxxxxx   xxxxxx"};
// Each x falls on a space of POINTER_SHAPE; the spaces left over form the pointer's rim.
const char* const POINTER_COLOUR[16] = {
    "                ", "  x             ", "  xx            ", "  xxx           ",
    "  xxxx          ", "  xxxxx         ", "  xxxxxx        ", "  xxxxxxx       ",
    "  xxxxxxxx      ", "  xxxxx         ", "  xx xx         ", "  x   xx        ",
    "      xx        ", "       xx       ", "       xx       ", "                "};

// Matches no colour in use, so the first cinter_cursor_colour call does send the pointer to the
// kit.
int32_t pointer_colour = -1;

// The one tooltip on the screen, with the pixels it covers.
struct Tooltip {
    bool shown = false;  // a clock of 0 is a time like any other
    BitmapObject saved{};
    int32_t row = 0, column = 0, clock = 0;
} tooltip;

// A pressed spot is known by where it is, not by its address: callbacks
// register pages anew, and a new spot may get a freed one's address.
struct SpotKey {
    // False in a fresh key, so it equals no key made by key_of and the first press counts as new.
    bool valid = false;
    int32_t list = -1, id = 0, top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const SpotKey& o) const {
        return valid == o.valid && list == o.list && id == o.id && top == o.top && left == o.left &&
               bottom == o.bottom && right == o.right;
    }
};

SpotKey key_of(const HotSpot* s) {
    return SpotKey{true, cinter_hotspot_list_of(s), s->id, s->top, s->left, s->bottom, s->right};
}

// Clock units between repeats, shrinking as the button is held. The loop waits until the clock has
// passed the delay, so 5 means the sixth unit.
int32_t repeat_delay(int32_t count) {
    if (count <= 4) return 5;
    if (count <= 9) return 4;
    if (count <= 19) return 3;
    if (count <= 29) return 2;
    if (count <= 39) return 1;
    return 0;
}

// Hands a copy of the spot to its callback. ends: the loop's result when
// the spot ends it.
bool act(const HotSpot* spot, int32_t* ends) {
    HotSpot copy = *spot;
    // Read before the call, because the callback may change its copy.
    const uint8_t flags = copy.flags;
    const int32_t id = copy.id;
    copy.on = 1;
    // A spot without a callback ends the loop with its own id.
    if (!copy.callback) {
        cinter_cursor_colour(POINTER_PLAIN);
        *ends = id;
        return true;
    }
    const int32_t result = copy.callback(&copy);
    // Without the flag the callback's result is dropped and the loop goes on.
    if ((flags & HOTSPOT_ENDS_LOOP) && result != 0) {
        *ends = result;
        return true;
    }
    return false;
}

}  // namespace

// The loop calls this on every pass, so an unchanged colour returns before the pointer is built
// again.
int32_t cinter_cursor_colour(int32_t colour) {
    if (colour == pointer_colour) return colour;
    pointer_colour = colour;
    uint8_t screen[256], cursor[256];
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            screen[r * 16 + c] = POINTER_SHAPE[r][c] == ' ' ? 0 : 255;
            cursor[r * 16 + c] = POINTER_COLOUR[r][c] == 'x' ? uint8_t(colour) : 0;
        }
    gk_mouse_pointer_bytes(screen, cursor, 1, 0);
    return colour;
}

int32_t cinter_event_loop() {
    return cinter_run_loop(LOOP_ICON_BAR);
}

// The result stays -1 unless something ends the loop, which is also what a single pass without an
// event returns.
int32_t cinter_run_loop(int32_t mode) {
    int32_t result = -1;
    int32_t passes = 0;
    int32_t repeat = 0;
    int32_t next_time = 0;
    SpotKey last_pressed;
    for (bool done = false; !done;) {
        plat_sleep_ms(1);  // one poll: the mouse, keys and clock move only there
        ++passes;
        if (cinter_state.idle_hook) cinter_state.idle_hook();
        int x = 0, y = 0, buttons = 0;
        gk_mouse_state(&x, &y, &buttons);
        if ((mode & LOOP_ICON_BAR) && y >= 0 && y <= 50 && x >= 530 && x <= 640) {
            cinter_cursor_colour(POINTER_OVER_SPOT);
            const int32_t chosen = cinter_icon_bar();
            // The -1 of a closed bar is passed over, and so is the icon of the screen already
            // running.
            if (chosen > 0 && chosen != int32_t(state_current)) {
                cinter_cursor_colour(POINTER_PLAIN);
                return chosen;
            }
            // The bar may have polled for a long time, so the position read before it is out of
            // date.
            gk_mouse_state(&x, &y, &buttons);
        }
        cinter_state.mouse_row = y;
        cinter_state.mouse_column = x;
        cinter_state.mouse_buttons = buttons;

        if (HotSpot* field = cinter_state.current_text_field) {
            const int32_t r = cinter_text_field_poll(field);
            // Enter and Escape both move on to the next field. Only at the last one does the
            // field's spot act, through its callback or its id.
            if (r == 1 || r == -1) {
                cinter_text_field_cursor(field->text_field, 0);
                if (HotSpot* next = cinter_text_field_next()) {
                    cinter_state.current_text_field = next;
                    cinter_text_field_cursor(next->text_field, 1);
                } else if (act(field, &result)) {
                    break;
                }
            }
        }

        // Looked up only after the key handling, whose callback may have replaced the spots.
        HotSpot* spot = cinter_hotspot_find(y, x, cinter_state.lists, CINTER_LISTS, 0);
        if (spot) {
            cinter_cursor_colour(POINTER_OVER_SPOT);
        } else {
            cinter_cursor_colour(POINTER_PLAIN);
            cinter_hotspot_find(y, x, cinter_state.lists, CINTER_LISTS, 1);
        }
        if (!buttons && spot && (spot->flags & HOTSPOT_HOVER) && spot->callback) {
            HotSpot copy = *spot;
            copy.on = 1;
            copy.callback(&copy);
            spot = nullptr;  // the callback may have freed it; no button is down anyway
        }
        // A click on a field only moves the entry there; it does not run the field's callback.
        if (buttons && spot && (spot->flags & HOTSPOT_TEXT)) {
            if (spot->text_field) {
                cinter_mouse_hide();
                if (cinter_state.current_text_field)
                    cinter_text_field_cursor(cinter_state.current_text_field->text_field, 0);
                cinter_state.current_text_field = spot;
                cinter_text_field_cursor(spot->text_field, 1);
                cinter_mouse_show();
            }
        } else if (buttons && spot) {
            cinter_sound_play(&sound_click);
            // Taken while the spot still exists, since its callback may free it.
            const SpotKey key = key_of(spot);
            if (!(key == last_pressed)) {
                repeat = 0;
                next_time = cinter_clock() + 2;
            }
            // A new press acts at once. If that happens at clock 100, next_time becomes 105 and a
            // held button acts again at 106.
            if (repeat == 0 || cinter_clock() > next_time) {
                ++repeat;
                // Stored before the callback runs. If the callback registers the same page again,
                // the equal key lets the held button go on repeating instead of counting as a new
                // press.
                last_pressed = key;
                if (act(spot, &result)) break;
                if (repeat < REPEAT_EVERY_PASS) next_time = cinter_clock() + repeat_delay(repeat);
            }
        } else {
            // Releasing the button or sliding off the spots starts the count afresh, so the next
            // press acts without delay.
            repeat = 0;
            next_time = cinter_clock() + 2;
        }
        if (mode & LOOP_SINGLE_PASS) done = true;
    }
    // After a single pass the colour stays, so a caller that runs the loop pass by pass does not
    // see the pointer flicker.
    if (passes > 1) cinter_cursor_colour(POINTER_PLAIN);
    return result;
}

// The earlier tooltip is removed first, as there is room for only one saved area. Empty or null
// text therefore just clears it.
void cinter_tooltip_show(int32_t y, int32_t x, const char* text) {
    cinter_tooltip_clear(1, 1);
    if (!text || !text[0]) return;
    cinter_mouse_hide();
    const int32_t width = gk_text_width(text, int(std::strlen(text)));
    tooltip.saved = BitmapObject{};
    // Must come before the text is drawn, or the text itself would be saved as background.
    cinter_bitmap_capture(&tooltip.saved, y, x, TOOLTIP_ROWS, width, 0);
    cinter_text(y, x, ALIGN_LEFT, text);
    tooltip.row = y;
    tooltip.column = x;
    tooltip.clock = cinter_clock();
    tooltip.shown = true;
    cinter_mouse_show();
}

// Unforced, a tooltip shown at clock 1000 goes at 1091 or later. With restore 0 the saved pixels
// are dropped without being drawn.
void cinter_tooltip_clear(int32_t force, int32_t restore) {
    if (!tooltip.shown) return;
    if (!force && !(cinter_clock() > tooltip.clock + TOOLTIP_UNITS)) return;
    cinter_mouse_hide();
    if (restore) cinter_bitmap_blit(&tooltip.saved, tooltip.row, tooltip.column, 0);
    cinter_bitmap_free(&tooltip.saved);
    tooltip.shown = false;
    cinter_mouse_show();
}

// Forgets the tooltip without touching the screen, and makes the next cinter_cursor_colour call
// send the pointer again.
void cinter_loop_reset() {
    pointer_colour = -1;
    cinter_bitmap_free(&tooltip.saved);
    tooltip = Tooltip{};
}

void cinter_wait_buttons_up() {
    for (;;) {
        int x = 0, y = 0, buttons = 0;
        gk_mouse_state(&x, &y, &buttons);
        if (!buttons) return;
        // The mouse state moves on only during this sleep, so without it the loop would not see
        // the release.
        plat_sleep_ms(1);
    }
}
