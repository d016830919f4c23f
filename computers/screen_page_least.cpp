// Not yet: the pages of the screens not built yet show nothing of their
// screen but its name and number; only the icon bar and Escape work.
#include "computers/screen_page_least.h"

#include <cstdio>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_iconbar.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_screen.h"
#include "computers/frontend_keys.h"
#include "platform/gkit.h"
#include "shell/handover.h"

int32_t screen_page_least(const char* name, int32_t number, bool settings_room, int32_t bar) {
    uint8_t palette[768];
    // The capture pointer is global and the array is local, so it must be null again before this
    // function returns; the fade then uses the captured colours.
    screen_palette_capture = palette;
    if (settings_room) {
        cinter_show_screen_picture("locbak4.pcx", nullptr);
        cinter_font_select(nullptr);
    } else {
        cinter_show_background(nullptr);
    }
    screen_palette_capture = nullptr;
    cinter_palette_fade(0, 256, 8, palette);
    char title[64];
    std::snprintf(title, sizeof title, "%s %d", name, int(number));
    gk_colour(15);
    cinter_text_centre(210, 320, title);
    cinter_text_centre(230, 320, "NOT BUILT YET");
    cinter_text_centre(250, 320, "ESC LEAVES");
    cinter_mouse_show();
    // The earlier lock value is kept so that the exit below can put it back for the next screen.
    const int32_t kept_lock = bar == PAGE_BAR_LOCKED ? cinter_icon_bar_lock(1) : icon_bar_lock;
    // Single passes hand control back here, which lets the key be polled between them.
    const int32_t mode = LOOP_SINGLE_PASS | (bar == PAGE_BAR_OFF ? 0 : LOOP_ICON_BAR);
    int32_t result = 0;
    for (;;) {
        const int32_t chosen = cinter_run_loop(mode);
        // Zero and negative results keep the page running; a positive one is handed to the caller.
        if (chosen > 0) {
            result = chosen;
            break;
        }
        if (interface_poll_key() == KEY_ESCAPE) break;
    }
    // Under the other bar settings the lock was not touched, so there is nothing to restore.
    if (bar == PAGE_BAR_LOCKED) cinter_icon_bar_lock(kept_lock);
    cinter_hotspot_free_lists(1, 1);
    cinter_bitmap_free(&screen_background);
    return result;
}
