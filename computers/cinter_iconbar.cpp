/*
 * Runs the slide-in icon bar and keeps the logo video and colour cycles moving. cinter_icon_bar
 * chooses a table row from the player's situation, lets cinter_slide_menu track the pointer over
 * that row's strips, and turns the item clicked back into a screen number. The menu has its own
 * polling loop and therefore calls interface_idle_step itself, or the animation would stop while
 * the bar is open. The logo is reopened only when its kind changes or the caller forces it.
 */
#include "computers/cinter_iconbar.h"

#include "computers/cinter_hotspot.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_screen.h"
#include "computers/cinter_sound.h"
#include "computers/cinter_video.h"
#include "core/paths.h"
#include "platform/gkit.h"
#include "platform/timer.h"
#include "player/setup_file.h"

int32_t icon_bar_lock = 0;
int32_t database_active = 0;
BitmapObject icon_strips[ICON_ROWS * 2] = {};

// The order matches the items from top to bottom: in row 1, item 2 is screen 9. Unfilled places
// are 0, which would count as a screen, so each row needs its -1.
const int32_t icon_screen_table[ICON_ROWS][ICON_ROW_LENGTH] = {
    {20, 18, 19, 8, 11, 10, 17, -1},
    {20, 18, 9, 10, 17, -1},
    {20, 18, 10, 17, -1},
    {20, -1},
};

namespace {

constexpr int32_t ARCADE_GAME_MODE = 21;
constexpr int32_t BAR_ROW = 50;
constexpr int32_t BAR_COLUMN = 530;
constexpr int32_t BAR_RIGHT = 640;
// Rows of the strip above the first item; the items follow every ICON_PITCH rows.
constexpr int32_t STRIP_TOP_ROWS = 11;
constexpr int32_t ICON_PITCH = 19;
constexpr int32_t LOGO_TOP = 2;
constexpr int32_t LOGO_FRAME_DELAY = 2;
// The pacing of the slide: about 0.14 s for the tallest strip.
constexpr uint32_t SLIDE_STEP_MS = 2;

int32_t logo_kind = 0;  // 0: none opened yet

bool outside(int32_t y, int32_t x, int32_t top, int32_t left, int32_t bottom, int32_t right) {
    return !cinter_point_in_rect(y, x, top, left, bottom, right);
}

void wait_for_buttons_released() { cinter_wait_buttons_up(); }

}  // namespace

// No real kind is 0, so the first call, or one after cinter_logo_forget, opens the video without
// force.
int32_t cinter_logo_video(int32_t force) {
    const int32_t place = cinter_place_kind();
    const int32_t kind = (place == PLACE_STARSTATION || place == PLACE_STARBASE) ? 2 : 1;
    if (kind != logo_kind || force) {
        cinter_video_close(&logo_video);
        cinter_video_open(file_path(2, kind == 1 ? "gclogo.smk" : "clogo.smk"), &logo_video,
                          LOGO_TOP, BAR_RIGHT, 1, LOGO_FRAME_DELAY);
        logo_kind = kind;
    }
    return kind;
}

void cinter_logo_forget() {
    logo_kind = 0;
}

// The old value is returned so that a caller can set it back when done.
int32_t cinter_icon_bar_lock(int32_t value) {
    const int32_t previous = icon_bar_lock;
    icon_bar_lock = value;
    return previous;
}

// The order matters: the database and the arcade game override the place, and the craft is asked
// about only outside space.
int32_t cinter_icon_row() {
    if (database_active || setup_options[SETUP_GAME_MODE] == ARCADE_GAME_MODE) return 3;
    if (cinter_place_kind() == PLACE_SPACE) return 0;
    if (cinter_commander_craft_kind() == 1) return 2;
    return 1;
}

int32_t cinter_icon_bar() {
    if (icon_bar_lock) return -1;
    const int32_t row = cinter_icon_row();
    int32_t count = 0;
    while (count < ICON_ROW_LENGTH - 1 && icon_screen_table[row][count] >= 0) ++count;
    const BitmapObject* strips = &icon_strips[row * 2];
    // The area reaches up to row 0, above the strip itself, so a pointer that opened the bar from
    // the top corner is still inside it.
    const int32_t index =
        cinter_slide_menu(strips, BAR_ROW, BAR_COLUMN, count, STRIP_TOP_ROWS, ICON_PITCH, 0,
                          BAR_COLUMN, BAR_ROW + strips[0].height, BAR_RIGHT);
    const int32_t result = index < 0 ? -1 : icon_screen_table[row][index];
    cinter_mouse_show();
    return result;
}

// Saves the background, slides the strip in, tracks the pointer and puts the background back. Both
// strips must share one layout, since highlighting copies the same band of rows from either.
// Leaving the area at any point ends with -1.
int32_t cinter_slide_menu(const BitmapObject* strips, int32_t y, int32_t x, int32_t items,
                          int32_t first_offset, int32_t pitch, int32_t area_top, int32_t area_left,
                          int32_t area_bottom, int32_t area_right) {
    const BitmapObject& normal = strips[0];
    const BitmapObject& lit = strips[1];
    int32_t result = -1;
    const int32_t slide_voice = cinter_sound_play(&sound_slide);
    cinter_mouse_hide();
    BitmapObject under{}, work{};
    // This early exit has to undo what was already started: the sound and the hidden pointer.
    if (!normal.pixels || items <= 0 ||
        !cinter_bitmap_capture(&under, y, x, normal.height, normal.width, 0)) {
        cinter_sound_stop(slide_voice);
        cinter_mouse_show();
        return -1;
    }
    cinter_bitmap_blit_part(&normal, 0, 0, 10, normal.width, y, x, 1);
    // Frames are put together in this picture and reach the screen in one blit.
    cinter_bitmap_create(&work, &under, 0, 0);

    bool broken_off = false;
    int mx = 0, my = 0, buttons = 0;
    // Copies the lowest rows of the strip to the top of the picture, so it seems to come down from
    // above. For a height of 100 the first step shows rows 96 to 99, the next 94 to 99.
    for (int32_t shown = 4; shown < normal.height; shown += 2) {
        plat_sleep_ms(SLIDE_STEP_MS);
        interface_idle_step();
        cinter_mouse_hide();
        cinter_bitmap_copy(&work, &normal, normal.height - shown, 0, shown, normal.width, 0, 0, 1);
        cinter_bitmap_blit(&work, y, x, 0);
        gk_mouse_state(&mx, &my, &buttons);
        if (outside(my, mx, area_top, area_left, area_bottom, area_right)) {
            broken_off = true;
            break;
        }
        // Back to the bare background, so that the next frame is not drawn over this one.
        cinter_bitmap_copy(&work, &under, 0, 0, under.height, under.width, 0, 0, 0);
    }
    if (!broken_off) {
        // The loop stops short of the full height, so the complete strip is drawn here.
        cinter_bitmap_copy(&work, &normal, 0, 0, normal.height, normal.width, 0, 0, 1);
        cinter_bitmap_blit(&work, y, x, 0);
        cinter_mouse_show();
        cinter_sound_stop(slide_voice);
        int32_t item = -1;
        for (;;) {
            plat_sleep_ms(1);
            gk_mouse_state(&mx, &my, &buttons);
            interface_idle_step();
            if (outside(my, mx, area_top, area_left, area_bottom, area_right)) break;
            // With y = 50, first_offset = 11 and pitch = 19, pointer row 100 gives 39 / 19 = item
            // 2. Rows above the first item count as the first, rows below the last as the last.
            int32_t now = (my - y - first_offset) / pitch;
            if (my - y - first_offset < 0) now = 0;
            if (now > items - 1) now = items - 1;
            if (now != item) {
                cinter_mouse_hide();
                // The first highlight has no earlier band to put back.
                if (item >= 0)
                    cinter_bitmap_blit_part(&normal, first_offset + pitch * item, 0, pitch,
                                            normal.width, y + first_offset + pitch * item, x, 0);
                cinter_sound_play(&sound_select);
                cinter_bitmap_blit_part(&lit, first_offset + pitch * now, 0, pitch, lit.width,
                                        y + first_offset + pitch * now, x, 0);
                cinter_mouse_show();
                item = now;
            }
            // An item has been set by now, so a click returns a valid one. A button already down
            // when the strip comes to rest chooses at once.
            if (buttons) {
                result = item;
                break;
            }
        }
    }
    // Needed for a slide that was broken off, whose sound is still playing.
    cinter_sound_stop(slide_voice);
    cinter_mouse_hide();
    cinter_bitmap_blit(&under, y, x, 0);
    cinter_mouse_show();
    cinter_bitmap_free(&under);
    cinter_bitmap_free(&work);
    // Without this wait the click that chose an item would also press a spot of the screen below.
    wait_for_buttons_released();
    return result;
}

// The tooltip call is not forced, so it removes only a tooltip whose time is up.
int32_t interface_idle_step() {
    cinter_video_step(&logo_video);
    cinter_cycle_step(&cycle_251);
    cinter_cycle_step(&cycle_252);
    cinter_cycle_step(&cycle_253);
    cinter_cycle_step(&screen_cycle);
    cinter_cycle_step(&cycle_254);
    cinter_cycle_step(&cycle_246);
    cinter_tooltip_clear(0, 1);
    return 0;
}
