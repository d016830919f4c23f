/*
 * Shows a menu of five categories and, for the one chosen, its pages as full-screen pictures.
 * ruzori_database_screen loads the art and alternates between the menu and ruzori_db_pages: a
 * press on a category makes ruzori_db_button_hover return a number that carries its index, and
 * DATABASE_RETURN from the pages brings the menu back. Any other result ends the screen and is
 * handed to the caller. The art must be loaded before the menu is shown, because the menu takes
 * the size of its hotspots from the bitmaps.
 */
#include "computers/database.h"

#include <cstdio>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_iconbar.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_screen.h"
#include "computers/cinter_sound.h"
#include "computers/transit.h"
#include "core/mfs.h"
#include "core/paths.h"
#include "platform/gkit.h"

// Position of the menu button, file name pattern and number of pages. Files count from 1, so the
// first category runs from c_1.pcx to c_17.pcx.
const DatabaseCategory database_categories[DATABASE_CATEGORIES] = {
    {197, 79, "c_%d.pcx", 17},  {253, 80, "p_%d.pcx", 15},  {307, 77, "d_%d.pcx", 13},
    {190, 331, "w_%d.pcx", 10}, {246, 331, "i_%d.pcx", 33},
};

// The highlighted menu button, or -1 for none. Only a change of this value redraws buttons or
// plays the sound.
int32_t database_selected = -1;
// The category is -1 except while its pages are showing; the page counts from 0.
int32_t database_category = -1, database_page = 0;
// Kept outside the screen function because the hover callback plays it.
SoundEffect database_select_sound{};

namespace {

// The numbers are also the digits in the picture names gcdbb0.pcx to gcdbb3.pcx, so their order
// must follow the files.
enum : int32_t { NEXT_INACTIVE = 0, NEXT_ACTIVE = 1, PREVIOUS_INACTIVE = 2, PREVIOUS_ACTIVE = 3 };
constexpr int32_t BUTTON_ROW = 438;
constexpr int32_t RETURN_COLUMN = 20, PREVIOUS_COLUMN = 73, NEXT_COLUMN = 141;

struct DatabaseArt {
    BitmapObject buttons[DATABASE_CATEGORIES][2];  // normal, highlighted
    BitmapObject page_buttons[4];
    BitmapObject return_button;
} art{};

void draw_button(int32_t category, int32_t state) {
    if (category < 0 || category >= DATABASE_CATEGORIES) return;
    const DatabaseCategory& c = database_categories[category];
    cinter_mouse_hide();
    cinter_bitmap_blit(&art.buttons[category][state], c.row, c.column, 0);
    cinter_mouse_show();
}

void show_menu() {
    cinter_mouse_hide();
    cinter_show_screen_picture("dbasepic.pcx", nullptr);
    cinter_hotspot_free_lists(2, 1);
    for (int32_t k = 0; k < DATABASE_CATEGORIES; ++k) {
        const DatabaseCategory& c = database_categories[k];
        const BitmapObject& normal = art.buttons[k][0];
        // The hotspot may come back null; the button is then drawn all the same, only without a
        // response.
        if (HotSpot* s = cinter_hotspot_rect(c.row, c.column, c.row + normal.height,
                                             c.column + normal.width, 2, k, ruzori_db_button_hover))
            s->flags |= HOTSPOT_HOVER | HOTSPOT_ENDS_LOOP;
        cinter_bitmap_blit(&normal, c.row, c.column, 0);
    }
    // An empty rectangle with id -1, flagged for leaving: through it the hover callback hears that
    // no button is selected any more and takes the highlight away.
    if (HotSpot* s = cinter_hotspot_rect(0, 0, 0, 0, 2, -1, ruzori_db_button_hover))
        s->flags |= HOTSPOT_LEAVE;
    cinter_mouse_show();
}

}  // namespace

int32_t ruzori_db_button_hover(HotSpot* spot) {
    // A press opens the button pressed: the pointer may have reached it with
    // the button already down, when no hover call ran on it.
    if (spot->on == 1 && cinter_state.mouse_buttons && spot->id >= 0)
        return DATABASE_CATEGORY + spot->id;
    // Repeated calls on the same button stop here, so the sound plays once for each change.
    if (spot->id == database_selected) return 0;
    // The old button goes back to normal before the new one is highlighted. With id -1 only this
    // half happens, without a sound.
    if (database_selected != -1) draw_button(database_selected, 0);
    database_selected = spot->id;
    if (database_selected != -1) {
        cinter_sound_play(&database_select_sound);
        draw_button(database_selected, 1);
    }
    return 0;
}

// Shows one category from its first page until a result other than previous or next comes, and
// returns that result. A category out of range or without pages gives 0 at once.
int32_t ruzori_db_pages(int32_t category) {
    if (category < 0 || category >= DATABASE_CATEGORIES) return 0;
    const DatabaseCategory& c = database_categories[category];
    const int32_t n = c.pages;
    if (n <= 0) return 0;
    // A reference to the global, so database_page follows every turn of a page.
    int32_t& page = database_page;
    page = 0;
    database_category = category;
    int32_t r = 0;
    do {
        // Removes the menu's buttons on the first pass and the last page's buttons on later ones,
        // before new ones are registered.
        cinter_hotspot_free_lists(2, 1);
        char name[16];
        std::snprintf(name, sizeof name, c.page_format, int(page + 1));
        cinter_mouse_hide();
        cinter_show_screen_picture(name, nullptr);
        // The first page has no live previous button and the last no live next button; the
        // inactive picture fills the place.
        if (page > 0)
            cinter_hotspot_bitmap(&art.page_buttons[PREVIOUS_ACTIVE], BUTTON_ROW, PREVIOUS_COLUMN,
                                  2, DATABASE_PREVIOUS, nullptr);
        else
            cinter_bitmap_blit(&art.page_buttons[PREVIOUS_INACTIVE], BUTTON_ROW, PREVIOUS_COLUMN,
                               1);
        if (page + 1 < n)
            cinter_hotspot_bitmap(&art.page_buttons[NEXT_ACTIVE], BUTTON_ROW, NEXT_COLUMN, 2,
                                  DATABASE_NEXT, nullptr);
        else
            cinter_bitmap_blit(&art.page_buttons[NEXT_INACTIVE], BUTTON_ROW, NEXT_COLUMN, 1);
        cinter_hotspot_bitmap(&art.return_button, BUTTON_ROW, RETURN_COLUMN, 2, DATABASE_RETURN,
                              nullptr);
        cinter_mouse_show();
        r = cinter_event_loop();
        // The limits are tested again here, so the page stays within 0 and n - 1 whatever the loop
        // returns.
        if (r == DATABASE_PREVIOUS && page > 0) --page;
        if (r == DATABASE_NEXT && page + 1 < n) ++page;
    } while (r == DATABASE_PREVIOUS || r == DATABASE_NEXT);
    cinter_hotspot_free_lists(2, 1);
    database_category = -1;
    return r;
}

int32_t ruzori_database_screen() {
    database_active = 1;
    database_selected = -1;
    cinter_mouse_hide();
    SoundEffect open_sound{};
    cinter_sound_load(lib_frontend, "trans.wav", &open_sound);
    cinter_sound_play(&open_sound);
    gk_clear();
    screen_video_play(file_path(DIR_ANIM, "menutran.smk"), 0, -1, 0);

    cinter_mouse_hide();
    char name[16];
    for (int32_t k = 0; k < 4; ++k) {
        std::snprintf(name, sizeof name, "gcdbb%d.pcx", int(k));
        cinter_bitmap_load_pcx(lib_frontend, name, &art.page_buttons[k], nullptr);
    }
    cinter_bitmap_load_pcx(lib_frontend, "locra4.pcx", &art.return_button, nullptr);
    for (int32_t k = 0; k < DATABASE_CATEGORIES; ++k)
        for (int32_t s = 0; s < 2; ++s) {
            // The first digit is the category and the second the state, so dbbut21.pcx is category
            // 2 highlighted.
            std::snprintf(name, sizeof name, "dbbut%d%d.pcx", int(k), int(s));
            cinter_bitmap_load_pcx(lib_frontend, name, &art.buttons[k][s], nullptr);
        }
    cinter_sound_load(lib_frontend, "seldest.wav", &database_select_sound);

    int32_t r = 0;
    // The menu is built anew on each pass, since the pages have replaced both the picture and list
    // 2.
    do {
        show_menu();
        r = cinter_event_loop();
        // Only results in the category range open pages, and r then takes the pages' own result,
        // so leaving from a page ends this loop too.
        if (r >= DATABASE_CATEGORY && r < DATABASE_CATEGORY + DATABASE_CATEGORIES)
            r = ruzori_db_pages(r - DATABASE_CATEGORY);
    } while (r == DATABASE_RETURN);

    cinter_hotspot_free_lists(2, 1);
    for (auto& pair : art.buttons)
        for (BitmapObject& b : pair) cinter_bitmap_free(&b);
    for (BitmapObject& b : art.page_buttons) cinter_bitmap_free(&b);
    cinter_bitmap_free(&art.return_button);
    cinter_sound_free(&database_select_sound);
    cinter_sound_free(&open_sound);
    cinter_bitmap_free(&screen_background);
    database_active = 0;
    return r;
}
