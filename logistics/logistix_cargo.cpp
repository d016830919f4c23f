/*
 * Draws the cargo page and runs it through hotspot callbacks. logistix_cargo_screen loads the
 * pictures, draws the first category and stays in the event loop until the page ends, then frees
 * what it loaded. The callbacks share globals: cargo_category and first_item_shown decide what the
 * list shows, jettison_item and jettison_quantity what an eject removes. A scroll click or a new
 * pick from the category menu closes the jettison panel without ejecting and redraws the list.
 * Stock is read afresh from the player at each drawing, so a redraw after an eject is enough to
 * show the new count.
 */
#include "logistics/logistix_cargo.h"

#include <cstdio>
#include <string>

#include "computers/cinter_font.h"
#include "computers/cinter_iconbar.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_screen.h"
#include "computers/market.h"
#include "logistics/logistix.h"
#include "logistics/logistix_power.h"
#include "logistics/logistix_queries.h"
#include "logistics/menu_strips.h"
#include "platform/gkit.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/player_stock.h"

const char* const special_item_names[10] = {
    "HYPERION SUBSPACE DEVICE",   "TACYON ANAGRAM SHIELD", "TRANS-MATRIX CLOAKING DEVICE",
    "R.A.N.D.O.M. WEAPON",        "R.A.N.D.O.M. DECODER",  "KARANIAN MACH IV REACTOR",
    "ENHANCED NAVIGATION MODULE", "CELESTIAL ORB",         "J.A.C.",
    "PHASED ARRAY IOD",
};

namespace {

constexpr int32_t SPECIAL_CATEGORY = 6;
// A full page takes 21 rows of 15, so it runs from 75 to 390 and fits the list panel, which is 375
// high. The panel's width of 253 from column 44 ends at STOCK_END, where the counts are
// right-aligned.
constexpr int32_t LIST_TOP = 75, LIST_LEFT = 44, LIST_PITCH = 15, STOCK_END = 297;
constexpr int32_t ARROW_ROW = 71, ARROW_COLUMN = 300;
constexpr int32_t MENU_ROW = 40, MENU_CENTRE = 170;
enum { ARROW_UP = 0, ARROW_DOWN = 1 };

// The index is the bay number. bay_capacity, player_free_capacity and an item's storage class use
// the same numbering, so the order cannot change here alone.
const char* const bay_labels[4] = {
    "Cargo Bay 1:", "Cargo Bay 2:", "Weapon Bay 1:", "Weapon Bay 2:"};
const int32_t bay_capacity[4] = {7500, 7500, 250, 250};

// One past the last item of category k. It reads the start of the next category, so
// item_category_start needs an entry after the last category too.
int32_t category_end(int32_t k) {
    return item_category_start[k + 1];
}

int32_t stock_of(int32_t item) {
    return player_stock(gamer, item);
}

// The ten special names apply only while the special category is shown and the item lies in
// 331..340: item 333 gives entry 2. Other items take their name from the item table.
std::string cargo_name(int32_t item) {
    if (cargo_category == SPECIAL_CATEGORY && item >= SPECIAL_ITEM_FIRST &&
        item < SPECIAL_ITEM_FIRST + 10)
        return special_item_names[item - SPECIAL_ITEM_FIRST];
    return logistix_item_name(item);
}

// The bay to highlight for an item. An item outside the table gives -1, which matches no bay, so
// nothing is lit.
int32_t storage_class_of(int32_t item) {
    const uint8_t* rec = item >= 0 && item < ITEM_KINDS ? item_record(item) : nullptr;
    return rec ? item_storage_class(rec) : -1;
}

// An active arrow becomes a hotspot with its lit picture; an inactive one is only painted, so it
// cannot be clicked.
void arrow(int32_t which, bool active, int32_t y, int32_t x, int32_t list, int32_t id,
           HotSpotCallback callback) {
    if (active)
        cinter_hotspot_bitmap(&arrow_bitmaps[which][1], y, x, list, id, callback);
    else
        cinter_bitmap_blit(&arrow_bitmaps[which][0], y, x, 1);
}

// The jettison area cleared; with eject the quantity leaves the stock.
void close_jettison(bool eject) {
    cinter_hotspot_free_lists(4, 1);
    cinter_panel_open(275, 340, 150, 300);
    // The item and quantity are the ones last set by the jettison panel. The stock must change
    // before the list and the gauges below are drawn, or they would show the old figures.
    if (eject && gamer) {
        player_add_items(gamer, jettison_item, -jettison_quantity);
        logistix_draw_cargo_list();
    }
    logistix_draw_bay_labels(-1);
    logistix_draw_bay_gauges(-1);
}

}  // namespace

// The last item is inclusive and is cut at the category's end. With items 0..29, a page from 0
// ends at 20 and a page from 21 ends at 29.
int32_t logistix_cargo_last(int32_t category, int32_t first) {
    const int32_t end = category_end(category);
    return first + CARGO_PAGE_ITEMS >= end ? end - 1 : first + CARGO_PAGE_ITEMS - 1;
}

// Steps are whole pages, so from the category's start the first item stays on a page boundary.
// With items 0..29, down from 0 gives 21, down again stays at 21, and up returns to 0.
int32_t logistix_cargo_step(int32_t category, int32_t first, int32_t id) {
    if (id == -1) return first <= item_category_start[category] ? first : first - CARGO_PAGE_ITEMS;
    return first + CARGO_PAGE_ITEMS >= category_end(category) ? first : first + CARGO_PAGE_ITEMS;
}

// With a stock of 5, quantity 5 and id 1 stays at 5, quantity 1 and id -1 stays at 1, and id 0
// jumps to 5.
int32_t logistix_jettison_step(int32_t quantity, int32_t stock, int32_t id) {
    if (id == 0) return stock;
    const int32_t next = quantity + id;
    return next <= 0 || next > stock ? quantity : next;
}

// File numbers start at 1 and slots at 0: lxbut31.pcx, the lit picture of the third category, goes
// to slot 2 * 2 + 1 = 5.
void logistix_load_buttons() {
    char name[24];
    for (int32_t i = 1; i <= CARGO_CATEGORIES; ++i)
        for (int32_t j = 0; j < 2; ++j) {
            std::snprintf(name, sizeof name, "lxbut%d%d.pcx", int(i), int(j));
            logistix_load_picture(&cargo_pictures[2 * (i - 1) + j], name);
        }
}

void logistix_free_buttons() {
    for (int32_t k = 0; k < 2 * CARGO_CATEGORIES; ++k) cinter_bitmap_free(&cargo_pictures[k]);
}

// A null spot or an id outside the categories selects category 0; the page uses null for its first
// drawing. The first item must be set along with the category, since the list takes its range from
// both.
int32_t logistix_cargo_category(HotSpot* spot) {
    int32_t k = spot ? spot->id : 0;
    if (k < 0 || k >= CARGO_CATEGORIES) k = 0;
    cargo_category = int16_t(k);
    first_item_shown = item_category_start[k];
    logistix_draw_cargo_list();
    return 0;
}

void logistix_draw_cargo_list() {
    cinter_mouse_hide();
    cinter_panel_open(LIST_TOP, LIST_LEFT, 375, 253);
    cinter_hotspot_free_lists(2, 1);
    const int32_t k = cargo_category;
    BitmapObject& lit = cargo_pictures[2 * k + 1];
    // The lit picture is centred by its own width, and the category menu computes its left edge
    // the same way so that it opens over this spot.
    if (HotSpot* s = cinter_hotspot_bitmap(&lit, MENU_ROW, MENU_CENTRE - lit.width / 2, 3, 0,
                                           logistix_cargo_category_menu))
        s->flags |= HOTSPOT_HOVER;
    const int32_t first = first_item_shown;
    const int32_t last = logistix_cargo_last(k, first);
    arrow(ARROW_UP, first != item_category_start[k], ARROW_ROW, ARROW_COLUMN, 3, -1,
          logistix_cargo_scroll);
    int32_t row = LIST_TOP;
    for (int32_t item = first; item <= last; ++item, row += LIST_PITCH) {
        const int32_t stock = stock_of(item);
        gk_colour(stock > 0 ? 247 : 248);
        // Special items not aboard are left out, but the loop still advances the row, so each item
        // keeps its fixed place on the page.
        if (k == SPECIAL_CATEGORY && stock <= 0) continue;
        const std::string name = cargo_name(item);
        char count[16];
        std::snprintf(count, sizeof count, "%5d ", int(uint16_t(stock)));
        // Only stocked items become hotspots. The name and the count both carry the item number as
        // id, so a click on either opens the jettison panel for it.
        if (stock > 0) {
            cinter_hotspot_text_left(row, LIST_LEFT, name.c_str(), 3, item, logistix_jettison_open);
            cinter_hotspot_text_right(row, STOCK_END, count, 3, item, logistix_jettison_open);
        } else {
            cinter_text_left(row, LIST_LEFT, name.c_str());
            cinter_text_right(row, STOCK_END, count);
        }
    }
    arrow(ARROW_DOWN, last < category_end(k) - 1, ARROW_ROW + arrow_bitmaps[ARROW_UP][1].height,
          ARROW_COLUMN, 3, 1, logistix_cargo_scroll);
    cinter_mouse_show();
}

int32_t logistix_cargo_scroll(HotSpot* spot) {
    if (!spot) return 0;
    // The step comes from the spot's id, -1 or 1, and is applied before the redraw, which builds
    // the list from first_item_shown.
    first_item_shown = int16_t(logistix_cargo_step(cargo_category, first_item_shown, spot->id));
    cinter_mouse_hide();
    close_jettison(false);
    logistix_draw_cargo_list();
    cinter_mouse_show();
    return 0;
}

// Builds two temporary strips from the category pictures, lets the slide menu run over them and
// frees them whatever was chosen. A result outside the categories, or the current category, leaves
// the page as it was.
int32_t logistix_cargo_category_menu(HotSpot*) {
    const int32_t pitch = cargo_pictures[1].height + 1;
    const int32_t width = menu_strips_width(cargo_pictures, CARGO_CATEGORIES);
    BitmapObject strips[2] = {};
    menu_strips_from_pairs(strips, cargo_pictures, CARGO_CATEGORIES, pitch, width);
    const int32_t x0 = MENU_CENTRE - cargo_pictures[2 * cargo_category + 1].width / 2;
    const int32_t height = CARGO_CATEGORIES * pitch;
    const int32_t chosen = cinter_slide_menu(strips, MENU_ROW, x0, CARGO_CATEGORIES, 0, pitch, 35,
                                             x0 - 5, MENU_ROW + height + 10, x0 + width + 10);
    cinter_bitmap_free(&strips[0]);
    cinter_bitmap_free(&strips[1]);
    if (chosen >= 0 && chosen < CARGO_CATEGORIES && chosen != cargo_category) {
        cinter_mouse_hide();
        close_jettison(false);
        cargo_category = int16_t(chosen);
        first_item_shown = item_category_start[chosen];
        logistix_draw_cargo_list();
        cinter_mouse_show();
    }
    return 0;
}

// Opens the panel for the clicked row, replacing one already open. Rows are clickable only with
// stock, so the starting quantity of 1 is within range.
int32_t logistix_jettison_open(HotSpot* spot) {
    if (!spot) return 0;
    cinter_mouse_hide();
    jettison_item = spot->id;
    close_jettison(false);
    jettison_quantity = 1;
    const int32_t stock = stock_of(jettison_item);
    gk_colour(253);
    char text[64];
    std::snprintf(text, sizeof text, "%s  %d", cargo_name(jettison_item).c_str(),
                  int(uint16_t(stock)));
    cinter_text_left(275, 340, text);
    gk_colour(248);
    cinter_text_left(300, 340, "Quantity to Jettison:");
    logistix_draw_jettison_quantity();
    cinter_hotspot_bitmap(&cargo_pictures[CARGO_EJECT], 335, 340, 4, 1, logistix_jettison_close);
    cinter_hotspot_bitmap(&cargo_pictures[CARGO_CANCEL], 335, 427, 4, 0, logistix_jettison_close);
    // Both steps stay spots; their images say whether a step is possible.
    cinter_hotspot_bitmap(&arrow_bitmaps[ARROW_DOWN][jettison_quantity > 1 ? 1 : 0], 297, 550, 4,
                          -1, logistix_jettison_adjust);
    cinter_hotspot_bitmap(&arrow_bitmaps[ARROW_UP][stock > jettison_quantity ? 1 : 0], 297, 569, 4,
                          1, logistix_jettison_adjust);
    cinter_hotspot_bitmap(&cargo_pictures[CARGO_ALL], 315, 536, 4, 0, logistix_jettison_adjust);
    const int32_t c = storage_class_of(jettison_item);
    logistix_draw_bay_labels(c);
    logistix_draw_bay_gauges(c);
    cinter_mouse_show();
    return 0;
}

int32_t logistix_jettison_adjust(HotSpot* spot) {
    if (!spot) return 0;
    jettison_quantity =
        logistix_jettison_step(jettison_quantity, stock_of(jettison_item), spot->id);
    cinter_mouse_hide();
    logistix_draw_jettison_quantity();
    cinter_mouse_show();
    return 0;
}

int32_t logistix_jettison_close(HotSpot* spot) {
    cinter_mouse_hide();
    // The clicked spot sits in list 4, which close_jettison frees, so its id is tested before the
    // call. Eject carries id 1 and cancel id 0.
    close_jettison(spot && spot->id == 1);
    cinter_mouse_show();
    return 0;
}

void logistix_draw_jettison_quantity() {
    cinter_panel_open(300, 496, 16, 40);
    gk_colour(247);
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(jettison_quantity));
    cinter_text_right(300, 536, text);
    const int32_t stock = stock_of(jettison_item);
    cinter_bitmap_blit(&arrow_bitmaps[ARROW_DOWN][jettison_quantity > 1 ? 1 : 0], 297, 550, 1);
    cinter_bitmap_blit(&arrow_bitmaps[ARROW_UP][stock > jettison_quantity ? 1 : 0], 297, 569, 1);
}

void logistix_draw_bay_labels(int32_t highlighted) {
    for (int32_t k = 0; k < 4; ++k) {
        gk_colour(k == highlighted ? 253 : 250);
        cinter_text_left(90 + 25 * k, 340, bay_labels[k]);
    }
}

// The number is the free space, while the bar shows the used share: with 5000 free in a bay of
// 7500, 5000 is printed and the bar is drawn for 2500 of 7500.
void logistix_draw_bay_gauges(int32_t highlighted) {
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t y = 90 + 25 * k;
        cinter_panel_open(y, 550, 25, 40);
        const int32_t free_space = gamer ? player_free_capacity(gamer, k) : 0;
        char text[16];
        std::snprintf(text, sizeof text, "%d", int(free_space));
        gk_colour(k == highlighted ? 253 : 250);
        cinter_text_right(y, 590, text);
        const int32_t c = bay_capacity[k];
        logistix_draw_gauge(&gauge_frame, &gauge_fill, y, 452,
                            logistix_gauge_percent(c - free_space, c));
    }
}

// The category, jettison and gauge pictures must be loaded before the first drawing and stay
// loaded while the event loop runs, since the callbacks draw from them. The arrow pictures are not
// loaded here and must already be present.
int32_t logistix_cargo_screen() {
    cinter_mouse_hide();
    cinter_show_background("1_lo-car.pcx");
    logistix_set_fixed_colours();
    cinter_cycle_init(&screen_cycle, 250, 21, text_cycle_table, 5);
    logistix_load_buttons();
    char name[16];
    for (int32_t n = 0; n < 4; ++n) {
        std::snprintf(name, sizeof name, "lxrb%d.pcx", int(n));
        logistix_load_picture(&cargo_pictures[14 + n], name);
    }
    logistix_load_picture(&gauge_frame, "slider05.pcx");
    logistix_load_picture(&gauge_fill, "slider06.pcx");
    logistix_cargo_category(nullptr);
    logistix_draw_bay_labels(-1);
    logistix_draw_bay_gauges(-1);
    cinter_mouse_show();
    const int32_t result = cinter_event_loop();
    logistix_free_buttons();
    for (int32_t n = 14; n < LOGISTIX_CARGO_PICTURES; ++n) cinter_bitmap_free(&cargo_pictures[n]);
    cinter_bitmap_free(&gauge_frame);
    cinter_bitmap_free(&gauge_fill);
    return result;
}
