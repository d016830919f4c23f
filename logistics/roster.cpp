/*
 * Runs the crew roster computer: a title menu picks a personnel class, class 0 draws the
 * commander's record and statistics, and the others draw a rank table from the global player. The
 * screen function loads the pictures and font, shows class 0 and then waits in the event loop,
 * while the hot spot callbacks redraw the page from there. Those callbacks share personnel_class
 * and roster_first_row, so both must be set before rows are drawn. The menu and title code also
 * serves the tactical computer, told apart by state_current.
 */
#include "logistics/roster.h"

#include <cstdio>

#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_iconbar.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_screen.h"
#include "core/mfs.h"
#include "logistics/logistics_screens.h"
#include "logistics/menu_strips.h"
#include "logistics/service_record.h"
#include "logistics/tactical.h"
#include "platform/gkit.h"
#include "player/player_record.h"
#include "shell/handover.h"

BitmapObject roster_titles[PERSONNEL_CLASSES][2] = {};
int32_t roster_first_row = 0;

namespace {

constexpr int32_t TITLE_ROW = 26, TITLE_COLUMN = 183;
constexpr int32_t FADE_STEPS = 32;
FontHandle roster_font{};

// Resets the table to its first half, so it must run before draw_rows when the class changes; a
// half turn skips it.
void draw_header(const RankTableLayout& t) {
    roster_first_row = 0;
    for (int b = 0; b < t.blocks; ++b) rank_draw_header(t, t.block_columns[b], &roster_font, false);
}

void draw_rows(PersonnelClass c) {
    const RankTableLayout& t = roster_layouts[c];
    cinter_hotspot_free_lists(3, 1);
    const int32_t shown = roster_rows_shown(t);
    // Arrows appear only when the persons do not fit. A spot's id is the first person to show
    // next: with 20 rows for 40 persons the lower arrow carries 20 and the upper one 0.
    if (shown < t.persons) {
        const int32_t x = t.block_columns[0] - 20;
        if (roster_first_row > 0) {
            cinter_hotspot_bitmap(&arrow_bitmaps[0][1], t.top, x, 3, 0, roster_turn_half);
            cinter_bitmap_blit(&arrow_bitmaps[1][0], t.top + 14, x, 1);
        } else {
            cinter_bitmap_blit(&arrow_bitmaps[0][0], t.top, x, 1);
            cinter_hotspot_bitmap(&arrow_bitmaps[1][1], t.top + 14, x, 3, shown, roster_turn_half);
        }
    }
    for (int32_t r = 0; r < shown; ++r) {
        const int32_t p = roster_first_row + r;
        if (p >= t.persons) break;
        const int block = t.rows_per_block != 0 && r >= t.rows_per_block ? 1 : 0;
        const int32_t y = t.top + 42 + (r - block * t.rows_per_block) * t.pitch;
        RankRow row;
        roster_row_cells(gamer, c, p, &row);
        rank_draw_cells(t, row, y, t.block_columns[block], &roster_font, nullptr);
    }
}

}  // namespace

void roster_class_strips(BitmapObject strips[2], int32_t first, int32_t pitch, int32_t width) {
    menu_strips_from_pairs(strips, &roster_titles[first][0], PERSONNEL_CLASSES - first, pitch,
                           width);
}

void crew_screen_open(const char* picture, uint8_t palette[768]) {
    cinter_mouse_hide();
    // Set only while the background loads, so that its palette lands in the caller's buffer for
    // the fade below. Both callers pass a local array, which a later background must not write to.
    screen_palette_capture = palette;
    cinter_show_background(picture);
    screen_palette_capture = nullptr;
    cinter_palette_fade(0, 256, FADE_STEPS, palette);
    cinter_cycle_init(&screen_cycle, 250, 21, text_cycle_table, 5);
}

void roster_class_pictures(int32_t load) {
    char name[16];
    for (int c = 0; c < PERSONNEL_CLASSES; ++c)
        for (int s = 0; s < 2; ++s) {
            // Freed before loading too, so opening the screen again does not leak the earlier
            // pictures.
            cinter_bitmap_free(&roster_titles[c][s]);
            if (!load) continue;
            std::snprintf(name, sizeof name, "rom%d%d.pcx", c, s);
            cinter_bitmap_load_pcx(lib_frontend, name, &roster_titles[c][s], nullptr);
        }
}

void roster_title_spot(PersonnelClass c) {
    HotSpot* spot = cinter_hotspot_bitmap(&roster_titles[c][1], TITLE_ROW, TITLE_COLUMN, 2, 0,
                                          roster_choose_class);
    if (spot) spot->flags |= HOTSPOT_HOVER;
}

int32_t roster_choose_class(HotSpot*) {
    // The tactical menu leaves out class 0, so the picked item is shifted back by first: item 2
    // there is class 3.
    const int32_t first = state_current == SCREEN_TACTICAL ? 1 : 0;
    const int32_t pitch = roster_titles[0][1].height + 1;
    int32_t width = 0;
    for (auto& t : roster_titles)
        if (t[1].width > width) width = t[1].width;
    BitmapObject strips[2] = {};
    roster_class_strips(strips, first, pitch, width);
    const int32_t items = PERSONNEL_CLASSES - first;
    const int32_t height = strips[0].height;
    const int32_t chosen =
        cinter_slide_menu(strips, TITLE_ROW, TITLE_COLUMN, items, 0, pitch, 21, 178,
                          TITLE_ROW + height + 10, TITLE_COLUMN + width + 10);
    cinter_bitmap_free(&strips[0]);
    cinter_bitmap_free(&strips[1]);
    // A negative result means nothing was picked. The strips belong to this function and are
    // already freed by this point.
    if (chosen < 0) return 0;
    const PersonnelClass c = chosen + first;
    if (c == personnel_class || c >= PERSONNEL_CLASSES) return 0;
    if (state_current == SCREEN_TACTICAL)
        tactical_show_class(c);
    else
        roster_show_class(c);
    return 0;
}

void roster_show_class(PersonnelClass c) {
    personnel_class = c;
    cinter_mouse_hide();
    cinter_hotspot_free_lists(2, 1);
    roster_title_spot(c);
    cinter_panel_open(60, 20, 400, 600);
    // Class 0 has no rank table. Its medals end at row 85 + 32 + 7 * 16 = 229, above the crew
    // statistics that start at 275.
    if (c == 0) {
        cinter_font_select(nullptr);
        gk_colour(250);
        roster_service_record(gamer, 14, 0, 85, 26, 320);
        roster_service_record(gamer, 16, 0, 85, 344, 610);
        service_crew_statistics(gamer);
    } else {
        draw_header(roster_layouts[c]);
        draw_rows(c);
    }
    cinter_mouse_show();
}

int32_t roster_turn_half(HotSpot* spot) {
    const RankTableLayout& t = roster_layouts[personnel_class];
    roster_first_row = spot->id;
    cinter_mouse_hide();
    // Clears from the first person row down, so the column headings stay and need no redrawing.
    cinter_panel_open(t.top + 42, 25, 440 - (t.top + 42), 600);
    draw_rows(personnel_class);
    cinter_mouse_show();
    return 0;
}

int32_t roster_screen() {
    if (!gamer) {
        state_previous = state_current;
        return SCREEN_FLIGHT;
    }
    uint8_t palette[768];
    crew_screen_open("1ros_on.pcx", palette);
    roster_class_pictures(1);
    cinter_font_load("cognac10.fgf", lib_frontend, &roster_font);
    cinter_hotspot_free_lists(1, 1);
    roster_show_class(0);
    // Matches the hide in crew_screen_open; roster_show_class pairs its own hide and show.
    cinter_mouse_show();
    const int32_t r = cinter_event_loop();
    cinter_state.palette_filter = nullptr;
    state_previous = state_current;
    cinter_font_free(&roster_font);
    // The roster font has just been freed, so it must not stay selected for the next screen.
    cinter_font_select(nullptr);
    roster_class_pictures(0);
    cinter_hotspot_free_lists(1, 1);
    return r;
}
