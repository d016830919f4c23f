/*
 * Runs the starstation's trade screen, where goods are bought and sold and crew recruited one unit
 * at a time for the craft under command. trade_screen loads the pictures, fills the file-wide page
 * state and enters the event loop; from then on hotspot handlers do the work, finding an item kind
 * by adding a spot's row number to the first kind shown. A click goes through trade_buy_one or
 * trade_sell_one, which check everything before changing market stock, money and holdings, and
 * then the touched row, finances and bays are redrawn. Scrolling and category changes rebuild the
 * rows and their spots through draw_page.
 */
#include "computers/trade.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_iconbar.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_screen.h"
#include "computers/interface.h"
#include "computers/market.h"
#include "core/mfs.h"
#include "logistics/logistix.h"
#include "logistics/logistix_cargo.h"
#include "logistics/logistix_docked.h"
#include "logistics/logistix_power.h"
#include "logistics/logistix_queries.h"
#include "platform/gkit.h"
#include "player/craft_ops.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "shell/handover.h"

namespace {

constexpr int32_t PERSONNEL = 6;  // the category of the crew groups
constexpr int32_t PERSONNEL_FIRST = 351, PERSONNEL_LAST = 354;
constexpr int32_t ROWS = 15, ROWS_TOP = 110, ROW_PITCH = 15;
constexpr int32_t BUY_COLUMN = 412, SELL_COLUMN = 460;
constexpr int32_t TEXT_COLOUR = 250, DIM_COLOUR = 8, HIGHLIGHT = 253, MESSAGE_COLOUR = 254;
constexpr int32_t CARGO_KINDS = 341;
constexpr int32_t MOST_ABOARD = 20;
constexpr int32_t MOST_PER_PURCHASE = 50000;
constexpr int16_t NO_DUTY = 0x7fff;
constexpr int32_t SHUTTLE_LOCATION_BASE = 46;  // SHUTTLE 1..4 are locations 47..50
constexpr int32_t SHUTTLE_DUTY_BASE = 322;     // aboard shuttle 1..4: duties 327..330
constexpr int32_t NOT_PLACED = -1;
constexpr int32_t NOBODY = 255;
// Market stock is a 16-bit count read as unsigned, so this is the highest value it can hold.
constexpr uint16_t MOST_MARKET = 65535;

// The roster places of the crew groups that can be recruited.
struct Group {
    int32_t first, last;
};
// Both ends are inclusive, so 17 to 36 is 20 places and 77 to 116 is 40, the same limits
// shuttle_crew_room uses. An unknown kind gets 0 to -1, an empty range that makes the placing
// loops in trade_transfer run zero times.
Group group_of(int32_t kind) {
    switch (kind) {
        case 351:
            return {17, 36};
        case 352:
            return {37, 56};
        case 353:
            return {57, 76};
        case 354:
            return {77, 116};
        default:
            return {0, -1};
    }
}

// What the page shows.
struct Page {
    int32_t category;
    // Inclusive range of item kinds in the category; draw_row stops at last_kind.
    int32_t first_kind, last_kind;
    // The kind in row 0. Scrolling moves it by ROWS, and the row handlers add their spot id to it.
    int32_t first_shown;
    int32_t described;  // -1 none
    // Whose stock is shown and traded; set once by trade_screen before the first draw.
    TradeHolder holder;
};
// Hotspot handlers receive nothing but their spot, so the page they act on has to live at file
// scope.
Page page{};

FontHandle crystl14{}, cognac10{};
BitmapObject personnel_pictures[2] = {};  // normal, highlighted
BitmapObject row_buttons[3][2] = {};      // buy, sell, recruit x dim, lit
// Filled by show_page_picture and read by the opening fade in trade_screen.
uint8_t page_palette[768];

bool personnel_page() {
    return page.category == PERSONNEL;
}

// Returns a pointer into the shared table, not a copy, or null when the table is absent or the
// kind lies outside it. Callers use the null as their test for an unknown item.
uint8_t* item_of(int32_t kind) {
    return items_table && kind >= 0 && kind < ITEMS_RECORDS
               ? items_table + size_t(kind) * ITEMS_RECORD_SIZE
               : nullptr;
}
int32_t price_of(int32_t kind) {
    const uint8_t* item = item_of(kind);
    return item ? item_price(item) : 0;
}
uint16_t market_count(int32_t kind) {
    // The field is signed, so a stock of 40000 is stored as -25536; the cast turns it back into
    // 40000. Reading the field directly would show large stocks as negative.
    return uint16_t(gamer->market_stock[kind]);
}

// Money sums are made in 64 bits and pinned to the 32-bit limits here, so a very large balance
// stops at the limit instead of wrapping round.
int32_t held_to_int32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

void colour(int32_t c) {
    cinter_colour_role(c);
}

void text_int(int32_t y, int32_t x, int32_t alignment, int32_t value) {
    // The longest value, -2147483648, takes 11 characters and a terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%" PRId32, value);
    cinter_text(y, x, alignment, text);
}

int32_t group_active(int32_t kind) {
    return player_stock(gamer, kind);
}

// The free crew places of a shuttle for a recruit of that group.
int32_t shuttle_crew_room(int32_t shuttle, int32_t kind) {
    // Two limits apply: unfilled places in the recruit's group and free places aboard. With 30 of
    // group 354 active, the group leaves 40 - 30 = 10; with 15 people aboard, the shuttle leaves
    // 20 - 15 = 5, so the answer is 5. Kinds outside 351 to 356 keep a room of 0.
    int32_t room = 0;
    if (kind >= 351 && kind <= 353) room = 20 - group_active(kind);
    if (kind >= 354 && kind <= 356) room = 40 - group_active(kind);
    room = std::min(room, MOST_ABOARD);
    int32_t aboard = 0;
    while (aboard < MOST_ABOARD && crew_find_on_shuttle(gamer, shuttle, aboard) != NOBODY) ++aboard;
    return std::min(room, MOST_ABOARD - aboard);
}

void draw_bays(int32_t highlighted);
void describe(int32_t kind);
void draw_page(int32_t category, bool full);
int32_t trade_page_tab(HotSpot* spot);
int32_t trade_category_menu(HotSpot* spot);
int32_t trade_scroll(HotSpot* spot);
int32_t trade_buy(HotSpot* spot);
int32_t trade_sell(HotSpot* spot);
int32_t trade_row_hover(HotSpot* spot);

// Row 0..14 of the list; a redraw puts its texts back over the background
// and leaves its buttons as they are.
void draw_row(int32_t row, bool redraw) {
    const int32_t top = ROWS_TOP + ROW_PITCH * row;
    const int32_t kind = page.first_shown + row;
    // The last page of a category can be short; the rows past its end get neither text nor spots.
    if (kind > page.last_kind) return;
    const uint16_t market = market_count(kind);
    const int32_t held = holder_item_count(page.holder.kind, page.holder.craft, kind);
    // A row is lit when there is something to buy or something to sell, and dim when both counts
    // are zero.
    const int32_t lit = market != 0 || held != 0 ? 1 : 0;
    if (redraw) {
        // The background goes back in two pieces, columns 55 to 360 here and from the right edge
        // of the sell button to 580 below, so the button pictures between them are not wiped.
        cinter_bitmap_blit_part(&screen_background, top, 55, ROW_PITCH, 306, top, 55, 0);
        const int32_t right = SELL_COLUMN + row_buttons[1][0].width;
        // Guards the width 580 - right + 1, which would be zero or less if the button reached past
        // column 580.
        if (right <= 580)
            cinter_bitmap_blit_part(&screen_background, top, right, ROW_PITCH, 580 - right + 1, top,
                                    right, 0);
    } else {
        cinter_panel_open(top, 55, ROW_PITCH, 526);
        if (personnel_page()) {
            // The spot carries the row as its id, not the item kind, so it stays right only while
            // first_shown is unchanged; scrolling therefore rebuilds the spots.
            if (HotSpot* s =
                    cinter_hotspot_bitmap(&row_buttons[2][lit], top, BUY_COLUMN, 3, row, trade_buy))
                s->flags |= HOTSPOT_HOVER;
        } else {
            if (HotSpot* s =
                    cinter_hotspot_bitmap(&row_buttons[0][lit], top, BUY_COLUMN, 3, row, trade_buy))
                s->flags |= HOTSPOT_HOVER;
            if (HotSpot* s = cinter_hotspot_bitmap(&row_buttons[1][lit], top, SELL_COLUMN, 3, row,
                                                   trade_sell))
                s->flags |= HOTSPOT_HOVER;
        }
    }
    cinter_font_select(nullptr);
    colour(lit ? TEXT_COLOUR : DIM_COLOUR);
    const int32_t y = top + 2;
    text_int(y, 580, ALIGN_RIGHT, market);
    const uint8_t* item = item_of(kind);
    cinter_text(y, 55, ALIGN_LEFT, item ? item_name(item) : "");
    text_int(y, 284, ALIGN_RIGHT, price_of(kind));
    text_int(y, 360, ALIGN_RIGHT, held);
}

// The storage labels with their gauges and free figures.
void draw_bays(int32_t highlighted) {
    static const char* const BAY_LABELS[4] = {
        "Cargo Bay 1:", "Cargo Bay 2:", "Weapon Bay 1:", "Weapon Bay 2:"};
    // The player's own ship has four separate bays, while any other craft is drawn as one entry
    // under its own name.
    const int32_t entries = page.holder.kind == 0 ? 4 : 1;
    for (int32_t i = 0; i < entries; ++i) {
        // Two entries to a line: entry 3 lands at row 350 + 25 = 375, column 175. A single entry
        // is centred between the two columns at 105.
        const int32_t row = 350 + 25 * (i / 2);
        const int32_t column = entries == 1 ? 105 : (i % 2 ? 175 : 35);
        cinter_font_select(&cognac10);
        const int32_t c = i == highlighted ? HIGHLIGHT : TEXT_COLOUR;
        colour(c);
        cinter_text(row, column, ALIGN_LEFT,
                    entries == 4 ? BAY_LABELS[i]
                                 : craft_location_label(page.holder.kind, page.holder.craft));
        int32_t capacity = 0, free = 0;
        switch (page.holder.kind) {
            case 0:
                // The capacities in this switch serve the gauge's percentage; the free figure
                // comes from the stock functions.
                capacity = i < 2 ? 7500 : 250;
                free = player_free_capacity(gamer, i);
                break;
            case 2:
                capacity = 1500;
                free = shuttle_free_capacity(gamer, page.holder.craft);
                break;
            case 3:
                capacity = 500;
                free = atv_free_capacity(gamer, page.holder.craft);
                break;
            default:  // an interceptor holds no cargo: its label only
                // This continues the loop, not just the switch. It also keeps the zero capacity
                // away from the division below.
                continue;
        }
        // The gauge shows the used share: with 6000 of 7500 free, 1500 * 100 / 7500 gives 20 per
        // cent.
        logistix_draw_gauge(&gauge_frame, &gauge_fill, row + 14, column + 30,
                            int32_t(int64_t(capacity - free) * 100 / capacity));
        cinter_panel_open(row, column + 85, 14, 30);
        colour(c);
        text_int(row, column + 115, ALIGN_RIGHT, free);
    }
}

const char* storage_name(int32_t kind, uint8_t storage_class) {
    switch (storage_class) {
        case 0:
            return "Cargo Bay 1";
        case 1:
            return "Cargo Bay 2";
        case 2:
            return "Weapon Bay 1";
        case 3:
            return "Weapon Bay 2";
        case 4:
            return "Crew's Quarters";
        case 5:
            // Class 5 covers several places, so the item kind decides the name; kinds other than
            // these two are shown as fuel.
            return kind == 168   ? "Interceptor Bays"
                   : kind == 225 ? "Shuttle Launch Bay"
                                 : "Fuel Tank";
        default:
            return "";
    }
}

// The description panel of an item kind, or cleared for -1.
void describe(int32_t kind) {
    // Hover handlers can ask for the same kind repeatedly, and this test spares the panel a redraw
    // each time. It relies on page.described matching what is on screen, so code that wipes the
    // panel must reset it too.
    if (kind == page.described) return;
    page.described = kind;
    cinter_mouse_hide();
    // Clearing comes before the item test, so an unknown kind or -1 leaves an empty panel.
    cinter_bitmap_blit_part(&screen_background, 350, 340, 100, 290, 350, 340, 0);
    const uint8_t* item = item_of(kind);
    if (!item) {
        cinter_mouse_show();
        return;
    }
    const ItemRecord r = item_record_fields(item);
    const bool personnel = personnel_page();
    cinter_font_select(&cognac10);
    colour(TEXT_COLOUR);
    int32_t y = 350;
    // Prints one label and value and moves down 14 rows. Six lines at most use 84 rows, which fits
    // the 100 rows cleared above.
    auto line = [&y](const char* label, const char* value) {
        cinter_text(y, 340, ALIGN_LEFT, label);
        cinter_text(y, 580, ALIGN_RIGHT, value);
        y += 14;
    };
    // One buffer serves price and weight in turn; this works because line draws the text before
    // the buffer is written again.
    char number[16];
    line(personnel ? "Position:" : "Item:", r.name);
    std::snprintf(number, sizeof number, "%" PRId32, r.price);
    line(personnel ? "Fee:" : "Price:", number);
    line(personnel ? "Location:" : "Storage Loc:", storage_name(kind, r.storage_class));
    if (!personnel) {
        std::snprintf(number, sizeof number, "%d", int(r.weight));
        line("Displacement:", number);
    }
    // Empty fields are left out altogether, so a following line moves up instead of leaving a gap.
    if (r.origin[0]) line("Technology:", r.origin);
    if (r.trade_text[0]) line("System:", r.trade_text);
    cinter_mouse_show();
}

// Repaints what a trade of one unit can change and leaves the spots in place, since the handler
// that called it is still using its spot.
void after_trade(HotSpot* spot, int32_t kind) {
    cinter_mouse_hide();
    draw_row(spot->id, true);
    colour(TEXT_COLOUR);
    logistix_draw_finances();
    const uint8_t* item = item_of(kind);
    // For the ship, storage classes 0 to 3 are also the bay numbers, so the bay that changed
    // lights up; classes 4 and 5 match none. Other craft have just entry 0, which is highlighted
    // after any trade.
    draw_bays(page.holder.kind == 0 && item ? item_storage_class(item) : 0);
    trade_row_hover(spot);
    cinter_mouse_show();
}

int32_t trade_buy(HotSpot* spot) {
    // The spot has the hover flag, so this handler also runs without a click; then it must
    // describe the item and not trade.
    if (!cinter_state.mouse_buttons) return trade_row_hover(spot);
    const int32_t kind = page.first_shown + spot->id;
    // A null result means the trade went through; otherwise the text is the reason, and nothing on
    // the page needs redrawing.
    if (const char* refused = trade_buy_one(page.holder, kind, personnel_page()))
        trade_status_message(refused);
    else
        after_trade(spot, kind);
    return 0;
}

int32_t trade_sell(HotSpot* spot) {
    // As in trade_buy, a call without a mouse button is a hover, not a sale.
    if (!cinter_state.mouse_buttons) return trade_row_hover(spot);
    const int32_t kind = page.first_shown + spot->id;
    if (const char* refused = trade_sell_one(page.holder, kind, personnel_page()))
        trade_status_message(refused);
    else
        after_trade(spot, kind);
    return 0;
}

int32_t trade_row_hover(HotSpot* spot) {
    // When the pointer leaves the spot, -1 clears the panel.
    describe(spot->on ? page.first_shown + spot->id : -1);
    return 0;
}

int32_t trade_scroll(HotSpot* spot) {
    // The arrow's id is the distance to move, -15 or 15. It is read before draw_page, which frees
    // the list holding this spot.
    page.first_shown += spot->id;
    draw_page(page.category, false);
    return 0;
}

BitmapObject* category_picture(int32_t category, int32_t lit) {
    // Cargo pictures lie in pairs, dim then lit, so category 3 lit is entry 7. Personnel has its
    // own pair outside that array.
    return category == PERSONNEL ? &personnel_pictures[lit] : &cargo_pictures[2 * category + lit];
}

int32_t trade_category_menu(HotSpot*) {
    // One extra row separates the stacked pictures, and the same pitch must go to the slide menu
    // so that its entries line up with the strip.
    const int32_t pitch = cargo_pictures[1].height + 1;
    int32_t width = 0;
    for (int32_t k = 0; k < 7; ++k) width = std::max(width, cargo_pictures[2 * k + 1].width);
    BitmapObject strips[2] = {};
    for (int32_t lit = 0; lit < 2; ++lit) {
        // Two equal strips are built, one of normal and one of highlighted pictures, and both are
        // released once the choice is made.
        cinter_bitmap_create(&strips[lit], nullptr, 7 * pitch, width);
        for (int32_t k = 0; k < 7; ++k) {
            const BitmapObject* p = category_picture(k, lit);
            cinter_bitmap_copy(&strips[lit], p, 0, 0, p->height, p->width, k * pitch, 0, 0);
        }
    }
    const int32_t chosen = cinter_slide_menu(strips, 40, 230, 7, 0, pitch, 35, 225,
                                             strips[0].height + 50, width + 240);
    cinter_bitmap_free(&strips[0]);
    cinter_bitmap_free(&strips[1]);
    // A result outside 0 to 6, or the category already shown, leaves the page and its scroll
    // position alone.
    if (chosen >= 0 && chosen < 7 && chosen != page.category) draw_page(chosen, true);
    return 0;
}

// The goods page of a category: in full, or its rows only (scrolling).
void draw_page(int32_t category, bool full) {
    cinter_mouse_hide();
    cinter_font_select(nullptr);
    logistix_draw_finances();
    draw_bays(-1);
    describe(-1);
    if (full) {
        page.category = category;
        page.first_kind = category == PERSONNEL ? PERSONNEL_FIRST : item_category_start[category];
        // Goods categories lie one after another, so a category ends just before the next one
        // starts: with starts of 40 and 75 it covers 40 to 74. This needs a table entry beyond the
        // last goods category.
        page.last_kind =
            category == PERSONNEL ? PERSONNEL_LAST : item_category_start[category + 1] - 1;
        page.first_shown = page.first_kind;
        cinter_panel_open(40, 55, 310, 555);
        colour(TEXT_COLOUR);
        cinter_font_select(&cognac10);
        cinter_text(86, 55, ALIGN_LEFT, "ITEM DESCRIPTION");
        cinter_text(86, 284, ALIGN_RIGHT, "PRICE");
        cinter_text(86, 360, ALIGN_RIGHT, "QTY");
        cinter_text(86, 580, ALIGN_RIGHT, "QTY");
        cinter_text(72, 360, ALIGN_CENTRE,
                    craft_location_label(page.holder.kind, page.holder.craft));
        cinter_text(72, 580, ALIGN_RIGHT, "STARSTATION");
        for (const int32_t y : {100, 102}) {
            gk_move(55, y);
            gk_line_to(580, y);
        }
    } else {
        // Scrolling reopens the area from row 110 down to 349, which leaves the headings and the
        // double line above it standing.
        cinter_panel_open(110, 55, 240, 545);
    }
    // Old row, arrow and menu spots must go before new ones are added, or a click could reach a
    // row that is no longer shown. The page tabs are registered under 1 and have to outlast this
    // call.
    cinter_hotspot_free_lists(2, 1);
    if (HotSpot* s = cinter_hotspot_bitmap(category_picture(page.category, 1), 40, 230, 2, 0,
                                           trade_category_menu))
        s->flags |= HOTSPOT_HOVER;
    // At the top of the category the dim arrow is drawn as a plain picture without a spot, so
    // first_shown cannot go below first_kind.
    if (page.first_shown > page.first_kind)
        cinter_hotspot_bitmap(&arrow_bitmaps[0][1], 105, 30, 3, -ROWS, trade_scroll);
    else
        cinter_bitmap_blit(&arrow_bitmaps[0][0], 105, 30, 0);
    if (page.first_shown + ROWS < page.last_kind)
        cinter_hotspot_bitmap(&arrow_bitmaps[1][1], 121, 30, 3, ROWS, trade_scroll);
    else
        cinter_bitmap_blit(&arrow_bitmaps[1][0], 121, 30, 0);
    // Rows are drawn last because they depend on the range and scroll position settled above.
    for (int32_t row = 0; row < ROWS; ++row) draw_row(row, false);
    // Over no other spot, the description is cleared.
    if (HotSpot* s = cinter_hotspot_rect(0, 0, 0, 0, 3, -1, trade_row_hover))
        s->flags = HOTSPOT_LEAVE;
    cinter_mouse_show();
}

const char* planet_type_name(uint8_t c) {
    switch (c) {
        case 'B':
            return "Biological";
        case 'G':
            return "Gas";
        case 'M':
            return "Mineral";
        case 'W':
            return "Water";
        default:
            return "Unknown";
    }
}
// The letter codes overlap between fields: C is calm here but cold in temperature_name, and M is
// mineral in planet_type_name. Each field must go through its own function.
const char* weather_name(uint8_t c) {
    switch (c) {
        case 'C':
            return "Calm";
        case 'M':
            return "Moderate";
        case 'V':
            return "Violent";
        default:
            return "Unknown";
    }
}
const char* temperature_name(uint8_t c) {
    switch (c) {
        case 'C':
            return "Cold";
        case 'H':
            return "Hot";
        case 'T':
            return "Temperate";
        default:
            return "Unknown";
    }
}

// Facts of the current place and its star system; labels alone while
// neither is known.
void draw_system_info() {
    cinter_font_select(&crystl14);
    colour(TEXT_COLOUR);
    char number[16];
    // Returns the shared buffer, so the result holds until the next call; the column helpers below
    // draw it at once.
    auto count = [&number](int value) {
        std::snprintf(number, sizeof number, "%d", value);
        return number;
    };
    int32_t y = 90;
    // A null value still prints the label and uses up a line, which keeps the layout the same
    // without a known star.
    auto right = [&y](const char* label, const char* value) {
        cinter_text(y, 340, ALIGN_LEFT, label);
        if (value) cinter_text(y, 610, ALIGN_RIGHT, value);
        y += 20;
    };
    const StarRecord* star = nullptr;
    // Keeps the decoded record alive for the whole function, as star merely points at it.
    StarRecord s{};
    if (current_star) {
        s = star_record_fields(current_star);
        star = &s;
    }
    right("System:", star ? star->name : nullptr);
    right("Species:", star ? star->species : nullptr);
    right("Alliance:", star ? star->alliance : nullptr);
    right("Location:", star ? star->location : nullptr);
    right("Planets:", star ? count(star->planets) : nullptr);
    right("Starstations:", star ? count(star->starstations) : nullptr);
    right("Starbases:", star ? count(star->starbases) : nullptr);

    // Both column helpers share y, so it goes back to the top before the left column starts.
    y = 90;
    auto left = [&y](const char* label, const char* value) {
        cinter_text(y, 30, ALIGN_LEFT, label);
        if (value) cinter_text(y, 310, ALIGN_RIGHT, value);
        y += 20;
    };
    const PlanetRecord* place = nullptr;
    PlanetRecord p{};
    if (current_planet) {
        p = planet_record_fields(current_planet);
        place = &p;
    }
    left("Planet:", place ? place->name : nullptr);
    left("Type:", place ? planet_type_name(place->type) : nullptr);
    left("Weather:", place ? weather_name(place->weather) : nullptr);
    left("Temperature:", place ? temperature_name(place->temperature) : nullptr);
    left("Satellites:", place ? count(place->satellites) : nullptr);
    left("Lifeforms:", place ? count(place->lifeforms) : nullptr);
    left("Minerals:", place ? count(place->minerals) : nullptr);
    // The lines below are optional and read the record directly, so they need a known place.
    if (!place) return;
    if (place->starstation[0]) left("S/Station:", place->starstation);
    if (place->starbase[0]) left("S/Base:", place->starbase);
    // Technology, class, influence and security levels are listed just for a place with a
    // starstation or a starbase.
    if (!place->starstation[0] && !place->starbase[0]) return;
    left("Tech Level:", count(place->tech_level));
    left("Class Level:", place->class_level);
    left("Infl. Level:", count(place->influence));
    left("Sec. Level:", place->security == 0 ? "Legal" : "Illegal");
}

void show_page_picture(const char* name) {
    // The capture pointer is set for this one call and cleared at once, so later pictures do not
    // overwrite the page's colours.
    screen_palette_capture = page_palette;
    cinter_show_background(name);
    screen_palette_capture = nullptr;
}

int32_t trade_page_tab(HotSpot* spot) {
    // trade_screen calls this without a spot for the first draw, when the goods picture is already
    // up.
    if (!spot) {
        draw_page(0, true);
        return 0;
    }
    cinter_mouse_hide();
    // Takes the goods spots away before the other page appears. The tab's own spot must survive,
    // since its id is read next.
    cinter_hotspot_free_lists(2, 1);
    if (spot->id == 1) {
        show_page_picture("trad01.pcx");
        draw_system_info();
    } else {
        show_page_picture("trad02.pcx");
        // Coming back from the information page starts again at category 0, not at the one last
        // viewed.
        draw_page(0, true);
    }
    cinter_mouse_show();
    return 0;
}

void load_pictures() {
    cinter_font_load("crystl14.fgf", lib_frontend, &crystl14);
    cinter_font_load("cognac10.fgf", lib_frontend, &cognac10);
    cinter_bitmap_load_pcx(lib_frontend, "slider05.pcx", &gauge_frame, nullptr);
    cinter_bitmap_load_pcx(lib_frontend, "slider06.pcx", &gauge_fill, nullptr);
    cinter_bitmap_load_pcx(lib_frontend, "lxbut80.pcx", &personnel_pictures[0], nullptr);
    cinter_bitmap_load_pcx(lib_frontend, "lxbut81.pcx", &personnel_pictures[1], nullptr);
    logistix_load_buttons();
    char name[16];
    for (int b = 0; b < 3; ++b)
        for (int lit = 0; lit < 2; ++lit) {
            // The digits follow the array indices: tcbut21 is the lit recruit button,
            // row_buttons[2][1].
            std::snprintf(name, sizeof name, "tcbut%d%d.pcx", b, lit);
            cinter_bitmap_load_pcx(lib_frontend, name, &row_buttons[b][lit], nullptr);
        }
}

// Releases the background as well, so rows and the description panel can no longer be redrawn
// after it.
void free_pictures() {
    cinter_bitmap_free(&screen_background);
    cinter_bitmap_free(&gauge_frame);
    cinter_bitmap_free(&gauge_fill);
    for (BitmapObject& p : personnel_pictures) cinter_bitmap_free(&p);
    for (auto& pair : row_buttons)
        for (BitmapObject& p : pair) cinter_bitmap_free(&p);
}

}  // namespace

void trade_status_message(const char* text) {
    cinter_font_select(nullptr);
    colour(MESSAGE_COLOUR);
    // The font is chosen first because the width depends on it. The text is centred on column 470:
    // a width of 60 starts at 440.
    const int32_t width = gk_text_width(text, int(std::strlen(text)));
    cinter_tooltip_show(435, 470 - width / 2, text);
}

TradeHolder trade_holder() {
    const int32_t kind = cinter_commander_craft_kind();
    if (kind == 0 || !gamer) return {0, -1};
    // Craft are numbered from 1 in blocks of four per kind, so number 6 with kind 2 becomes 6 - 1
    // - 4 = 1, the second shuttle. The ship itself has no craft index and gets -1.
    return {kind, gamer->commanded_craft - 1 - 4 * (kind - 1)};
}

// Tells whether a change of count units can be carried out; zero means that it can, which is what
// trade_buy_one tests. Nothing is changed here.
int32_t trade_overflow(TradeHolder holder, int32_t kind, int32_t count) {
    if (holder.kind == 0) return player_item_overflow(gamer, kind, count);
    // Craft other than the four shuttles take no goods: the whole count comes back as not fitting,
    // and a purchase is refused.
    if (holder.kind != 2 || holder.craft < 0 || holder.craft > 3) return count;
    const int32_t shuttle = holder.craft;
    // A negative count is a removal, and the result is the shortfall: with 3 held, removing 5
    // gives -2, while removing 2 gives 0.
    if (count <= 0) {
        if (kind < 0 || kind >= CARGO_KINDS) return 0;
        const int32_t left = gamer->shuttles[shuttle].cargo[kind] + count;
        return left < 0 ? left : 0;
    }
    const uint8_t* item = item_of(kind);
    if (!item) return count;
    // People are limited by free places, not by weight, so they leave before the weight sums.
    if (item_storage_class(item) == 4) {
        const int32_t room = shuttle_crew_room(shuttle, kind);
        return room < count ? room - count : 0;
    }
    if (kind >= CARGO_KINDS) return count;  // no cargo count to put it in
    // Weightless goods always fit, even in an over-full shuttle.
    const int32_t weight = item_weight(item);
    if (weight == 0) return 0;
    const int32_t free = shuttle_free_capacity(gamer, shuttle);
    const int16_t needed = int16_t(count * weight);
    return free < needed ? (needed - free) / weight + 1 : 0;
}

int32_t trade_held(TradeHolder holder, int32_t kind, bool personnel) {
    // A shuttle counts its own cargo, but its personnel come from the player's stock below, where
    // trade_transfer adds them. Other craft hold 0, so nothing can be sold from them.
    if (holder.kind == 2 && holder.craft >= 0 && holder.craft <= 3 && !personnel)
        return kind >= 0 && kind < CARGO_KINDS ? gamer->shuttles[holder.craft].cargo[kind] : 0;
    if (holder.kind == 0 || holder.kind == 2) return player_stock(gamer, kind);
    return 0;
}

// Makes the change without checking room or stock, so the caller must have tested those first.
void trade_transfer(TradeHolder holder, int32_t kind, int32_t count, bool personnel) {
    if (holder.kind == 0) {
        player_add_items(gamer, kind, count);
        if (!personnel || count <= 0) return;
        const Group g = group_of(kind);
        // Looks through the whole group for active members with no place yet, which is how new
        // recruits are told from people already stationed. The recruits go to their rest location
        // with no duty.
        for (int32_t i = g.first; i <= g.last; ++i) {
            CrewMember* m = crew_member(gamer, i);
            if (!m || !(person_flags(m) & CREW_ACTIVE) || person_location(m) != NOT_PLACED)
                continue;
            crew_place_at(gamer, i, m->rest_location(0));
            crew_assign_duty(gamer, i, NO_DUTY);
        }
        return;
    }
    if (holder.kind != 2 || holder.craft < 0 || holder.craft > 3) return;
    // The reverse of the sum in trade_holder: shuttle index 0 to 3 becomes craft number 5 to 8.
    const int32_t commanded = holder.craft + 5;
    if (personnel) {
        // Recruits join the player's roster even aboard a shuttle; they are not part of its cargo
        // counts.
        player_add_items(gamer, kind, count);
        const Group g = group_of(kind);
        for (int32_t i = g.first; i <= g.last; ++i) {
            CrewMember* m = crew_member(gamer, i);
            if (!m || !(person_flags(m) & CREW_ACTIVE) || person_location(m) != NOT_PLACED)
                continue;
            crew_place_at(gamer, i, commanded + SHUTTLE_LOCATION_BASE);
            // For shuttle index 0 the duty is 5 + 322 = 327.
            m->set_duty(int16_t(commanded + SHUTTLE_DUTY_BASE));
        }
        return;
    }
    // Kinds outside the cargo array have no counter, and this test keeps the write within its
    // bounds.
    if (kind >= 0 && kind < CARGO_KINDS)
        gamer->shuttles[holder.craft].cargo[kind] += int16_t(count);
}

// Buys one unit and returns null, or returns the reason for refusing. All tests come before the
// first change, so a refusal leaves money, market and holdings as they were. Their order decides
// the message: funds, then room, then market stock.
const char* trade_buy_one(TradeHolder holder, int32_t kind, bool personnel) {
    // The player test has to come first, as the finances and stock below are read through gamer.
    if (!gamer || !item_of(kind)) return "Insufficient inventory for purchase";
    const int32_t quantity = 1;
    const int32_t price = price_of(kind);
    if (!logistix_affordable(int64_t(price) * quantity, gamer->finances))
        return personnel ? "Insufficient funds to recruit" : "Insufficient funds for purchase";
    if (trade_overflow(holder, kind, quantity) != 0)
        return personnel ? "No vacancies at that position"
                         : "Insufficient cargo space for purchase";
    if (market_count(kind) < quantity || quantity > MOST_PER_PURCHASE)
        return personnel ? "No recruits for that position" : "Insufficient inventory for purchase";
    // The stock is at least 1 here; taking one from 0 would wrap to 65535.
    gamer->market_stock[kind] = int16_t(uint16_t(market_count(kind) - quantity));
    gamer->finances = held_to_int32(int64_t(gamer->finances) - price);
    trade_transfer(holder, kind, quantity, personnel);
    return nullptr;
}

const char* trade_sell_one(TradeHolder holder, int32_t kind, bool personnel) {
    if (personnel) return "Personnel can only be recruited";
    // Testing what is held keeps the removal below from driving a count under zero.
    if (!gamer || !item_of(kind) || trade_held(holder, kind, personnel) <= 0)
        return "Insufficient inventory for sale";
    const uint16_t market = market_count(kind);
    // A full market stays at 65535, where adding one would wrap to 0; the sale still goes through
    // and is paid.
    if (market < MOST_MARKET) gamer->market_stock[kind] = int16_t(uint16_t(market + 1));
    // Selling pays the same table price that buying costs.
    gamer->finances = held_to_int32(int64_t(gamer->finances) + price_of(kind));
    trade_transfer(holder, kind, -1, personnel);
    return nullptr;
}

int32_t trade_screen() {
    if (!gamer) {
        // Without a player nothing has been loaded yet, so this exit needs no cleaning up.
        state_previous = state_current;
        return SCREEN_FLIGHT;
    }
    cinter_mouse_hide();
    show_page_picture("trad02.pcx");
    cinter_palette_fade(0, 256, 32, page_palette);
    cinter_cycle_init(&screen_cycle, 250, 21, text_cycle_table, 5);
    // Clears spots left from before, and must precede the two tab spots added below.
    cinter_hotspot_free_lists(1, 1);
    load_pictures();
    cinter_hotspot_rect(436, 15, 465, 109, 1, 0, trade_page_tab);
    cinter_hotspot_rect(436, 109, 465, 202, 1, 1, trade_page_tab);
    page = Page{};
    // Zero is a valid item kind, so the cleared page needs -1 to mean that nothing is described.
    page.described = -1;
    page.holder = trade_holder();
    // Done before the first draw, which reads the free capacities for the gauges.
    player_capacity_reset(gamer);
    trade_page_tab(nullptr);
    cinter_mouse_show();
    const int32_t result = cinter_event_loop();
    // Spots are built on the button pictures, so they are dropped before those pictures are freed.
    cinter_hotspot_free_lists(1, 1);
    logistix_free_buttons();
    cinter_font_free(&crystl14);
    cinter_font_free(&cognac10);
    // Moves the selection off the two fonts just freed.
    cinter_font_select(nullptr);
    cinter_state.palette_filter = nullptr;
    state_previous = state_current;
    free_pictures();
    return result;
}
