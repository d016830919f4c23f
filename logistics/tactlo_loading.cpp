/*
 * Lets the player move single units between the ship's stock and the slots of a holder, and shows
 * the item under the pointer. The slot functions reach the gamer record through slot_word, so
 * loading, unloading and drawing share one set of bounds. tactlo_slots_page stores the holder in
 * holder_kind and holder_index, which the click handlers and the stock range read later, so it has
 * to run before tactlo_stock_page. A click changes the slot and the stock first, then redraws the
 * box, the two affected rows and the display. tactlo_stock_top turns row numbers into items, and
 * tactlo_shown_item prevents needless redrawing.
 */
#include "logistics/tactlo_loading.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_screen.h"
#include "computers/cinter_sound.h"
#include "computers/interface.h"
#include "logistics/logistix_queries.h"
#include "logistics/tactical.h"
#include "logistics/tactlo_bar.h"
#include "platform/gkit.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/player_stock.h"

// A row's item is tactlo_stock_top plus the row number, so a list has to be an unbroken run of
// item numbers.
int32_t tactlo_stock_first = 257, tactlo_stock_last = 282, tactlo_stock_top = 257;
int32_t tactlo_selected_item = -1, tactlo_shown_item = -1;

namespace {

constexpr int32_t BOX_WIDTH = 111, BOX_HEIGHT = 45;
// Pictures lie on a grid in the sheet. The fixed probe and empty cells below fit it too: column
// 353 is 8 + 3 * 115, probe row 194 is 6 + 4 * 47 and empty row 335 is 6 + 7 * 47.
constexpr int32_t CELL_COLUMN = 8, CELL_COLUMN_STEP = 115, CELL_ROW = 6, CELL_ROW_STEP = 47;
constexpr int32_t PROBE_CELL_ROW = 194, PROBE_CELL_COLUMN = 353;
constexpr int32_t EMPTY_CELL_ROW = 335, EMPTY_CELL_COLUMN = 353;
constexpr int32_t FIRST_WEAPON = 257, WEAPON_KINDS = 29;
constexpr int32_t FIRST_PROBE = 196, LAST_PROBE = 198;
constexpr int32_t LIST_LEFT = 390, LIST_RIGHT = 612, LIST_TOP = 90, LIST_PITCH = 15;
constexpr int32_t ARROW_COLUMN = 370, TITLE_CENTRE = 491;
constexpr int32_t DISPLAY_TOP = 269, DISPLAY_LEFT = 377, DISPLAY_TEXT = 369;
constexpr int32_t HIGHLIGHT_TEXT = 16;  // the interface palette's grey

// Indexed by slot number together with box_y. A list of ten slots uses the first ten positions,
// the ship's mounts use all twenty.
const int16_t box_x[20] = {76, 186, 20, 130, 240, 20, 130, 240, 76, 186,
                           76, 186, 20, 130, 240, 20, 130, 240, 76, 186};
const int16_t box_y[20] = {29,  29,  73,  73,  73,  117, 117, 117, 161, 161,
                           208, 208, 252, 252, 252, 296, 296, 296, 340, 340};

int16_t read_slot(const int16_t* slots, int32_t count, int16_t n) {
    return n >= 0 && n < count ? slots[n] : TACTLO_EMPTY;
}

// Answers the kind now stored, or 9999 for a refused index. Storing 9999 to empty a slot gives the
// same answer, so the result alone does not tell the two apart.
int16_t write_slot(int16_t* slots, int32_t count, int16_t n, int16_t kind) {
    if (n < 0 || n >= count) return TACTLO_EMPTY;
    slots[n] = kind;
    return kind;
}

// The slot word itself, null outside the lists.
int16_t* slot_word(int32_t kind, int32_t list, int32_t slot) {
    // tactlo_slot_count answers 10 even for a kind or list that does not exist, so passing this
    // test is not enough; the branches below still have to find a real array.
    if (!gamer || slot < 0 || slot >= tactlo_slot_count(kind, list)) return nullptr;
    if (kind == KIND_SHIP) {
        if (list == 0) return &gamer->weapon_mounts[slot];
        if (list == 1) return &gamer->probe_launchers[slot];
        if (list == 2) return &gamer->missile_launchers[slot];
        return nullptr;
    }
    // For an interceptor the list is the craft's number, 0 to 3, and not a page.
    if (kind == KIND_INTERCEPTOR && list >= 0 && list < 4)
        return &gamer->interceptors[list].weapons[slot];
    return nullptr;
}

bool unlimited() {
    return gamer && gamer->unlimited_stock != 0;
}

bool probes_page() {
    return holder_kind == KIND_SHIP && tactlo_loading_page == 1;
}

int32_t stock_of(int32_t item) {
    return gamer ? player_stock(gamer, item) : 0;
}

// The 29 records cover items 257 to 285, so mines 284 and 285 are records 27 and 28. A probe such
// as 196 gives -61 and therefore null.
const uint8_t* weapon_of(int32_t item) {
    const int32_t n = item - FIRST_WEAPON;
    return n >= 0 && n < WEAPON_KINDS ? weapon_record(n) : nullptr;
}

// A text field of a record of at most `size` characters.
std::string record_text(const uint8_t* rec, int32_t offset, int32_t size) {
    // A text that fills its field has no terminating zero, so the length is limited to the field
    // before the string is built.
    const char* p = reinterpret_cast<const char*>(rec + offset);
    return std::string(p, strnlen(p, size_t(size)));
}

// Moves the shared positions down to suit the list: slot 0 has y 29, which becomes 63 for the
// ship's mounts and 129 for a list of ten.
void box_corner(int32_t kind, int32_t list, int32_t slot, int32_t* x, int32_t* y) {
    tactlo_box_position(slot, x, y);
    *y += kind == KIND_SHIP && list == 0 ? 34 : 100;
}

// Takes y before x, while tactlo_empty_box and tactlo_available_box take x first; swapping them
// compiles without complaint.
void draw_cell(int32_t row, int32_t column, int32_t y, int32_t x) {
    cinter_bitmap_blit_part(&tactlo_weapon_sheet, row, column, BOX_HEIGHT, BOX_WIDTH, y, x, 0);
}

// Picture and memory are cleared together. If tactlo_shown_item kept its value, tactlo_show_item
// would take the item as still on screen and leave the panel blank.
void clear_display() {
    cinter_panel_open(DISPLAY_TOP, DISPLAY_LEFT, 181, 236);
    tactlo_shown_item = -1;
}

// The row of the list that shows an item, drawn again lit or plain.
void redraw_row_of(int32_t item, int32_t highlight) {
    // Covers -1, no selection. Items outside the visible rows need no test here, because
    // tactlo_stock_row ignores rows it does not show.
    if (item < 0) return;
    tactlo_stock_row(item - tactlo_stock_top, highlight, 0);
}

}  // namespace

int16_t player_weapon_mount(PLAYER* player, int16_t n) {
    return read_slot(player->weapon_mounts, 20, n);
}
int16_t player_weapon_mount_set(PLAYER* player, int16_t n, int16_t kind) {
    return write_slot(player->weapon_mounts, 20, n, kind);
}
int16_t player_probe_launcher(PLAYER* player, int16_t n) {
    return read_slot(player->probe_launchers, 10, n);
}
int16_t player_probe_launcher_set(PLAYER* player, int16_t n, int16_t kind) {
    return write_slot(player->probe_launchers, 10, n, kind);
}
int16_t player_mine_slot(PLAYER* player, int16_t n) {
    return read_slot(player->missile_launchers, 10, n);
}
int16_t player_mine_slot_set(PLAYER* player, int16_t n, int16_t kind) {
    return write_slot(player->missile_launchers, 10, n, kind);
}

int32_t tactlo_slot_count(int32_t kind, int32_t list) {
    return kind == KIND_SHIP && list == 0 ? 20 : 10;
}

int32_t tactlo_slot_item(int32_t kind, int32_t list, int32_t slot) {
    const int16_t* w = slot_word(kind, list, slot);
    return w ? *w : TACTLO_EMPTY;
}

// Takes the lowest free slot, so a list fills in box order. Without a gamer slot_word gives null
// for each slot and the answer is -1.
int32_t tactlo_first_empty_slot(int32_t kind, int32_t list) {
    for (int32_t s = 0; s < tactlo_slot_count(kind, list); ++s) {
        const int16_t* w = slot_word(kind, list, s);
        if (w && *w == TACTLO_EMPTY) return s;
    }
    return -1;
}

// Whatever the slot held is overwritten and does not return to the stock, so the caller should
// pass an empty slot, as tactlo_stock_row_clicked does with tactlo_first_empty_slot.
void tactlo_slot_load(int32_t kind, int32_t list, int32_t slot, int32_t item) {
    int16_t* w = slot_word(kind, list, slot);
    if (!w || stock_of(item) == 0) return;
    if (!unlimited()) player_add_items(gamer, item, -1);
    *w = int16_t(item);
}

// The refusals come before the slot is written, so a result of 9999 means that neither the slot
// nor the stock has changed.
int32_t tactlo_slot_unload(int32_t kind, int32_t list, int32_t slot) {
    int16_t* w = slot_word(kind, list, slot);
    if (!w || *w == TACTLO_EMPTY) return TACTLO_EMPTY;
    const int32_t item = *w;
    // Its probe is still in space: the launcher is not empty yet.
    if (kind == KIND_SHIP && list == 1 &&
        gamer->probe_launcher_state[slot] == TACTLO_PROBE_DEPLOYED)
        return TACTLO_EMPTY;
    // Only goods go back to the stock; anything else in a slot is dropped.
    const bool goods = item >= 0 && item < GOODS_KINDS;
    if (goods && !unlimited()) {
        // Room is tested before the unit is added, so a full store leaves the item in its slot.
        // With unlimited stock both steps are skipped, matching tactlo_slot_load, which took no
        // unit then.
        if (player_item_overflow(gamer, item, 1) != 0) return TACTLO_EMPTY;
        player_add_items(gamer, item, 1);
    }
    *w = TACTLO_EMPTY;
    return item;
}

// The holder kind matters on the weapons page alone: an interceptor's list ends at 277, five kinds
// before the ship's. Item 283 belongs to no page.
void tactlo_stock_range(int32_t page, int32_t kind, int32_t* first, int32_t* last) {
    switch (page) {
        case 1:
            *first = FIRST_PROBE;
            *last = LAST_PROBE;
            break;
        case 2:
            *first = 284;
            *last = 285;
            break;
        default:
            *first = FIRST_WEAPON;
            *last = kind == KIND_SHIP ? 282 : 277;
            break;
    }
}

void tactlo_box_position(int32_t position, int32_t* x, int32_t* y) {
    // A position outside the table falls back to box 0 instead of reading past the arrays.
    const int32_t p = position >= 0 && position < 20 ? position : 0;
    *x = box_x[p];
    *y = box_y[p];
}

// The outputs are written on success only. For a weapon the record's words at 40 and 42 are grid
// column and row: 2 and 1 give column 8 + 2 * 115 = 238 and row 6 + 47 = 53. Probe 197 gives row
// 194 + 47 = 241.
bool tactlo_item_cell(int32_t item, bool probes, int32_t* row, int32_t* column) {
    int32_t r = 0, c = 0;
    if (probes) {
        if (item < FIRST_PROBE || item > LAST_PROBE) return false;
        r = PROBE_CELL_ROW + CELL_ROW_STEP * (item - FIRST_PROBE);
        c = PROBE_CELL_COLUMN;
    } else {
        const uint8_t* rec = weapon_of(item);
        if (!rec) return false;
        c = CELL_COLUMN + CELL_COLUMN_STEP * idx_i16(rec, 40);
        r = CELL_ROW + CELL_ROW_STEP * idx_i16(rec, 42);
    }
    // The grid numbers come from data, so the whole 111 by 45 cell is checked against the sheet
    // before anything is copied from it. A sheet of height 0 refuses every item.
    if (r < 0 || c < 0 || r + BOX_HEIGHT > tactlo_weapon_sheet.height ||
        c + BOX_WIDTH > tactlo_weapon_sheet.width)
        return false;
    *row = r;
    *column = c;
    return true;
}

// The destination is freed first, so it must not be the source, and it stays empty when the source
// has no pixels.
void tactlo_double_picture(const BitmapObject* source, BitmapObject* destination) {
    cinter_bitmap_free(destination);
    if (!source || !source->pixels) return;
    cinter_bitmap_create(destination, nullptr, source->height * 2, source->width * 2);
    if (!destination->pixels) return;
    const int32_t w = source->width, w2 = destination->width;
    for (int32_t r = 0; r < source->height; ++r)
        for (int32_t c = 0; c < w; ++c) {
            const uint8_t v = source->pixels[size_t(r) * w + c];
            // Both pictures are addressed as rows of exactly width bytes. With a source 111 wide,
            // pixel (row 1, column 3) goes to offset 2 * 222 + 6 = 450 and also fills 451, 672 and
            // 673.
            uint8_t* d = destination->pixels + size_t(2 * r) * w2 + 2 * c;
            d[0] = d[1] = d[w2] = d[w2 + 1] = v;
        }
}

void tactlo_empty_box(int32_t x, int32_t y) {
    draw_cell(EMPTY_CELL_ROW, EMPTY_CELL_COLUMN, y, x);
}

void tactlo_available_box(int32_t x, int32_t y) {
    tactlo_empty_box(x, y);
    gk_colour(252);
    // 55 is half the box width of 111, rounded down.
    cinter_text_centre(y + 19, x + 55, "<AVAILABLE>");
}

void tactlo_slots_page(int32_t kind, int32_t list) {
    // tactlo_slot_clicked takes its list from holder_index, so for the ship this holds the page
    // number 0 to 2.
    holder_kind = kind;
    holder_index = list;
    cinter_mouse_hide();
    cinter_panel_open(TACTLO_CONTENT_TOP, TACTLO_CONTENT_LEFT, TACTLO_CONTENT_HEIGHT, 335);
    // The boxes drawn below register new spots in list 4; without this the spots of the previous
    // page would stay active beside them.
    cinter_hotspot_free_lists(4, 1);
    for (int32_t s = 0; s < tactlo_slot_count(kind, list); ++s) tactlo_slot_draw(kind, list, s, 1);
    cinter_mouse_show();
}

// Pass register_spot 0 to repaint a box whose hot spot already exists, as the click handlers do; 1
// would add a second spot over the same box.
void tactlo_slot_draw(int32_t kind, int32_t list, int32_t slot, int32_t register_spot) {
    int32_t x = 0, y = 0;
    box_corner(kind, list, slot, &x, &y);
    cinter_mouse_hide();
    cinter_font_select(&tactical_font);
    const int32_t item = tactlo_slot_item(kind, list, slot);
    const bool probes = kind == KIND_SHIP && list == 1;
    int32_t row = 0, column = 0;
    if (item == TACTLO_EMPTY) {
        tactlo_available_box(x, y);
    } else if (tactlo_item_cell(item, probes, &row, &column)) {
        draw_cell(row, column, y, x);
        gk_colour(250);
        if (probes) {
            cinter_text_centre(y + 33, x + 55, logistix_item_name(item).c_str());
            // gamer needs no test here: without it tactlo_slot_item answers empty and the first
            // branch is taken.
            if (gamer->probe_launcher_state[slot] == TACTLO_PROBE_DEPLOYED) {
                gk_colour(251);
                cinter_text_centre(y + 4, x + 55, "DEPLOYED");
            }
        } else {
            // weapon_of cannot be null here, since tactlo_item_cell has just found the record of
            // the same item.
            cinter_text_centre(y + 33, x + 55, record_text(weapon_of(item), 0, 18).c_str());
        }
    } else {
        // A kind the list cannot hold: never an index into the tables.
        tactlo_empty_box(x, y);
        gk_colour(250);
        cinter_text_centre(y + 33, x + 55, logistix_item_name(item).c_str());
    }
    if (register_spot)
        if (HotSpot* s = cinter_hotspot_rect(y, x, y + BOX_HEIGHT, x + BOX_WIDTH, 4, slot,
                                             tactlo_slot_clicked))
            s->flags |= HOTSPOT_HOVER;
    cinter_mouse_show();
}

// The page number chooses the range, but the title and the probe test follow tactlo_loading_page,
// so the two have to agree when this is called.
void tactlo_stock_page(int32_t page) {
    tactlo_selected_item = -1;
    // The capital ship's pages follow each other without a cleared content
    // area: the display is cleared here so that what it shows and what it
    // remembers agree.
    clear_display();
    tactlo_stock_range(page, holder_kind, &tactlo_stock_first, &tactlo_stock_last);
    tactlo_stock_top = tactlo_stock_first;
    tactlo_stock_list(1);
}

void tactlo_stock_list(int32_t with_title) {
    static const char* const titles[3] = {"WEAPONS", "PROBES", "MINES"};
    cinter_mouse_hide();
    if (with_title) {
        cinter_panel_open(75, ARROW_COLUMN, 194, 243);
        cinter_font_select(nullptr);
        gk_colour(250);
        const int32_t page =
            tactlo_loading_page >= 0 && tactlo_loading_page < 3 ? tactlo_loading_page : 0;
        cinter_text_centre(75, TITLE_CENTRE, titles[page]);
    }
    // Rows and arrows are registered afresh on each drawing, so the old list 5 has to go first.
    cinter_hotspot_free_lists(5, 1);
    // The arrow is a hot spot only when there are rows above; otherwise its inactive picture is
    // drawn. tactlo_stock_scroll relies on this and does no range test of its own.
    if (tactlo_stock_top > tactlo_stock_first)
        cinter_hotspot_bitmap(&arrow_bitmaps[0][1], LIST_TOP, ARROW_COLUMN, 5, -1,
                              tactlo_stock_scroll);
    else
        cinter_bitmap_blit(&arrow_bitmaps[0][0], LIST_TOP, ARROW_COLUMN, 1);
    // The last page may be short: 257 to 282 is 26 kinds, shown as 10 from 257, 10 from 267 and 6
    // from 277.
    int32_t n = tactlo_stock_last - tactlo_stock_top + 1;
    if (n > TACTLO_STOCK_ROWS) n = TACTLO_STOCK_ROWS;
    for (int32_t r = 0; r < n; ++r) tactlo_stock_row(r, 0, 1);
    // This spot covers no area and its flags are replaced, not added to. It shares the rows'
    // handler, which clears the display when the spot it receives is not on.
    if (HotSpot* leave = cinter_hotspot_rect(0, 0, 0, 0, 5, TACTLO_EMPTY, tactlo_stock_row_clicked))
        leave->flags = HOTSPOT_LEAVE;
    // With the top at 277, 287 lies past 282 and the down arrow is inactive.
    if (tactlo_stock_top + TACTLO_STOCK_ROWS <= tactlo_stock_last)
        cinter_hotspot_bitmap(&arrow_bitmaps[1][1], LIST_TOP + 20, ARROW_COLUMN, 5, 1,
                              tactlo_stock_scroll);
    else
        cinter_bitmap_blit(&arrow_bitmaps[1][0], LIST_TOP + 20, ARROW_COLUMN, 1);
    cinter_mouse_show();
}

void tactlo_stock_row(int32_t row, int32_t highlight, int32_t register_spot) {
    // This test also lets redraw_row_of pass any item: one scrolled out of view or from another
    // page gives a row outside these limits and nothing is drawn.
    if (row < 0 || row > tactlo_stock_last - tactlo_stock_top || row >= TACTLO_STOCK_ROWS) return;
    const int32_t y = LIST_TOP + LIST_PITCH * row;
    const int32_t item = tactlo_stock_top + row;
    cinter_mouse_hide();
    cinter_font_select(&tactical_font);
    const int32_t stock = stock_of(item);
    // One colour serves two uses: it fills the bar of a lit row and writes the text of a plain
    // one, so availability shows either way.
    const int32_t colour = stock != 0 || unlimited() ? 252 : 251;
    if (highlight) {
        gk_colour(colour);
        gk_fill_rect(LIST_LEFT, LIST_RIGHT, y - 2, y + 13);
        gk_colour(HIGHLIGHT_TEXT);
    } else {
        // The panel covers the full area of the highlight bar, 223 columns from 390 to 612, so a
        // row that was lit is wiped before its text is written again.
        cinter_panel_open(y - 2, LIST_LEFT, 17, 223);
        gk_colour(colour);
    }
    cinter_text_left(y, LIST_LEFT, logistix_item_name(item).c_str());
    char quantity[16];
    // The count is printed as an unsigned 16-bit number, so -1 would read 65535; five digits and
    // the space fit the buffer easily.
    if (unlimited())
        std::snprintf(quantity, sizeof quantity, "UNLIMITED");
    else
        std::snprintf(quantity, sizeof quantity, " %d", int(uint16_t(stock)));
    cinter_text_right(y, LIST_RIGHT, quantity);
    if (register_spot)
        if (HotSpot* s = cinter_hotspot_rect(y, LIST_LEFT, y + LIST_PITCH, LIST_RIGHT, 5, row,
                                             tactlo_stock_row_clicked))
            s->flags |= HOTSPOT_HOVER;
    cinter_mouse_show();
}

void tactlo_show_item(int32_t item) {
    int32_t row = 0, column = 0;
    if (item == TACTLO_EMPTY || !tactlo_item_cell(item, probes_page(), &row, &column)) {
        // Hovering an empty box runs this on every pass: once cleared, the
        // display stays so.
        if (tactlo_shown_item != -1) clear_display();
        return;
    }
    // Hovering calls this repeatedly; without the early return the sound would restart and the
    // picture be rebuilt on each pass.
    if (item == tactlo_shown_item) return;
    cinter_mouse_hide();
    BitmapObject* work = tactical_work_pictures;
    // Only the cropped picture is freed here; tactlo_double_picture frees its own destination,
    // work[1].
    cinter_bitmap_free(&work[0]);
    cinter_bitmap_crop(&tactlo_weapon_sheet, &work[0], row, column, BOX_HEIGHT, BOX_WIDTH);
    cinter_sound_play(tactlo_item_sound());
    tactlo_double_picture(&work[0], &work[1]);
    cinter_bitmap_blit(&work[1], DISPLAY_TOP, DISPLAY_LEFT, 0);
    cinter_panel_open(DISPLAY_TEXT, DISPLAY_LEFT, 81, 236);
    cinter_font_select(nullptr);
    gk_colour(250);
    if (probes_page()) {
        cinter_text_centre(DISPLAY_TEXT, TITLE_CENTRE, logistix_item_name(item).c_str());
    } else {
        const uint8_t* rec = weapon_of(item);
        int32_t y = DISPLAY_TEXT;
        cinter_text_centre(y, TITLE_CENTRE, record_text(rec, 0, 18).c_str());
        char line[64];
        // y advances only for lines that are written, so without a range the lines below close up:
        // guidance then stands at 384 instead of 399.
        if (idx_i16(rec, 18) != 0) {
            std::snprintf(line, sizeof line, "RANGE (MIN/MAX):   %d/%d", int(idx_i16(rec, 18)),
                          int(idx_i16(rec, 20)));
            cinter_text_centre(y += 15, TITLE_CENTRE, line);
        }
        std::snprintf(line, sizeof line, "GUIDANCE:   %s", record_text(rec, 22, 8).c_str());
        cinter_text_centre(y += 15, TITLE_CENTRE, line);
        std::snprintf(line, sizeof line, "ENERGY BLAST:   %s", record_text(rec, 30, 8).c_str());
        cinter_text_centre(y += 15, TITLE_CENTRE, line);
    }
    tactlo_shown_item = item;
    cinter_mouse_show();
}

int32_t tactlo_slot_clicked(HotSpot* spot) {
    if (!spot) return 0;
    const int32_t kind = holder_kind, list = holder_index, slot = spot->id;
    cinter_mouse_hide();
    // The handler also runs while the pointer merely rests on the box, so a slot is emptied only
    // when a button is down.
    if (cinter_state.mouse_buttons) {
        // Read before unloading, because tactlo_slot_unload answers 9999 both for an empty slot
        // and for a refusal.
        const bool was_empty = tactlo_slot_item(kind, list, slot) == TACTLO_EMPTY;
        const int32_t item = tactlo_slot_unload(kind, list, slot);
        // A refused unload leaves the slot and the lit row as they were.
        if (item != TACTLO_EMPTY || was_empty) {
            tactlo_slot_draw(kind, list, slot, 0);
            redraw_row_of(tactlo_selected_item, 0);
            // Clicking an empty box stores 9999 here. That puts the row far past the list, so
            // nothing is lit and later redraws ignore it.
            tactlo_selected_item = item;
            redraw_row_of(item, 1);
        }
    }
    // The slot is read again after the unload, so an emptied box clears the display and a refused
    // one keeps showing its item.
    tactlo_show_item(tactlo_slot_item(kind, list, slot));
    cinter_mouse_show();
    return 0;
}

int32_t tactlo_stock_row_clicked(HotSpot* spot) {
    if (!spot) return 0;
    if (!spot->on) {
        if (tactlo_shown_item != -1) tactlo_show_item(TACTLO_EMPTY);
        return 0;
    }
    const int32_t item = tactlo_stock_top + spot->id;
    cinter_mouse_hide();
    if (cinter_state.mouse_buttons) {
        // The ship's list is the page being shown, while an interceptor has one list named by its
        // own number.
        const int32_t list = holder_kind == KIND_SHIP ? tactlo_loading_page : holder_index;
        const int32_t slot = tactlo_first_empty_slot(holder_kind, list);
        // When all slots are taken a click changes nothing and only the display below follows the
        // pointer.
        if (slot >= 0) {
            tactlo_slot_load(holder_kind, list, slot, item);
            tactlo_slot_draw(holder_kind, list, slot, 0);
            // The old row goes plain before the new one is lit, so clicking the selected item
            // again leaves it lit.
            redraw_row_of(tactlo_selected_item, 0);
            tactlo_selected_item = item;
            redraw_row_of(item, 1);
        }
    }
    tactlo_show_item(item);
    cinter_mouse_show();
    return 0;
}

int32_t tactlo_stock_scroll(HotSpot* spot) {
    if (!spot) return 0;
    // The arrows carry -1 and 1, so the top moves by whole pages, 257 to 267 to 277. The id is
    // read before tactlo_stock_list frees list 5, to which this spot belongs.
    tactlo_stock_top += TACTLO_STOCK_ROWS * spot->id;
    tactlo_stock_list(1);
    return 0;
}

void tactlo_forget_shown_item() {
    tactlo_shown_item = -1;
}

void tactlo_free_work_pictures() {
    for (BitmapObject& b : tactical_work_pictures) cinter_bitmap_free(&b);
    // The next hover then builds the pictures again, even for the item shown last.
    tactlo_shown_item = -1;
}
