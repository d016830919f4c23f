/*
 * Runs a page where the player picks a craft kind, then one deck or craft, then a row, and sees
 * the condition of each component in colour. A click on the first strip loads a second strip and
 * slides it in; a quarter of that strip leads to logistix_show_placement, which builds the
 * picture, the hotspots and the text list. Pictures and list share row numbers, so either one
 * reaches logistix_select_row. The state lies in holder_kind, holder_index and selected_row, and
 * in the picture slots, which have to be loaded before the drawing functions read their sizes.
 * logistix_systems_screen sets all this up, runs the event loop and frees the pictures afterwards.
 */
#include "logistics/logistix_systems.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "computers/cinter_font.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_screen.h"
#include "computers/interface.h"
#include "core/global.h"
#include "logistics/logistix.h"
#include "logistics/logistix_docked.h"
#include "logistics/logistix_queries.h"
#include "logistics/logistix_status.h"
#include "logistics/repair_lists.h"
#include "platform/gkit.h"
#include "platform/timer.h"
#include "player/component.h"
#include "player/crew_member.h"
#include "player/player_record.h"

namespace {

// Both strips and the saved screen under them share this corner. The slide, the hotspots and the
// background restore all rely on it, so the values have to move together.
constexpr int32_t STRIP_ROW = 205, STRIP_COLUMN = 72;
constexpr int32_t PICTURE_ROW = 40, PICTURE_COLUMN = 28;
constexpr int32_t PANEL_ROW = 60, PANEL_COLUMN = 330, PANEL_HEIGHT = 380, PANEL_WIDTH = 310;
// Row r of the list starts at y = 75 + 17 * r, so row 3 is at 126. logistix_draw_system_list and
// logistix_mark_row both compute this, and a highlight lands on its own text only while they
// agree.
constexpr int32_t ROW_PITCH = 17, FIRST_ROW_Y = 75;
// Roster place of the first engineer shown; the engineer numbered 1 on screen is place 17 and
// number 11 is place 27.
constexpr int32_t SYSTEM_ENGINEER_FIRST = 17;
constexpr int32_t PLACEMENT_COLOUR = 10, HIGHLIGHT_TEXT = 249;

const uint8_t systems_cycle[7 * 3] = {0,   0, 100, 1,   1, 100, 2,   2, 100, 4,  4,
                                      100, 6, 6,   100, 8, 8,   100, 9, 9,   100};

// Top left corner in screen coordinates, not relative to the deck picture. Hotspots use it as it
// stands, while logistix_compose_placements subtracts the picture's own corner first.
struct Position {
    int16_t row, column;
};
// The order in these tables is meaningful: entry n belongs to component row n and to the picture
// file numbered n + 1. Moving an entry would put a picture, its colour and its hotspot on another
// system's place.
const Position deck1[] = {{94, 261}, {89, 217},  {83, 207}, {109, 207}, {89, 175}, {91, 165},
                          {92, 146}, {110, 146}, {94, 128}, {83, 92},   {109, 92}, {93, 73}};
const Position deck2[] = {{97, 251},  {84, 228},  {93, 206}, {109, 229}, {96, 167}, {93, 149},
                          {101, 140}, {103, 123}, {94, 123}, {82, 72},   {109, 73}, {91, 114}};
const Position deck3[] = {{94, 260},  {84, 177},  {100, 217}, {101, 181}, {119, 177},
                          {103, 166}, {105, 141}, {92, 150},  {84, 119},  {117, 120},
                          {85, 129},  {95, 129},  {115, 129}, {125, 129}, {92, 74},
                          {100, 75},  {57, 46},   {110, 74},  {104, 119}, {90, 95}};
const Position sub_deck[] = {{55, 48},  {104, 128}, {103, 150}, {141, 48},
                             {96, 108}, {96, 202},  {96, 75}};
const Position interceptor[] = {{115, 208}, {109, 201}, {114, 86}, {122, 201}, {115, 195},
                                {108, 138}, {111, 148}, {95, 100}, {70, 168},  {111, 168},
                                {134, 171}, {80, 226},  {99, 171}, {97, 190},  {133, 190}};
const Position shuttle[] = {{90, 275},  {82, 264},  {78, 254}, {72, 87},  {89, 80}, {104, 264},
                            {108, 255}, {115, 223}, {92, 249}, {76, 223}, {91, 201}};
const Position atv[] = {{90, 248},  {132, 248}, {130, 235}, {128, 221}, {117, 182},
                        {109, 105}, {93, 95},   {90, 235},  {96, 131},  {90, 221},
                        {100, 158}, {124, 140}, {97, 121}};

// One table with its length, so that callers can check a row number before they index the
// positions.
struct PlacementSet {
    const Position* positions;
    int32_t count;
};
// Takes the count from the array's own size, so adding a position needs no second edit. It works
// only on a real array, not on a pointer.
#define SET(a) \
    { a, int32_t(sizeof a / sizeof a[0]) }
// The ship's sets come first, picked by index, and the craft sets follow at 3 + kind: kinds 1, 2
// and 3 use entries 4, 5 and 6. set_of depends on this order.
const PlacementSet placement_sets[7] = {SET(deck1),       SET(deck2),   SET(deck3), SET(sub_deck),
                                        SET(interceptor), SET(shuttle), SET(atv)};
#undef SET

// Returns null for a pair that logistix_first_slot answers with a negative value. That test comes
// first because the index goes straight into the table afterwards.
const PlacementSet* set_of(int32_t kind, int32_t index) {
    if (logistix_first_slot(kind, index) < 0) return nullptr;
    return &placement_sets[kind == KIND_SHIP ? index : 3 + kind];
}

// The set's number in the picture names: the deck for the ship, 0 for a craft.
int32_t set_number(int32_t kind, int32_t index) {
    // The craft of one kind share a single set of placement pictures, so their index must not get
    // into the file name.
    return kind == KIND_SHIP ? index : 0;
}

// The same corner serves as source and destination, since the background picture is laid out in
// screen coordinates.
void restore_background(int32_t y, int32_t x, int32_t height, int32_t width) {
    cinter_bitmap_blit_part(&screen_background, y, x, height, width, y, x, 0);
}

// Four spots over a strip, spot n the n-th quarter.
void register_strip_spots(const BitmapObject* strip, HotSpotCallback callback, int32_t user) {
    // Multiplying before dividing spreads the remainder over the quarters, and the - 1 keeps
    // neighbours from sharing a column. A strip 250 wide gives columns 72 to 133 for spot 0 and
    // 134 to 196 for spot 1.
    const int32_t w = strip->width, h = strip->height;
    for (int32_t n = 0; n < 4; ++n) {
        HotSpot* s = cinter_hotspot_rect(STRIP_ROW, n * w / 4 + STRIP_COLUMN, h + STRIP_ROW,
                                         (n + 1) * w / 4 + STRIP_COLUMN - 1, 2, n, callback);
        // The spot's id is the quarter; user carries the craft kind, which logistix_show_placement
        // needs besides it.
        if (s) s->user = user;
    }
}

// Plays the strip change forward, or backward for the way back. Both strips and the saved screen
// under them have to be loaded, as every frame is composed from them.
void slide(bool forward) {
    BitmapObject work{};
    cinter_bitmap_create(&work, &logistix_pictures[SLOT_UNDER_STRIP], 0, 0);
    const int32_t w = logistix_pictures[SLOT_SECOND_STRIP].width;
    // Both ends are included, so the last frame shows one strip complete: the second at k = w
    // going forward, the kind strip at column 0 going back.
    for (int32_t k = 0; k <= w; ++k) {
        plat_sleep_ms(2);
        logistix_slide_frame(&work, forward ? k : w - k);
        cinter_bitmap_blit(&work, STRIP_ROW, STRIP_COLUMN, 0);
    }
    cinter_bitmap_free(&work);
}

int32_t row_status_colour(const ComponentStatus* c) {
    return logistix_status_colour(component_status(c), component_integrity(c));
}

// The label and the integrity of a row, the label from column x and the
// percent ending at column end.
void draw_row_texts(int32_t row, int32_t y, int32_t x, int32_t end) {
    // The row is looked up in the current holder, and a row without a component draws nothing. The
    // caller sets the text colour beforehand.
    const ComponentStatus* c = logistix_row_component(holder_kind, holder_index, row);
    if (!c) return;
    char label[96];
    logistix_row_label(holder_kind, holder_index, row, label, sizeof label);
    cinter_text_left(y, x, label);
    char percent[16];
    std::snprintf(percent, sizeof percent, "%d%%", int(component_integrity(c)));
    cinter_text_right(y, end, percent);
}

void kind_strip_spots() {
    register_strip_spots(&logistix_pictures[SLOT_KIND_STRIP], logistix_choose_craft_kind, 0);
}

}  // namespace

int32_t logistix_placement_count(int32_t kind, int32_t index) {
    const PlacementSet* s = set_of(kind, index);
    return s ? s->count : 0;
}

// The outputs are written only on success, so a caller has to test the result or set them
// beforehand.
bool logistix_placement_position(int32_t kind, int32_t index, int32_t n, int32_t* row,
                                 int32_t* column) {
    const PlacementSet* s = set_of(kind, index);
    if (!s || n < 0 || n >= s->count) return false;
    *row = s->positions[n].row;
    *column = s->positions[n].column;
    return true;
}

void logistix_highlight_picture(BitmapObject* destination, const BitmapObject* source,
                                int32_t colour) {
    // The destination starts as a copy of the source and belongs to the caller, who has to free
    // it. If no pixels could be had, the function leaves quietly and there is nothing to recolour.
    cinter_bitmap_create(destination, source, 0, 0);
    if (!destination->pixels) return;
    const size_t n = size_t(destination->height) * size_t(destination->width);
    for (size_t i = 0; i < n; ++i) {
        uint8_t& p = destination->pixels[i];
        // The placement colour is tested first, because the last branch would otherwise turn it
        // into the status colour too and the inner detail would vanish. Zero stays zero so that
        // the picture's empty area remains see-through.
        if (p == PLACEMENT_COLOUR)
            p = HIGHLIGHT_TEXT;
        else if (p != 0)
            p = uint8_t(colour);
    }
}

void logistix_slide_frame(BitmapObject* work, int32_t c) {
    const BitmapObject& under = logistix_pictures[SLOT_UNDER_STRIP];
    const BitmapObject& kinds = logistix_pictures[SLOT_KIND_STRIP];
    const BitmapObject& second = logistix_pictures[SLOT_SECOND_STRIP];
    // The saved screen is laid down afresh for every frame, so nothing of the previous frame shows
    // where the strips leave gaps.
    cinter_bitmap_copy(work, &under, 0, 0, under.height, under.width, 0, 0, 0);
    // The kind strip leaves to the left while the second enters from the right. With both 400 wide
    // and c = 100, columns 100 to 399 of the first land at 0, and columns 0 to 99 of the second
    // land at 300. The two tests avoid copies of zero or negative width.
    if (kinds.width > c)
        cinter_bitmap_copy(work, &kinds, 0, c, kinds.height, kinds.width - c, 0, 0, 1);
    if (c > 0) cinter_bitmap_copy(work, &second, 0, 0, second.height, c, 0, second.width - c, 1);
}

void logistix_draw_status_legend() {
    struct Line {
        int32_t colour;
        const char* text;
    };
    static const Line lines[5] = {{251, "Damaged; Inoperable"},
                                  {253, "Damaged, but still functioning"},
                                  {252, "Operational"},
                                  {250, "Undergoing repair"},
                                  {254, "Repair suspended or not scheduled"}};
    for (int32_t k = 0; k < 5; ++k) {
        const int32_t row = 250 + 20 * k;
        gk_colour(lines[k].colour);
        // gk_fill_rect takes both x values before both y values, unlike the cinter calls here,
        // which take the row first.
        gk_fill_rect(45, 52, row, row + 8);
        gk_colour(248);
        cinter_text_left(row, 60, lines[k].text);
    }
}

// Points the holder at the craft the player commands and reports 1, or changes nothing and reports
// 0. The screen then skips the kind strip and opens that craft directly.
int32_t logistix_preselect_commanded_craft() {
    if (!gamer || cinter_background_number() == 0) return 0;
    const int32_t n = gamer->commanded_craft;
    if (n < 1 || n > 12) return 0;
    // Craft 1 to 12 are three kinds of four each. Number 7 gives (7 - 1) / 4 + 1 = kind 2 and (7 -
    // 1) % 4 = index 2, the third craft of that kind.
    holder_kind = (n - 1) / 4 + 1;
    holder_index = (n - 1) % 4;
    selected_row = -1;
    return 1;
}

// With a spot this answers a click: it takes the kind from the quarter and animates the change.
// With null it only loads the two pictures for the kind already in holder_kind, which
// logistix_show_placement needs for its title picture.
int32_t logistix_choose_craft_kind(HotSpot* spot) {
    cinter_mouse_hide();
    if (spot) holder_kind = spot->id;
    char name[24];
    std::snprintf(name, sizeof name, "locra%d1.pcx", int(holder_kind));
    logistix_load_picture(&logistix_pictures[SLOT_SECOND_STRIP], name);
    std::snprintf(name, sizeof name, "locra%d.pcx", int(holder_kind));
    logistix_load_picture(&logistix_pictures[SLOT_TITLE_PICTURE], name);
    if (!spot) {
        cinter_mouse_show();
        return 0;
    }
    BitmapObject& arrow = logistix_pictures[SLOT_BACK_ARROW];
    logistix_load_picture(&arrow, "locra4.pcx");
    cinter_bitmap_blit(&arrow, STRIP_ROW, STRIP_COLUMN - arrow.width, 1);
    // The kind strip's spots have to go before the new ones are added, because both sets cover the
    // same rectangle and a click would otherwise have two possible owners.
    cinter_hotspot_free_lists(2, 0);
    // From here a quarter means one deck or craft of the chosen kind: the spot's id becomes the
    // index and its user value the kind.
    register_strip_spots(&logistix_pictures[SLOT_SECOND_STRIP], logistix_show_placement,
                         holder_kind);
    slide(true);
    cinter_wipe_in(&logistix_pictures[SLOT_TITLE_PICTURE], PICTURE_ROW, PICTURE_COLUMN, 1, -8, 1);
    logistix_draw_title(craft_location_label(holder_kind, -1));
    cinter_hotspot_rect(STRIP_ROW, STRIP_COLUMN - arrow.width, arrow.height + STRIP_ROW,
                        STRIP_COLUMN, 2, 0, logistix_selector_back);
    cinter_mouse_show();
    logistix_clear_info_panel();
    return 0;
}

// Undoes logistix_choose_craft_kind. It takes the sizes to restore from the title and arrow
// pictures, so these must still be loaded, as must the second strip for the backward slide.
int32_t logistix_selector_back(HotSpot*) {
    cinter_mouse_hide();
    const BitmapObject& title = logistix_pictures[SLOT_TITLE_PICTURE];
    const BitmapObject& arrow = logistix_pictures[SLOT_BACK_ARROW];
    restore_background(PICTURE_ROW, PICTURE_COLUMN, title.height, title.width);
    restore_background(STRIP_ROW, STRIP_COLUMN - arrow.width, arrow.height, arrow.width);
    logistix_draw_title(nullptr);
    slide(false);
    cinter_hotspot_free_lists(2, 1);
    // Away from a dock the right panel returns to the engineers' list, starting at its first page;
    // when docked it is only cleared.
    if (docked_entry == 0) {
        first_engineer_shown = 0;
        logistix_draw_engineers(gamer);
    } else {
        cinter_panel_open(PANEL_ROW, PANEL_COLUMN, PANEL_HEIGHT, PANEL_WIDTH);
    }
    logistix_clear_info_panel();
    // Registered after the lists were freed above; the other way round the new spots would be lost
    // at once.
    kind_strip_spots();
    cinter_bitmap_blit(&logistix_pictures[SLOT_KIND_STRIP], STRIP_ROW, STRIP_COLUMN, 1);
    cinter_mouse_show();
    return 0;
}

// Shows one deck or craft, chosen by a click or, with null, by the holder already set. It needs
// the title picture of the same kind, since the size of the composed picture comes from it.
int32_t logistix_show_placement(HotSpot* spot) {
    // A row number means something only within one deck or craft, so the old selection is dropped
    // before the holder changes.
    selected_row = -1;
    const int32_t kind = spot ? spot->user : holder_kind;
    const int32_t index = spot ? spot->id : holder_index;
    cinter_hotspot_free_lists(3, 1);
    logistix_clear_info_panel();
    const int32_t operable = logistix_craft_operable(kind, index);
    cinter_mouse_hide();
    if (operable) logistix_draw_status_legend();
    const BitmapObject& title = logistix_pictures[SLOT_TITLE_PICTURE];
    BitmapObject work{};
    // The picture is built off screen: background first, the title over it, then the coloured
    // placements. That way it can be wiped in as one piece, with the background behind its
    // see-through parts.
    cinter_bitmap_crop(&screen_background, &work, PICTURE_ROW, PICTURE_COLUMN, title.height,
                       title.width);
    cinter_bitmap_copy(&work, &title, 0, 0, title.height, title.width, 0, 0, 1);
    // Set before the list is drawn, because logistix_draw_system_list and its helpers read the
    // holder rather than taking arguments.
    holder_kind = kind;
    holder_index = index;
    if (operable) {
        const int32_t count = logistix_placement_count(kind, index);
        for (int32_t n = 0; n < count; ++n) {
            const ComponentStatus* c = logistix_row_component(kind, index, n);
            // A row without a component gets neither picture nor hotspot. Its slot may still hold
            // a picture from another deck, so the later readers test the component again.
            if (!c) continue;
            int32_t row = 0, column = 0;
            logistix_placement_position(kind, index, n, &row, &column);
            char name[24];
            // Craft kind 2 with n = 4 gives p20p05.pcx: the kind, the set number, then the row
            // counted from 1 in two digits.
            std::snprintf(name, sizeof name, "p%d%dp%02d.pcx", int(kind),
                          int(set_number(kind, index)), int(n + 1));
            BitmapObject& pic = logistix_pictures[SLOT_PLACEMENTS + n];
            logistix_load_picture(&pic, name);
            // The id is the row number, the same as in the text list, so a click on the picture
            // and one on the text select the same system.
            cinter_hotspot_add(cinter_list_head(3), row, column, row + pic.height,
                               column + pic.width, n, &pic, logistix_select_row);
        }
        logistix_compose_placements(&work, kind, index);
    }
    std::string label = craft_location_label(kind, index);
    if (logistix_craft_deployed(kind, index)) label += "  - DEPLOYED";
    if (logistix_deck_radiated(kind, index)) label += "  - HIGH RADIATION";
    cinter_wipe_in(&work, PICTURE_ROW, PICTURE_COLUMN, 0, 16, 0);
    logistix_draw_title(label.c_str());
    logistix_draw_system_list();
    cinter_bitmap_free(&work);
    cinter_mouse_show();
    return 1;
}

void logistix_compose_placements(BitmapObject* work, int32_t kind, int32_t index) {
    const int32_t count = logistix_placement_count(kind, index);
    for (int32_t n = 0; n < count; ++n) {
        const ComponentStatus* c = logistix_row_component(kind, index, n);
        const BitmapObject& pic = logistix_pictures[SLOT_PLACEMENTS + n];
        int32_t row = 0, column = 0;
        // The loaded picture alone is not enough: without a component there is no status to colour
        // it by, and without a position no place to put it.
        if (!c || !pic.pixels || !logistix_placement_position(kind, index, n, &row, &column))
            continue;
        // Screen coordinates become picture coordinates here. The first entry of deck1, 94 and
        // 261, lands at row 54 and column 233 of the work picture.
        cinter_bitmap_recolour_copy(work, &pic, row - PICTURE_ROW, column - PICTURE_COLUMN,
                                    PLACEMENT_COLOUR, row_status_colour(c), 1);
    }
}

// Leaves an empty string when the row has no system type, and writes nothing at all for a size of
// zero or less. Longer labels are cut to fit.
void logistix_row_label(int32_t kind, int32_t index, int32_t row, char* out, int32_t size) {
    if (size <= 0) return;
    out[0] = 0;
    const int32_t type = logistix_row_system_type(kind, index, row);
    if (type < 0) return;
    const std::string name = logistix_system_name(type);
    int32_t mount = -1;
    if (kind == KIND_SHIP) {
        // Four system types of the ship map to mounts 0 to 3. The number serves twice below, as an
        // offset from MOUNT_CODE_FIRST and as the index into the upgrade levels, so the order must
        // match both.
        switch (type) {
            case 39:
                mount = 0;
                break;
            case 40:
                mount = 1;
                break;
            case 51:
                mount = 2;
                break;
            case 52:
                mount = 3;
                break;
            default:
                break;
        }
    }
    // Without a mount or a player the item stays -1, and so the label falls back to the plain
    // system name.
    const int32_t item = mount >= 0 && gamer ? upgrade_unit_kind(MOUNT_CODE_FIRST + mount,
                                                                 gamer->upgrade_levels[mount])
                                             : -1;
    if (item >= 0)
        std::snprintf(out, size_t(size), "%s [%s]", name.c_str(), logistix_item_name(item).c_str());
    else
        std::snprintf(out, size_t(size), "%s", name.c_str());
}

void logistix_draw_system_list() {
    cinter_panel_open(PANEL_ROW, PANEL_COLUMN, PANEL_HEIGHT, PANEL_WIDTH);
    if (!logistix_craft_operable(holder_kind, holder_index)) {
        logistix_clear_info_panel();
        gk_colour(251);
        char text[64];
        std::snprintf(text, sizeof text, "%s - NOT AVAILABLE",
                      craft_location_label(holder_kind, holder_index));
        cinter_text_centre(280, 172, text);
        return;
    }
    const int32_t rows = logistix_row_count(holder_kind, holder_index);
    // Declared outside the loop because the radiation line goes right below the last row: after 12
    // rows it stands at y = 12 * 17 + 75 = 279.
    int32_t r = 0;
    for (; r < rows; ++r) {
        const ComponentStatus* c = logistix_row_component(holder_kind, holder_index, r);
        // A skipped row leaves a gap rather than closing up, so that a row's y can be computed
        // from its number alone.
        if (!c) continue;
        const int32_t y = r * ROW_PITCH + FIRST_ROW_Y;
        gk_colour(row_status_colour(c));
        draw_row_texts(r, y + 1, 331, 601);
        cinter_hotspot_rect(y, 330, y + 13, 602, 3, r, logistix_select_row);
    }
    if (logistix_deck_radiated(holder_kind, holder_index)) {
        gk_colour(251);
        cinter_hotspot_text_left(r * ROW_PITCH + FIRST_ROW_Y, 330, "CLEAN UP RADIATION", 4,
                                 holder_index, logistix_clean_up_radiation);
    }
}

// Draws one row and its placement picture highlighted or plain. It does not read selected_row, so
// the caller may unmark the old row and mark the new one in either state.
void logistix_mark_row(int32_t row, int32_t on) {
    // The -1 that stands for no selection is a normal argument here and does nothing, which saves
    // logistix_select_row a test.
    if (row < 0 || row > 25 || row >= logistix_row_count(holder_kind, holder_index)) return;
    const ComponentStatus* c = logistix_row_component(holder_kind, holder_index, row);
    if (!c) return;
    const int32_t colour = row_status_colour(c);
    const int32_t y = row * ROW_PITCH + FIRST_ROW_Y;
    int32_t p = 0, q = 0;
    const bool placed = logistix_placement_position(holder_kind, holder_index, row, &p, &q) &&
                        logistix_pictures[SLOT_PLACEMENTS + row].pixels;
    const BitmapObject& pic = logistix_pictures[SLOT_PLACEMENTS + row];
    if (!on) {
        if (placed) cinter_bitmap_blit_recoloured(&pic, p, q, PLACEMENT_COLOUR, colour, 1);
        // The area is cleared before the text is written, and at 15 lines it covers the whole
        // 14-line highlight band.
        cinter_panel_open(y, 330, 15, 272);
        gk_colour(colour);
        draw_row_texts(row, y, 331, 600);
        return;
    }
    if (placed) {
        // A temporary copy takes the highlight colours, so the loaded picture stays as it is for
        // the next plain drawing.
        BitmapObject lit{};
        logistix_highlight_picture(&lit, &pic, colour);
        cinter_wipe_in(&lit, p, q, 1, 3, 1);
        cinter_bitmap_free(&lit);
    }
    BitmapObject band{};
    cinter_bitmap_create(&band, nullptr, 14, 272);
    if (!band.pixels) return;
    // The colours are swapped for a selected row: the status colour fills the band and the text
    // goes over it in the highlight colour.
    std::memset(band.pixels, colour, size_t(band.height) * size_t(band.width));
    char label[96];
    logistix_row_label(holder_kind, holder_index, row, label, sizeof label);
    char percent[16];
    std::snprintf(percent, sizeof percent, "%d%%", int(component_integrity(c)));
    gk_colour(HIGHLIGHT_TEXT);
    cinter_bitmap_text(&band, 1, 1, ALIGN_LEFT, label);
    cinter_bitmap_text(&band, 1, 270, ALIGN_RIGHT, percent);
    cinter_bitmap_blit(&band, y, 330, 0);
    cinter_bitmap_free(&band);
}

// Turns the row into a slot by adding it to the holder's first slot: a first slot of 40 and row 3
// give 43.
int32_t logistix_selected_slot() {
    const int32_t first = logistix_first_slot(holder_kind, holder_index);
    if (first < 0 || selected_row < 0 ||
        selected_row >= logistix_row_count(holder_kind, holder_index))
        return -1;
    return first + selected_row;
}

int32_t logistix_select_row(HotSpot* spot) {
    // A click on the row already selected is ignored, which avoids replaying the wipe and
    // redrawing the panel.
    if (!spot || spot->id == selected_row) return 0;
    cinter_mouse_hide();
    // The old row is unmarked while selected_row still names it; once the number is overwritten,
    // its highlight could no longer be found.
    logistix_mark_row(selected_row, 0);
    if (spot->id >= 0) selected_row = spot->id;
    logistix_mark_row(selected_row, 1);
    const int32_t slot = logistix_selected_slot();
    if (slot >= 0) {
        // When docked the panel shows the repair costs, otherwise the status. The flags value 0
        // asks for the whole status panel at its first page.
        if (docked_entry)
            logistix_draw_repair_costs(gamer, slot);
        else
            logistix_draw_system_status(gamer, slot, 0);
    }
    cinter_mouse_show();
    return 0;
}

int32_t logistix_clean_up_radiation(HotSpot*) {
    return 0;
}

// The spot's id is the index of the first engineer to show, not a page number; null goes back to
// the start.
int32_t logistix_show_engineers(HotSpot* spot) {
    first_engineer_shown = int16_t(spot ? spot->id : 0);
    cinter_mouse_hide();
    logistix_draw_engineers(gamer);
    cinter_mouse_show();
    return 0;
}

void logistix_draw_engineers(PLAYER* player) {
    cinter_hotspot_free_lists(3, 1);
    cinter_panel_open(PANEL_ROW, PANEL_COLUMN, PANEL_HEIGHT, PANEL_WIDTH);
    if (!player) return;
    gk_colour(252);
    cinter_text_centre(75, 470, "ENGINEERING ASSIGNMENTS");
    for (int32_t k = 0; k < 10; ++k) {
        const int32_t y = 103 + 32 * k;
        // Counts from 0 across both pages. On the second page k = 0 gives n = 10, shown as 11) and
        // read from roster place 27.
        const int32_t n = first_engineer_shown + k;
        const int32_t roster = SYSTEM_ENGINEER_FIRST + n;
        char number[16];
        std::snprintf(number, sizeof number, "%d)", int(n + 1));
        cinter_text_right(y, 351, number);
        const CrewMember* m = crew_member(player, roster);
        if (!m) continue;
        // The order of the tests matters: a member who is not active shows a status whatever the
        // duty says, and the duty is read only for one who is also not available.
        if (!(person_flags(m) & CREW_ACTIVE)) {
            cinter_text_left(y, 355, crew_status_text(player, roster));
        } else if (crew_is_available(m)) {
            cinter_text_left(y, 355, "<AVAILABLE>");
        } else {
            const int32_t d = person_duty(m);
            // A duty within the slot range is the number of the component being repaired, so it
            // can be passed directly to the deck, component and completion lookups.
            if (d >= 0 && d < COMPONENT_SLOT_COUNT) {
                cinter_text_left(y, 355, repair_deck_name(d));
                const ComponentStatus* c = component_of_slot(player, d);
                if (c) cinter_text_left(y, 430, logistix_system_name(component_type(c)).c_str());
                // A completion time of 0 means none is known, and dashes are shown in place of a
                // date.
                const int32_t done = repair_completion_time(player, d);
                cinter_text_left(y + 13, 355,
                                 done ? game_datetime_string(uint32_t(done)) : "-----");
            } else if (d < 300) {
                // Deck duties name no component; their duty text says where.
                cinter_text_left(y, 355, crew_duty_text(player, roster));
            } else {
                char text[96];
                std::snprintf(text, sizeof text, "LOCATED IN %s", crew_duty_text(player, roster));
                cinter_text_left(y, 355, text);
            }
        }
    }
    gk_colour(254);
    // The id holds the next starting index, 10 from the first page and 0 from the other, so the
    // one link switches between two pages of ten.
    cinter_hotspot_text_centre(425, 470, "<More System Engineers>", 3,
                               first_engineer_shown == 0 ? 10 : 0, logistix_show_engineers);
}

int32_t logistix_systems_screen() {
    cinter_cycle_init(&screen_cycle, 250, 7, systems_cycle, 2);
    char name[24];
    for (int32_t i = 0; i < 5; ++i)
        for (int32_t j = 0; j < 2; ++j) {
            std::snprintf(name, sizeof name, "lxcbut%d%d.pcx", int(i), int(j));
            logistix_load_picture(logistix_button(i, j), name);
        }
    cinter_hotspot_free_lists(2, 1);
    cinter_mouse_hide();
    if (docked_entry) {
        uint8_t palette[768];
        // The capture pointer aims at a local buffer, so it must be cleared before the buffer goes
        // out of scope. The captured palette is then faded in.
        screen_palette_capture = palette;
        cinter_show_background("engineer.pcx");
        screen_palette_capture = nullptr;
        cinter_palette_fade(0, 256, 8, palette);
        logistix_draw_finances();
    } else {
        cinter_show_background("1_lo-cra.pcx");
        first_engineer_shown = 0;
        logistix_draw_engineers(gamer);
    }
    logistix_set_fixed_colours();
    logistix_clear_info_panel();
    if (logistix_preselect_commanded_craft()) {
        logistix_choose_craft_kind(nullptr);
        logistix_show_placement(nullptr);
    } else {
        BitmapObject& strip = logistix_pictures[SLOT_KIND_STRIP];
        cinter_bitmap_free(&strip);
        cinter_bitmap_free(&logistix_pictures[SLOT_UNDER_STRIP]);
        logistix_load_picture(&strip, "logcra0.pcx");
        // Captured before the strip is drawn over this area. Taken later, the saved piece would
        // contain the strip itself and each slide frame would show it underneath.
        cinter_bitmap_capture(&logistix_pictures[SLOT_UNDER_STRIP], STRIP_ROW, STRIP_COLUMN,
                              strip.height, strip.width, 0);
        kind_strip_spots();
        cinter_bitmap_blit(&strip, STRIP_ROW, STRIP_COLUMN, 1);
    }
    cinter_mouse_show();
    // The pictures have to stay loaded until the loop returns, since the hotspots point at them
    // and the callbacks read their sizes. Freeing therefore starts only below.
    const int32_t result = cinter_event_loop();
    static const int32_t free_order[] = {0, 1, 4, 2};
    for (int32_t s : free_order) cinter_bitmap_free(&logistix_pictures[s]);
    for (int32_t s = SLOT_PLACEMENTS; s < SLOT_BUTTONS; ++s)
        cinter_bitmap_free(&logistix_pictures[s]);
    cinter_bitmap_free(&logistix_pictures[SLOT_SECOND_STRIP]);
    cinter_hotspot_free_lists(2, 1);
    for (int32_t s = SLOT_BUTTONS; s < LOGISTIX_PICTURES; ++s)
        cinter_bitmap_free(&logistix_pictures[s]);
    return result;
}
