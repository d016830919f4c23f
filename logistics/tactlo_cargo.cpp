/*
 * Moves goods between the ship's stock and the current holder (a shuttle, an ATV or the
 * transporter) and draws the cargo page for it. count_word finds the holder's counter; the load
 * and unload rules test it, change it together with the player's stock and return a TactloMove.
 * The click callbacks call a rule, then redraw the touched row and the gauges. A row's hot spot
 * carries the row number, so the item is that number plus tactlo_cargo_top, and scrolling or
 * changing category must rebuild the page.
 */
#include "logistics/tactlo_cargo.h"

#include <cstdio>
#include <string>

#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_iconbar.h"
#include "computers/cinter_screen.h"
#include "computers/interface.h"
#include "computers/market.h"
#include "computers/trade.h"
#include "logistics/logistix.h"
#include "logistics/logistix_cargo.h"
#include "logistics/logistix_power.h"
#include "logistics/logistix_queries.h"
#include "logistics/menu_strips.h"
#include "logistics/tactlo_bar.h"
#include "logistics/tactlo_drone.h"
#include "platform/gkit.h"
#include "player/carried_craft.h"
#include "player/craft_ops.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/player_stock.h"

// The shown category, the item in the top row and the category's last item, inclusive. A full
// tactlo_cargo_page sets all three together; scrolling moves the top alone.
int32_t tactlo_cargo_category = 0, tactlo_cargo_top = 0, tactlo_cargo_last = 41;

namespace {

constexpr int32_t SPECIAL_CATEGORY = 6;
constexpr int32_t ROW_TOP = 125, ROW_PITCH = 15;
constexpr int32_t ARROW_COLUMN = 375, MENU_ROW = 63, MENU_COLUMN = 167;
constexpr int32_t GAUGE_LABEL = 444, GAUGE_RIGHT = 597, GAUGE_CLEAR = 533;
constexpr int32_t HOLDER_GAUGE_ROW = 350;
// The largest value of the 16-bit count words.
constexpr int16_t COUNT_MAX = 32767;
const char* const bay_labels[4] = {
    "Cargo Bay 1:", "Cargo Bay 2:", "Weapon Bay 1:", "Weapon Bay 2:"};
// Rows, labels and capacities share one index, which is also the bay number given to
// player_free_capacity and the storage class of an item.
const int32_t bay_rows[4] = {185, 215, 245, 275};
const int32_t bay_capacity[4] = {7500, 7500, 250, 250};

// The holder's count word of a goods kind, null outside the holders.
int16_t* count_word(int32_t kind, int32_t index, int32_t item) {
    // The item limit covers all three holders, while the index matters for craft alone; the
    // transporter ignores it. A non-null answer also proves that gamer is set, which the callers
    // rely on.
    if (!gamer || item < 0 || item >= CRAFT_CARGO_KINDS) return nullptr;
    const bool craft = index >= 0 && index < 4;
    if (kind == KIND_SHUTTLE && craft) return &gamer->shuttles[index].cargo[item];
    if (kind == KIND_ATV && craft) return &gamer->atvs[index].cargo[item];
    if (kind == KIND_TRANSPORTER) return &gamer->transporter_store[item];
    return nullptr;
}

int32_t storage_class_of(int32_t item) {
    const uint8_t* rec = item >= 0 && item < ITEM_KINDS ? item_record(item) : nullptr;
    // An item without a record gets -1, which equals no bay number, so no bay label is highlighted
    // for it.
    return rec ? item_storage_class(rec) : -1;
}

int32_t weight_of(int32_t item) {
    const uint8_t* rec = item >= 0 && item < ITEM_KINDS ? item_record(item) : nullptr;
    return rec ? item_weight(rec) : 0;
}

// The background put back under a rectangle, opaque.
void restore_background(int32_t y, int32_t x, int32_t height, int32_t width) {
    cinter_bitmap_blit_part(&screen_background, y, x, height, width, y, x, 0);
}

void arrow(int32_t which, bool active, int32_t y, int32_t x, int32_t id, HotSpotCallback cb) {
    // An active arrow is a hot spot with the lit picture; an inactive one is just the dim picture
    // and takes no clicks.
    if (active)
        cinter_hotspot_bitmap(&arrow_bitmaps[which][1], y, x, 3, id, cb);
    else
        cinter_bitmap_blit(&arrow_bitmaps[which][0], y, x, 1);
}

void gauge(int32_t row, int32_t free, int32_t capacity) {
    const int32_t left = cinter_midpoint(GAUGE_LABEL, GAUGE_RIGHT) - gauge_frame.width / 2;
    // The gauge shows what is used, not what is free: an ATV with 350 of 500 free is drawn as 150
    // of 500.
    const int32_t used = capacity - free;
    logistix_draw_gauge(&gauge_frame, &gauge_fill, row, left,
                        logistix_gauge_percent(used, capacity));
}

// The row number picks the counts to refresh and the item picks the bay to highlight.
void after_move(int32_t row, int32_t item) {
    cinter_mouse_hide();
    tactlo_cargo_row(row, 1);
    tactlo_bay_gauges(item);
    cinter_mouse_show();
}

}  // namespace

int32_t tactlo_holder_capacity(int32_t kind) {
    // Used for the gauge; it has to agree with the totals behind tactlo_holder_free, or the used
    // share comes out wrong.
    if (kind == KIND_SHUTTLE || kind == KIND_TRANSPORTER) return 1500;
    return kind == KIND_ATV ? 500 : 0;
}

int32_t tactlo_holder_free(int32_t kind, int32_t index) {
    // Without a player or a known holder there is no space, so 0 is returned.
    if (!gamer) return 0;
    const bool craft = index >= 0 && index < 4;
    if (kind == KIND_SHUTTLE && craft) return shuttle_free_capacity(gamer, index);
    if (kind == KIND_ATV && craft) return atv_free_capacity(gamer, index);
    if (kind == KIND_TRANSPORTER) return transporter_free_space();
    return 0;
}

int32_t tactlo_holder_count(int32_t kind, int32_t index, int32_t item) {
    const int16_t* w = count_word(kind, index, item);
    // A missing or negative count reads as 0.
    return w && *w > 0 ? *w : 0;
}

bool tactlo_holder_has_cargo() {
    for (int32_t k = 0; k < GOODS_KINDS; ++k)
        if (tactlo_holder_count(holder_kind, holder_index, k) > 0) return true;
    return false;
}

TactloMove tactlo_cargo_load(int32_t item) {
    int16_t* w = count_word(holder_kind, holder_index, item);
    // An unknown holder or item, or an empty stock, is reported as nothing to do, before space is
    // considered.
    if (!w || player_stock(gamer, item) == 0) return TACTLO_NOTHING;
    // A kind of weight 0 passes every space test: the count itself is the
    // limit.
    if (tactlo_holder_free(holder_kind, holder_index) < weight_of(item) || *w >= COUNT_MAX)
        return TACTLO_NO_SPACE;
    // Both sides change after all tests have passed, so a refused load alters neither. A negative
    // count is taken as 0 first: -2 becomes 1, not -1.
    player_add_items(gamer, item, -1);
    *w = int16_t((*w > 0 ? *w : 0) + 1);
    return TACTLO_MOVED;
}

TactloMove tactlo_cargo_unload(int32_t item) {
    int16_t* w = count_word(holder_kind, holder_index, item);
    // The ship must have room for one more before the holder gives it up. A full bay returns
    // TACTLO_NOTHING, the same as an empty holder.
    if (!w || *w <= 0 || player_item_overflow(gamer, item, 1) != 0) return TACTLO_NOTHING;
    player_add_items(gamer, item, 1);
    --*w;
    return TACTLO_MOVED;
}

bool tactlo_unload_all_items(int32_t kind, int32_t index) {
    bool left = false;
    for (int32_t k = 0; k < GOODS_KINDS; ++k) {
        int16_t* w = count_word(kind, index, k);
        // Goes unit by unit so that a bay takes as much as fits: of 10 held with room for 4, 6
        // stay and the answer is true. The break ends this kind alone, since later kinds may
        // belong in another bay.
        while (w && *w > 0) {
            if (player_item_overflow(gamer, k, 1) != 0) {
                left = true;
                break;
            }
            player_add_items(gamer, k, 1);
            --*w;
        }
    }
    return left;
}

void tactlo_cargo_page(int32_t c, int32_t full) {
    cinter_mouse_hide();
    if (full) {
        // A category outside the table becomes 0.
        tactlo_cargo_category = c >= 0 && c < CARGO_CATEGORIES ? c : 0;
        tactlo_cargo_top = item_category_start[tactlo_cargo_category];
        // The end comes from the next category's start, so the table needs one entry beyond the
        // last category. Starts of 10 and 24 give items 10 to 23.
        tactlo_cargo_last = item_category_start[tactlo_cargo_category + 1] - 1;
        cinter_panel_open(63, 25, 387, 375);
        gk_colour(250);
        cinter_font_select(nullptr);
        cinter_text_left(99, 29, "IN STOCK");
        cinter_text_left(99, 110, "ITEM");
        cinter_text_right(99, 340, craft_location_label(holder_kind, holder_index));
        gk_fill_rect(29, 340, 113, 113);
        gk_fill_rect(29, 340, 115, 115);
    } else {
        // A partial page keeps the headings, category and scroll position and clears the rows area
        // alone.
        cinter_panel_open(ROW_TOP, 25, 262, 375);
    }
    // The old controls must go before new ones are added, or both sets would answer clicks.
    cinter_hotspot_free_lists(3, 1);
    // The button stays clickable when dim; tactlo_unload_all then says that there is no cargo.
    cinter_hotspot_bitmap(&tactlo_unload_all_pictures[tactlo_holder_has_cargo() ? 1 : 0], 387, 167,
                          3, 0, tactlo_unload_all);
    // Category pictures come in pairs, so category 3 has its lit one at index 7.
    BitmapObject& lit = cargo_pictures[2 * tactlo_cargo_category + 1];
    if (HotSpot* s = cinter_hotspot_bitmap(&lit, MENU_ROW, MENU_COLUMN, 3, 0, tactlo_category_menu))
        s->flags |= HOTSPOT_HOVER;
    // The arrow ids are signed steps of one page. If a page had 10 rows, items 20 to 35 would
    // allow a step down from top 20 (30 <= 35) but not from 30 (40 > 35).
    arrow(0, tactlo_cargo_top > item_category_start[tactlo_cargo_category], 94, ARROW_COLUMN,
          -TACTLO_CARGO_ROWS, tactlo_cargo_scroll);
    arrow(1, tactlo_cargo_top + TACTLO_CARGO_ROWS <= tactlo_cargo_last, 110, ARROW_COLUMN,
          TACTLO_CARGO_ROWS, tactlo_cargo_scroll);
    // Rows past the category's end return at once and leave the panel empty there.
    for (int32_t i = 0; i < TACTLO_CARGO_ROWS; ++i) tactlo_cargo_row(i, 0);
    tactlo_bay_gauges(-1);
    tactlo_shuttle_pictures();
    cinter_mouse_show();
}

void tactlo_cargo_row(int32_t i, int32_t redraw) {
    const int32_t y = ROW_TOP + ROW_PITCH * i;
    const int32_t item = tactlo_cargo_top + i;
    // Tested before the mouse is hidden, so this early return leaves no hide unmatched.
    if (item > tactlo_cargo_last) return;
    const int32_t stock = player_stock(gamer, item);
    const int32_t held = tactlo_holder_count(holder_kind, holder_index, item);
    cinter_mouse_hide();
    // A redraw restores the background under the two numbers alone; the arrows at the row's end
    // stay as they are.
    if (redraw) {
        restore_background(y, 29, 15, 82);
        restore_background(y, 280, 15, 61);
    } else {
        cinter_panel_open(y, 29, 15, 352);
    }
    cinter_font_select(nullptr);
    const bool any = stock != 0 || held != 0;
    // In the special category a kind that is neither in stock nor held leaves its row blank.
    // Elsewhere its name and zeros appear in the dim colour 8.
    if (any || tactlo_cargo_category != SPECIAL_CATEGORY) {
        gk_colour(any ? 250 : 8);
        char number[16];
        std::snprintf(number, sizeof number, "%d", int(stock));
        cinter_text_right(y, 79, number);
        cinter_text_left(y, 110, logistix_item_name(item).c_str());
        std::snprintf(number, sizeof number, "%d", int(held));
        cinter_text_right(y, 340, number);
    }
    // Arrows are made on the first draw alone. A single move keeps the sum of stock and held, so a
    // row that had them still needs them, and adding them on each redraw would pile up hot spots.
    if (!redraw && any) {
        cinter_hotspot_bitmap(&arrow_bitmaps[0][1], y, 343, 3, i, tactlo_load_one);
        cinter_hotspot_bitmap(&arrow_bitmaps[1][1], y, 360, 3, i, tactlo_unload_one);
    }
    cinter_mouse_show();
}

void tactlo_bay_gauges(int32_t item) {
    // Passing -1 highlights no bay, as when the page is first drawn.
    const int32_t lit = item < 0 ? -1 : storage_class_of(item);
    cinter_mouse_hide();
    cinter_font_select(nullptr);
    char number[16];
    for (int32_t n = 0; n < 4; ++n) {
        const int32_t y = bay_rows[n];
        const int32_t free = gamer ? player_free_capacity(gamer, n) : 0;
        // The old number is wiped first, because a shorter one, such as 95 after 100, would leave
        // a digit behind.
        restore_background(y, GAUGE_CLEAR, 16, 61);
        gk_colour(n == lit ? 253 : 250);
        std::snprintf(number, sizeof number, "%d", int(free));
        cinter_text_right(y, GAUGE_RIGHT, number);
        cinter_text_left(y, GAUGE_LABEL, bay_labels[n]);
        gauge(y + 13, free, bay_capacity[n]);
    }
    // The holder's own gauge follows the four bays and keeps the highlight colour, whichever item
    // moved.
    const int32_t free = tactlo_holder_free(holder_kind, holder_index);
    restore_background(HOLDER_GAUGE_ROW, GAUGE_CLEAR, 16, 61);
    gk_colour(253);
    cinter_text_left(HOLDER_GAUGE_ROW, GAUGE_LABEL,
                     craft_location_label(holder_kind, holder_index));
    std::snprintf(number, sizeof number, "%d", int(free));
    cinter_text_right(HOLDER_GAUGE_ROW, GAUGE_RIGHT, number);
    gauge(HOLDER_GAUGE_ROW + 13, free, tactlo_holder_capacity(holder_kind));
    cinter_mouse_show();
}

int32_t tactlo_load_one(HotSpot* spot) {
    if (!spot) return 0;
    const int32_t item = tactlo_cargo_top + spot->id;
    const TactloMove m = tactlo_cargo_load(item);
    // Lack of space is the one refusal that is announced; TACTLO_NOTHING passes silently and
    // redraws nothing.
    if (m == TACTLO_NO_SPACE) trade_status_message("INSUFFICIENT SPACE AVAILABLE");
    if (m == TACTLO_MOVED) after_move(spot->id, item);
    return 0;
}

int32_t tactlo_unload_one(HotSpot* spot) {
    if (!spot) return 0;
    const int32_t item = tactlo_cargo_top + spot->id;
    // A refused unload gives no message and leaves the row as drawn.
    if (tactlo_cargo_unload(item) == TACTLO_MOVED) after_move(spot->id, item);
    return 0;
}

int32_t tactlo_unload_all(HotSpot*) {
    if (!tactlo_holder_has_cargo()) {
        trade_status_message("NO CARGO TO UNLOAD");
        return 0;
    }
    const bool left = tactlo_unload_all_items(holder_kind, holder_index);
    trade_status_message(left ? "INSUFFICIENT SPACE TO UNLOAD ALL ITEMS" : "ALL ITEMS UNLOADED");
    // Any number of rows may have changed, so the page is redrawn, keeping its category and scroll
    // position.
    tactlo_cargo_page(tactlo_cargo_category, 0);
    return 0;
}

int32_t tactlo_cargo_scroll(HotSpot* spot) {
    if (!spot) return 0;
    // No range check is needed: the top starts at the category's start and moves in whole pages,
    // and an arrow is clickable just when its step stays inside. The id must be read before the
    // redraw frees the spot's list.
    tactlo_cargo_top += spot->id;
    tactlo_cargo_page(tactlo_cargo_category, 0);
    return 0;
}

int32_t tactlo_category_menu(HotSpot*) {
    // One extra pixel separates the entries; the strips and the slide menu must use the same pitch
    // for clicks to match the pictures.
    const int32_t pitch = cargo_pictures[1].height + 1;
    const int32_t width = menu_strips_width(cargo_pictures, CARGO_CATEGORIES);
    BitmapObject strips[2] = {};
    menu_strips_from_pairs(strips, cargo_pictures, CARGO_CATEGORIES, pitch, width);
    const int32_t chosen =
        cinter_slide_menu(strips, MENU_ROW, MENU_COLUMN, CARGO_CATEGORIES, 0, pitch, 58, 162,
                          strips[0].height + 73, strips[0].width + 177);
    cinter_bitmap_free(&strips[0]);
    cinter_bitmap_free(&strips[1]);
    // No choice, or the category already shown, leaves the page and its scroll position alone. A
    // new category needs the full page to reset its item range.
    if (chosen >= 0 && chosen < CARGO_CATEGORIES && chosen != tactlo_cargo_category)
        tactlo_cargo_page(chosen, 1);
    return 0;
}
