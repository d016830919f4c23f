/*
 * Runs a full-screen repair display as a step machine: one step opens it, later steps take one
 * input each, and closing gives back the display state and keyboard handler found at the start. A
 * click is turned into an id whose nibbles tell what was picked, and that id leads from a group to
 * its units, to one unit's systems and then to one system's costs. The current id sits in
 * hq_selection and the shown slot range in repair_state, which the drawing helpers read. Opening
 * has to come first, since input and closing do nothing while hq.open is false.
 */
#include "computers/hq_engin.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_screen.h"
#include "computers/frontend_keys.h"
#include "computers/interface.h"
#include "core/fatal.h"
#include "core/global.h"
#include "core/keyboard.h"
#include "core/mfs.h"
#include "logistics/hq_buttons.h"
#include "logistics/logistix_docked.h"
#include "logistics/repair_lists.h"
#include "platform/gkit.h"
#include "platform/timer.h"
#include "player/carried_craft.h"
#include "player/component.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "shell/handover.h"

namespace {

constexpr int HQ_MODE = 18;
constexpr int32_t AREA_COLOUR = 2;
constexpr int32_t CAPTION = 12;
constexpr int32_t HIGHLIGHT = 15;
constexpr int32_t KEY_ALT_Q = 0x1000;
constexpr int32_t KEY_CLICK = 0x1C0D;
constexpr int32_t EXIT_ID = 4;
constexpr int16_t BUTTON_W = 64, BUTTON_H = 26;
constexpr int16_t DISABLED_X = 298, DISABLED_Y = 118;
constexpr int32_t INFO_TOP = 316;

struct HqResources {
    bool open = false;
    FontHandle font{};
    uint8_t* button_pixels = nullptr;
    int32_t button_buffer = 0;
    // What the screen found and puts back at close.
    int kept_mode = 0;
    int32_t kept_video_mode = 0;
    uint8_t kept_palette[768] = {};
    bool had_keyboard = false;
    uint8_t black[768] = {};
    uint8_t palette[768] = {};
};
HqResources hq;

// The screen number to resume: a career restored on this screen would come
// straight back to it, so flight takes its place then.
void leave_screen() {
    state_current =
        state_previous == SCREEN_HQ_ENGINEERING ? uint16_t(SCREEN_FLIGHT) : state_previous;
}

// An entry without data gives null and length 0, which callers take as nothing to draw; a missing
// entry goes to frontend_fatal, and the code below counts on that call not returning.
const uint8_t* find_picture(const char* name, const char* missing, size_t* length) {
    MfsEntry* entry = MfsFindEntry(lib_frontend, name);
    if (!entry) frontend_fatal(missing);
    const uint8_t* image = static_cast<const uint8_t*>(DerefLink(lib_frontend, entry));
    *length = image && entry->size > 0 ? size_t(entry->size) : 0;
    return *length ? image : nullptr;
}

void load_button_picture() {
    size_t length = 0;
    const uint8_t* image = find_picture("LOGBTN.PCX", "Could not find LOGBTN.PCX!", &length);
    int x_min = 0, x_max = -1, y_min = 0, y_max = -1;
    if (!image || gk_pcx_extents(image, length, &x_min, &x_max, &y_min, &y_max) != GK_PCX_OK)
        return;
    // The extents are inclusive, so 0 to 639 is 640 wide; 64-bit arithmetic keeps odd header
    // values from overflowing before the size limits are tested.
    const int64_t width = int64_t(x_max) - x_min + 1, height = int64_t(y_max) - y_min + 1;
    if (width <= 0 || height <= 0 || width > 1024 || height > 1024) return;
    hq.button_pixels = static_cast<uint8_t*>(std::calloc(size_t(width * height), 1));
    if (!hq.button_pixels) return;
    hq.button_buffer = gk_vb_define(hq.button_pixels, int(width), int(height));
    if (!hq.button_buffer) return;
    gk_vb_open(hq.button_buffer);
    gk_move(0, 0);
    gk_pcx_decode(image, length);
    gk_vb_close();
}

void release_button_picture() {
    // The buffer was defined over these pixels, so it goes first. Clearing both fields leaves a
    // second call with nothing to release.
    if (hq.button_buffer) gk_vb_release(hq.button_buffer);
    std::free(hq.button_pixels);
    hq.button_pixels = nullptr;
    hq.button_buffer = 0;
}

ScreenButton* button(int32_t i) {
    return &hq_buttons[i];
}

void make_button(int32_t i, int16_t x, int16_t y, int16_t image_x, int16_t image_y,
                 int16_t pressed_x, int16_t pressed_y, int32_t id) {
    ScreenButton* b = button(i);
    button_init(b, hq.button_buffer, x, y, BUTTON_W, BUTTON_H);
    button_set_image1(b, image_x, image_y);
    button_set_image2(b, pressed_x, pressed_y);
    button_set_image4(b, DISABLED_X, DISABLED_Y);
    button_set_id(b, id);
}

// The work areas after the buttons: initialised (so active) and never drawn.
void hq_set_areas(int32_t first) {
    // Keeps the unit and group nibbles: selection 0x0230 gives area ids 0x1230 and 0x3230. The
    // middle area has id 0 until hq_pick gives it one.
    const int32_t unit_group = hq_selection & 0x0FF0;
    struct Area {
        int16_t x, y, w, h;
        int32_t id;
    };
    const Area areas[3] = {{6, 238, 324, 231, 0x1000 + unit_group},
                           {6, 472, 323, 157, 0},
                           {349, 439, 283, 410, 0x3000 + unit_group}};
    for (int32_t k = 0; k < 3 && first + k < HQ_BUTTON_COUNT; ++k) {
        ScreenButton* b = button(first + k);
        button_init(b, hq.button_buffer, areas[k].x, areas[k].y, areas[k].w, areas[k].h);
        button_set_id(b, areas[k].id);
    }
    hq_group_counts[HQ_GROUP_WORK] = 3;
}

// Both ends are inclusive: first 10 with count 4 gives 10 to 13.
void set_range(int32_t first, int32_t count) {
    repair_state.first = int16_t(first);
    repair_state.last = int16_t(first + count - 1);
}

// The craft range of a unit number 1..4 of a group.
void set_craft_range(int32_t group, int32_t unit) {
    // Craft of one group have equal, consecutive blocks, so unit 2 starts one block after the
    // first; the ship's decks take both bounds from tables.
    const int32_t k = unit - 1;
    switch (group) {
        case GROUP_INTERCEPTOR:
            set_range(INTERCEPTOR_SLOT_FIRST + INTERCEPTOR_SLOTS * k, INTERCEPTOR_SLOTS);
            break;
        case GROUP_SHUTTLE:
            set_range(SHUTTLE_SLOT_FIRST + SHUTTLE_SLOTS * k, SHUTTLE_SLOTS);
            break;
        case GROUP_ATV:
            set_range(ATV_SLOT_FIRST + ATV_SLOTS * k, ATV_SLOTS);
            break;
        default:
            set_range(SHIP_DECK_FIRST[k], SHIP_DECK_LAST[k] - SHIP_DECK_FIRST[k] + 1);
            break;
    }
}

void hq_draw_finances() {
    gk_colour(AREA_COLOUR);
    gk_fill_rect(350, 631, 392, 405);
    gk_colour(CAPTION);
    char text[40];
    std::snprintf(text, sizeof text, "FINANCES: %" PRId32, gamer ? gamer->finances : 0);
    interface_text_centred(text, 490, 400);
}

// Chooses between two layouts. A commander flying craft 1 to 8 goes straight to that craft's
// systems; otherwise four group buttons appear, with four disabled ones in the row where
// hq_show_units later puts the units.
void hq_engin_draw() {
    if (hq.button_buffer) gk_vb_paste(hq.button_buffer, 302, 472, 151, 167, 464, 22);
    hq_buttons_allocate();
    make_button(0, 457, 475, 228, 22, 228, 54, EXIT_ID);
    button_show_normal(button(0));
    hq_group_counts[HQ_GROUP_MAIN] = 1;
    const int32_t c = gamer->commanded_craft;
    // An ATV commanded (the game offers none here) gets the group menu too:
    // its own list is refused while it is being driven.
    if (c < 1 || c > 8) {
        for (int16_t k = 0; k < 4; ++k) {
            // Ids 0x10 to 0x40 carry a group and no unit, which hq_engin_click reads as a request
            // for that group's units.
            make_button(1 + k, int16_t(31 + 70 * k), 308, int16_t(18 + 70 * k), 86,
                        int16_t(18 + 70 * k), 118, 0x10 * (k + 1));
            button_show_normal(button(1 + k));
        }
        for (int16_t k = 0; k < 4; ++k) {
            make_button(5 + k, int16_t(31 + 70 * k), 272, int16_t(18 + 70 * k), 150,
                        int16_t(18 + 70 * k), 182, 0);
            button_show_image4(button(5 + k));
        }
        hq_group_counts[HQ_GROUP_SUB] = 4;
        return;
    }
    // Craft 1 to 4 are interceptors and 5 to 8 shuttles, so craft 6 is shuttle unit 2.
    const bool interceptor = c <= 4;
    const int32_t unit = interceptor ? c : c - 4;
    const int32_t group = interceptor ? GROUP_INTERCEPTOR : GROUP_SHUTTLE;
    // No menu click chose this unit, so its id is set by hand; hq_set_areas and draw_slot take the
    // unit or group from it.
    hq_selection = selection_id(0, unit, group, 0);
    set_craft_range(group, unit);
    repair_load_picture(interceptor ? "INTDECK.PCX" : "SHDECK.PCX");
    if (interceptor)
        repair_list_interceptor();
    else
        repair_list_shuttle();
    hq_set_areas(1);
    repair_state.previous = NO_SLOT;
}

// The group's picture and its four unit buttons, with the images of the
// group and ids unit x 0x100 + group x 0x10.
void hq_show_units(int32_t group) {
    static const char* const pictures[5] = {"", "BASTDECK.PCX", "INTDECK.PCX", "SHDECK.PCX",
                                            "ATVDECK.PCX"};
    repair_load_picture(pictures[group]);
    const int32_t first = hq_group_start(HQ_GROUP_UNITS);
    for (int16_t k = 0; k < 4 && first + k < HQ_BUTTON_COUNT; ++k) {
        int16_t nx = int16_t(18 + 70 * k), ny = 150, px = nx, py = 182;
        // The normal image can depend on the craft: an existing interceptor uses row 246 and a
        // missing one 310, a ready ATV uses 22 and any other 86. Shuttles have one fixed pair, and
        // the ship keeps the defaults.
        switch (group) {
            case GROUP_INTERCEPTOR:
                ny = interceptor_exists(&gamer->interceptors[k]) ? 246 : 310;
                py = 278;
                break;
            case GROUP_SHUTTLE:
                ny = 342;
                py = 374;
                break;
            case GROUP_ATV:
                nx = px = int16_t(298 + 70 * k);
                ny = gamer->atvs[k].state == CRAFT_READY ? 22 : 86;
                py = 54;
                break;
            default:
                break;
        }
        make_button(first + k, int16_t(31 + 70 * k), 272, nx, ny, px, py,
                    selection_id(0, k + 1, group, 0));
        button_show_normal(button(first + k));
    }
    hq_group_counts[HQ_GROUP_UNITS] = 4;
    // The areas of a unit opened before belong to a list no longer shown.
    hq_group_counts[HQ_GROUP_WORK] = 0;
}

void hq_open_unit() {
    const int32_t group = selection_group(hq_selection);
    const int32_t unit = selection_unit(hq_selection);
    // The range has to belong to the new unit before anything is drawn by slot, because draw_slot
    // counts rows from its first slot.
    set_craft_range(group, unit);
    switch (group) {
        case GROUP_SHIP:
            repair_list_ship_systems();
            break;
        case GROUP_INTERCEPTOR:
            repair_list_interceptor();
            break;
        case GROUP_SHUTTLE:
            repair_list_shuttle();
            break;
        default:
            repair_list_atv();
            break;
    }
    hq_set_areas(hq_group_start(HQ_GROUP_WORK));
    // Otherwise the first pick would repaint a slot remembered from the unit shown before as a row
    // of this list.
    repair_state.previous = NO_SLOT;
}

// The row, integrity and marker of a slot of the shown range in a colour;
// -1 takes the component's own.
void draw_slot(int32_t slot, int32_t colour) {
    const ComponentStatus* c = component_of_slot(gamer, slot);
    const int32_t row = slot - repair_state.first;
    const int32_t type = repair_row_type(selection_group(hq_selection), repair_state.first, row);
    const uint8_t* rec = system_record(type);
    if (!c || !rec) return;
    if (colour < 0)
        repair_row_colour(c);
    else
        gk_colour(colour);
    repair_draw_system_row(gamer, type, row);
    repair_draw_integrity(c, row);
    const SystemRecord fields = system_record_fields(rec);
    // A negative colour restores the normal marker; a highlight boxes the icon instead, and an
    // icon_x of 0 gets no box.
    if (colour < 0) {
        repair_icon_colour(c);
        repair_draw_system_marker(fields, row);
    } else if (fields.icon_x != 0) {
        repair_box_system_icon(fields);
    }
}

// Clears the cost area, puts the former row back in its own colour, then lights the new one.
// hq_pick updates the previous slot after this returns; done earlier, the old row would stay lit.
void hq_select_system(int32_t slot) {
    gk_colour(AREA_COLOUR);
    gk_fill_rect(7, 328, 316, 473);
    if (repair_state.previous != NO_SLOT) draw_slot(repair_state.previous, -1);
    draw_slot(slot, HIGHLIGHT);
    repair_state.selected = int16_t(slot);
    logistix_draw_repair_costs_at(gamer, slot, INFO_TOP, 1);
}

void hq_pick(bool by_icon) {
    const int32_t x = cinter_state.mouse_column, y = cinter_state.mouse_row;
    const int32_t slot = by_icon ? repair_system_at_icon(x, y) : repair_system_at_row(x, y);
    if (slot == NO_SLOT || slot == repair_state.previous) return;
    const int32_t info = hq_group_start(HQ_GROUP_WORK) + 1;
    // For unit 2 of group 3 this is 0x2235. hq_engin_click has no branch for area 2, so a click
    // there selects nothing.
    if (info < HQ_BUTTON_COUNT) button_set_id(button(info), 0x2000 + (hq_selection & 0x0FF0) + 5);
    hq_select_system(slot);
    repair_state.previous = int16_t(slot);
}

// Selection ids by their nibbles: unit and group 1..4.
bool unit_and_group(int32_t id) {
    const int32_t unit = selection_unit(id), group = selection_group(id);
    return unit >= 1 && unit <= 4 && group >= 1 && group <= 4 && selection_kind(id) == 0;
}

int32_t hq_engin_click() {
    if (!logistix_track_button()) return 0;
    gk_colour(AREA_COLOUR);
    gk_fill_rect(350, 631, 372, 386);
    const int32_t id = hq_selection;
    if (id == EXIT_ID) {
        leave_screen();
        return 1;
    }
    // For example, 0x0020 shows the units of group 2, 0x0320 opens its unit 3, 0x1320 picks a
    // system by icon and 0x3320 picks one by row.
    const int32_t area = selection_area(id);
    if (area == 0 && selection_unit(id) == 0 && selection_kind(id) == 0) {
        const int32_t group = selection_group(id);
        if (group >= 1 && group <= 4) hq_show_units(group);
    } else if (area == 0 && unit_and_group(id)) {
        hq_open_unit();
    } else if (area == 1 && unit_and_group(id)) {
        hq_pick(true);
    } else if (area == 3 && unit_and_group(id)) {
        hq_pick(false);
    }
    return 0;
}

}  // namespace

bool hq_engin_is_open() {
    return hq.open;
}

// The results double as actions for hq_engin_step: 2 is its input step, and 4 falls to its default
// branch, which does nothing.
uint16_t hq_engin_open() {
    interface_update_location();
    if (state_current != SCREEN_HQ_ENGINEERING) return 4;
    if (!gamer) {
        // Nothing to show: the switching step moves on.
        leave_screen();
        return 4;
    }
    background_number = cinter_place_kind();
    // The flight keys see nothing while the screen reads the keys itself.
    hq.had_keyboard = keyboard_installed();
    if (hq.had_keyboard) keyboard_close();
    cinter_font_load("COGNAC10.FGF", lib_frontend, &hq.font);
    cinter_font_select(&hq.font);
    // Read before the mode changes below, or closing would restore this screen's own mode and
    // colours.
    hq.kept_mode = gk_mode_get();
    hq.kept_video_mode = interface_video_mode;
    gk_dac_read(0, 256, hq.kept_palette);
    hq.open = true;
    interface_video_mode = HQ_MODE;
    gk_mode_set(HQ_MODE);
    gk_clear();
    gk_mouse_init();
    std::memset(hq.black, 0, sizeof hq.black);
    // The first 16 colours stay black while the screen is drawn; the real palette is written last,
    // so the finished picture appears at once.
    gk_dac_write(0, 16, hq.black);
    size_t length = 0;
    const uint8_t* image = find_picture("LOGISTIX.PCX", "Could not find LOGISTIX.PCX!", &length);
    std::memset(hq.palette, 0, sizeof hq.palette);
    if (image) {
        interface_pcx_palette(image, int32_t(length), hq.palette);
        gk_move(0, 0);
        gk_pcx_decode(image, length);
    }
    load_button_picture();
    gk_justify(-1, -1);
    // Must come before hq_engin_draw, which for a flown craft fills in the slot range that later
    // picks need.
    repair_state = RepairState{};
    hq_engin_draw();
    hq_draw_finances();
    list_area_bottom = 375;
    gk_colour(CAPTION);
    interface_text_centred(game_datetime_string(uint32_t(player_game_time(gamer))), 490, 415);
    cinter_cursor_colour(HIGHLIGHT);
    gk_mouse_show(true);
    gk_dac_write(0, 16, hq.palette);
    return 2;
}

uint16_t hq_engin_input() {
    if (!hq.open) return 4;
    const int32_t key = interface_poll_key();
    if (key == 0) {
        plat_sleep_ms(1);
        return 2;
    }
    // The pointer is hidden while a click may redraw the screen, and comes back only if the screen
    // stays open.
    gk_mouse_show(false);
    int32_t left = 0;
    // Puts the stored position on the exit button and uses the ordinary click path, so the key
    // leaves the same way a click does.
    if (key == KEY_ALT_Q) {
        cinter_state.mouse_column = button_centre_x(button(0));
        cinter_state.mouse_row = button_centre_y(button(0));
        left = hq_engin_click();
    } else if (key == KEY_CLICK) {
        // A keyboard Enter has the same code as the left button, so it clicks at the last stored
        // mouse position.
        left = hq_engin_click();
    }
    if (left) return hq_engin_close();
    gk_mouse_show(true);
    return 2;
}

// A second call returns at once, so nothing is freed or restored twice.
uint16_t hq_engin_close() {
    if (!hq.open) return 4;
    hq_buttons_free();
    gk_move(0, 0);
    gk_clear();
    cinter_font_free(&hq.font);
    repair_release_picture();
    release_button_picture();
    // The mode, palette and pointer the screen found, so that flight resumes
    // in its own mode.
    if (gk_mode_get() != hq.kept_mode) gk_mode_set(hq.kept_mode);
    // Follows the mode change, so a palette reset by that change cannot undo it.
    gk_dac_write(0, 256, hq.kept_palette);
    interface_video_mode = hq.kept_video_mode;
    cinter_cursor_colour(255);
    if (hq.had_keyboard) keyboard_open();
    hq.open = false;
    return 4;
}

uint16_t hq_engin_step(uint16_t action) {
    switch (action) {
        case 1:
            return hq_engin_open();
        case 2:
            return hq_engin_input();
        case 3:
            return hq_engin_close();
        default:
            return 4;
    }
}
