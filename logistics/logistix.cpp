/*
 * Runs the three-tab computer screen and holds the state and drawing helpers that its sub-screens
 * can share. logistix_screen has two ways in: with a background number other than 0 it goes
 * straight to the systems page, otherwise it fades in its own background, registers the tabs and
 * moves between the sub-screens until one of them, or the event loop, gives a number that is no
 * tab.
 */
#include "logistics/logistix.h"

#include <cstdio>
#include <cstring>

#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_screen.h"
#include "core/mfs.h"
#include "logistics/logistics_screens.h"
#include "logistics/logistix_cargo.h"
#include "logistics/logistix_power.h"
#include "logistics/logistix_systems.h"
#include "platform/gkit.h"
#include "player/component.h"
#include "player/player_record.h"
#include "shell/handover.h"

int32_t docked_entry = 0;
int32_t selected_row = 0;
BitmapObject logistix_pictures[LOGISTIX_PICTURES] = {};
BitmapObject gauge_frame{}, gauge_fill{};
BitmapObject cargo_pictures[LOGISTIX_CARGO_PICTURES] = {};
int32_t jettison_quantity = 0, jettison_item = 0;
int16_t first_engineer_shown = 0;
int16_t cargo_category = 0, first_item_shown = 0;
int32_t parts_list_row = 0, parts_list_column = 0;

namespace {

constexpr int32_t LOGISTIX_SYSTEM_SLOT = 15;
constexpr int32_t FADE_STEPS = 32;
constexpr int32_t INFO_ROW = 250, INFO_COLUMN = 45, INFO_WIDTH = 275;
constexpr int32_t INFO_HEIGHT = 180, INFO_HEIGHT_DOCKED = 159;
constexpr int32_t TITLE_ROW = 24, TITLE_COLUMN = 28, TITLE_HEIGHT = 20;

struct Tab {
    int32_t id, top, left, bottom, right;
};
const Tab tabs[3] = {
    {LOGISTIX_TAB_SYSTEMS, 436, 17, 465, 79},
    {LOGISTIX_TAB_CARGO, 436, 80, 465, 137},
    {LOGISTIX_TAB_POWER, 436, 138, 465, 199},
};

int32_t run_sub_screen(int32_t tab) {
    switch (tab) {
        case LOGISTIX_TAB_SYSTEMS:
            return logistix_systems_screen();
        case LOGISTIX_TAB_CARGO:
            return logistix_cargo_screen();
        default:
            return logistix_power_screen();
    }
}

}  // namespace

// Each button has two neighbouring pictures, inactive then active: button 3 active is slot
// SLOT_BUTTONS + 7.
BitmapObject* logistix_button(int32_t i, int32_t active) {
    return &logistix_pictures[SLOT_BUTTONS + 2 * i + (active ? 1 : 0)];
}

int32_t logistix_button_height() {
    return logistix_pictures[SLOT_BUTTONS].pixels ? logistix_pictures[SLOT_BUTTONS].height : 0;
}

int32_t logistix_button_width() {
    return logistix_pictures[SLOT_BUTTONS].pixels ? logistix_pictures[SLOT_BUTTONS].width : 0;
}

void logistix_load_picture(BitmapObject* slot, const char* name) {
    cinter_bitmap_free(slot);
    cinter_bitmap_load_pcx(lib_frontend, name, slot, nullptr);
}

// The tabs have no callback: logistix_screen takes a tab's id from the event loop's result.
void logistix_register_tabs() {
    cinter_hotspot_free_lists(1, 1);
    for (const Tab& t : tabs)
        cinter_hotspot_rect(t.top, t.left, t.bottom, t.right, 1, t.id, nullptr);
}

// Docked, the panel is 159 rows high instead of 180, ending at row 409 instead of 430.
void logistix_clear_info_panel() {
    cinter_panel_open(INFO_ROW, INFO_COLUMN, docked_entry ? INFO_HEIGHT_DOCKED : INFO_HEIGHT,
                      INFO_WIDTH);
}

void logistix_draw_title(const char* text) {
    const int32_t width = logistix_pictures[SLOT_TITLE_PICTURE].width;
    gk_colour(247);
    cinter_panel_open(TITLE_ROW, TITLE_COLUMN, TITLE_HEIGHT, width);
    if (text) cinter_text_centre(TITLE_ROW, TITLE_COLUMN + width / 2, text);
}

void logistix_set_fixed_colours() {
    // At once, through the filter: a red Logistix turns these red too.
    uint8_t palette[768];
    std::memcpy(palette, cinter_state.current_palette, sizeof palette);
    static const uint8_t fixed[9] = {50, 50, 55, 30, 30, 30, 0, 0, 0};  // 247, 248, 249
    // Three bytes a colour, so entry 247 starts at byte 741; the rest of the copy stays as the
    // current palette.
    std::memcpy(palette + 247 * 3, fixed, sizeof fixed);
    cinter_palette_fade(247, 3, 0, palette);
}

int32_t logistix_screen() {
    if (!gamer) {
        state_previous = state_current;
        return SCREEN_FLIGHT;
    }
    int32_t result = 0;
    if (cinter_background_number() != 0) {
        docked_entry = 1;
        cinter_hotspot_free_lists(1, 1);
        result = logistix_systems_screen();
    } else {
        cinter_mouse_hide();
        docked_entry = 0;
        uint8_t palette[768];
        // The background's palette is caught in the local array for the fades below; the pointer
        // is cleared again before the array goes out of scope.
        screen_palette_capture = palette;
        cinter_show_background("1_lo-on.pcx");
        screen_palette_capture = nullptr;
        cinter_palette_fade(0, 256, FADE_STEPS, palette);
        const ComponentStatus* own = component_of_slot(gamer, LOGISTIX_SYSTEM_SLOT);
        if (own && component_is_destroyed(own)) {
            // The same palette is faded once more, now through the red filter, to mark a destroyed
            // component.
            cinter_state.palette_filter = cinter_palette_red_filter;
            cinter_palette_fade(0, 256, FADE_STEPS, palette);
        }
        logistix_register_tabs();
        cinter_mouse_show();
        int32_t pending = 0;
        for (;;) {
            // A sub-screen that returns a tab id is followed at once by that tab; 0 goes back to
            // waiting, and another number ends the loop as the result.
            const int32_t n = pending ? pending : cinter_event_loop();
            pending = 0;
            if (n < LOGISTIX_TAB_SYSTEMS || n > LOGISTIX_TAB_POWER) {
                result = n;
                break;
            }
            pending = run_sub_screen(n);
        }
    }
    // The filter is dropped on the way out, or later fades would still pass through it.
    cinter_state.palette_filter = nullptr;
    cinter_hotspot_free_lists(1, 1);
    state_previous = state_current;
    cinter_bitmap_free(&screen_background);
    return result;
}
