/*
 * Turns clicks on the picture bar into moves through the menu tree and runs the screen around it.
 * A level callback hands its level and the clicked id to apply_level, which asks the drawing-free
 * rule tactlo_menu_move what changes, stores the result in holder_kind and holder_index and
 * redraws the bar. The callback then calls register_bar, which needs the columns that
 * tactlo_compose_bar has just written. Page callbacks fill the content area for the holder chosen
 * so far. The pictures must be loaded before the root level first runs, because their sizes set
 * the size of the bar.
 */
#include "logistics/tactlo_bar.h"

#include <cstdio>
#include <cstring>

#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_screen.h"
#include "computers/cinter_sound.h"
#include "computers/interface.h"
#include "core/mfs.h"
#include "logistics/logistix.h"
#include "logistics/logistix_cargo.h"
#include "logistics/logistix_queries.h"
#include "logistics/roster.h"
#include "logistics/tactical.h"
#include "logistics/tactlo_cargo.h"
#include "logistics/tactlo_crew.h"
#include "logistics/tactlo_drone.h"
#include "logistics/tactlo_loading.h"
#include "logistics/tactlo_replace.h"
#include "platform/gkit.h"
#include "player/player_record.h"

// How many side-by-side click areas a picture is cut into, indexed by picture number: the root (6)
// has five, the craft selectors (7 to 9) four, the others one.
const int32_t tactlo_picture_parts[TACTLO_MENU_PICTURES] = {1, 1, 1, 1, 1, 1, 5, 4, 4, 4, 1};
// Row 0 is the root, 1 the transporter's pages and 2 the capital ship's. Rows 3 to 5 hold one
// craft selector each, and 6 to 8 the pages of a chosen shuttle, ATV and interceptor.
// tactlo_menu_move relies on this order.
const int32_t tactlo_bar_rows[TACTLO_BAR_ROWS][TACTLO_ROW_LENGTH + 1] = {
    {6, -1},     {10, 3, 4, -1},    {10, 0, 2, 1, -1}, {10, 7, -1}, {10, 8, -1},
    {10, 9, -1}, {10, 4, 3, 5, -1}, {10, 4, 3, -1},    {10, 0, -1},
};

BitmapObject tactlo_menu_pictures[TACTLO_MENU_PICTURES] = {};
BitmapObject tactlo_atv_pictures[5][2] = {};
BitmapObject tactlo_drone_pictures[5][2] = {};
BitmapObject tactlo_unload_all_pictures[2] = {}, tactlo_jettison_all_pictures[2] = {};
BitmapObject tactlo_weapon_sheet{};
BitmapObject tactlo_bar{}, tactlo_previous_bar{};
int32_t tactlo_bar_columns[TACTLO_ROW_LENGTH] = {};
int32_t tactlo_bar_row = 0;
int32_t tactlo_loading_page = 0;

namespace {

// The craft bars by kind 1..3.
constexpr int32_t CRAFT_ROWS[4] = {-1, 8, 6, 7};

// The cargo page picture stands for the height of the whole bar; the bar bitmaps, the selection
// box and the hot spots all take it.
int32_t bar_height() {
    return tactlo_menu_pictures[TACTLO_PAGE_CARGO].height;
}

void clear_selection_box() {
    cinter_panel_open(TACTLO_BAR_TOP, TACTLO_BOX_LEFT, bar_height(), TACTLO_BOX_WIDTH);
}

// Part `part` of a bar picture, its right edge at the box's right column.
// The root's parts are a fifth of it; a selector's are a quarter plus one
// column, so the last is cut at the picture's edge.
void draw_selection(int32_t picture, int32_t part) {
    // A move without a selection passes picture -1 and ends here, so apply_level can call this
    // unconditionally.
    if (picture < 0 || picture >= TACTLO_MENU_PICTURES || part < 0) return;
    const BitmapObject& pic = tactlo_menu_pictures[picture];
    int32_t first = 0, columns = 0;
    if (picture == TACTLO_ROOT_PICTURE) {
        first = part * pic.width / 5;
        columns = (part + 1) * pic.width / 5 - first;
    } else {
        // With a selector 100 wide, p is 26 and part 3 starts at column 78; the clip below then
        // cuts it from 26 to 22 columns. It is drawn at columns 52 to 73.
        const int32_t p = pic.width / 4 + 1;
        first = part * p;
        columns = p;
    }
    if (first + columns > pic.width) columns = pic.width - first;
    if (columns <= 0) return;
    const int32_t rows = pic.height < bar_height() ? pic.height : bar_height();
    cinter_bitmap_blit_part(&pic, 0, first, rows, columns, TACTLO_BAR_TOP,
                            TACTLO_BOX_RIGHT + 1 - columns, 0);
}

// The row's hot spots: the back element calls `back`, a page picture
// `page`, the root's parts the transporter and group levels, a selector's
// parts the craft level.
void register_bar(int32_t row, HotSpotCallback back, HotSpotCallback page) {
    const int32_t h = bar_height();
    for (int k = 0; k < TACTLO_ROW_LENGTH && tactlo_bar_rows[row][k] >= 0; ++k) {
        const int32_t picture = tactlo_bar_rows[row][k];
        const int32_t c = tactlo_bar_columns[k];
        const int32_t w = tactlo_menu_pictures[picture].width;
        const int32_t n = tactlo_picture_parts[picture];
        for (int32_t i = 0; i < n; ++i) {
            int32_t id = picture;
            HotSpotCallback callback = page;
            // The back picture's number, 10, is also above the root's, so it must be tested before
            // the selector case. Its id of -1 is what the levels read as a step back.
            if (picture == TACTLO_BACK_PICTURE) {
                id = -1;
                callback = back;
            } else if (picture == TACTLO_ROOT_PICTURE) {
                // Part 0 is the transporter, with id 1 serving as its wipe step. Parts 1 to 4 get
                // ids 0 to 3, which are the group's kind.
                id = i == 0 ? 1 : i - 1;
                callback = i == 0 ? tactlo_transporter_level : tactlo_group_level;
            } else if (picture > TACTLO_ROOT_PICTURE) {
                id = i;
                callback = tactlo_craft_level;
            }
            // Multiplying before dividing makes neighbouring parts share an edge and the last one
            // end at the picture's edge. For w = 203 and n = 5 the offsets are 0, 40, 81, 121, 162
            // and 203.
            const int32_t left = n == 1 ? c : c + i * w / n;
            const int32_t right = n == 1 ? c + w : c + (i + 1) * w / n;
            cinter_hotspot_rect(TACTLO_BAR_TOP, left, TACTLO_BAR_TOP + h, right, 2, id, callback);
        }
    }
}

// A level as the menu rule gives it: the selection box, the bar and its
// wipe, the lists and the content area.
TactloMenuMove apply_level(int32_t level, int32_t id) {
    // The rule reads the old holder, so it has to run before the two assignments below. Callers
    // pass the id by value and do not touch the spot afterwards, since its list is freed in here.
    const TactloMenuMove m = tactlo_menu_move(level, id, holder_kind, holder_index);
    holder_kind = m.kind;
    holder_index = m.index;
    if (m.loading_page >= 0) tactlo_loading_page = m.loading_page;
    if (level != TACTLO_LEVEL_ROOT && level != TACTLO_LEVEL_TRANSPORTER)
        cinter_hotspot_free_lists(2, 1);
    // A return to a group empties the content before the bar wipes, while the root does so after
    // the wipe, at the end.
    if (m.clear_content && level == TACTLO_LEVEL_GROUP) tactlo_clear_content();
    if (m.clear_selection) clear_selection_box();
    draw_selection(m.selection_picture, m.selection_part);
    // A row of -1 leaves the bar and its columns as they are, and the callers then skip
    // register_bar.
    if (m.row >= 0) {
        tactlo_bar_row = m.row;
        tactlo_compose_bar(m.row, tactlo_bar_columns, TACTLO_BAR_LEFT);
        cinter_bitmap_wipe(&tactlo_previous_bar, &tactlo_bar, TACTLO_BAR_TOP, TACTLO_BAR_LEFT,
                           m.step);
    }
    if (level == TACTLO_LEVEL_ROOT || level == TACTLO_LEVEL_TRANSPORTER)
        cinter_hotspot_free_lists(2, 1);
    if (m.clear_content && level == TACTLO_LEVEL_ROOT) tactlo_clear_content();
    return m;
}

void load(BitmapObject* slot, const char* name) {
    logistix_load_picture(slot, name);
}

SoundEffect selpest_sound{};

void load_pictures() {
    // The longest name built here, such as "tlobu00.pcx", takes 12 bytes with its terminator.
    char name[24];
    for (int d = 0; d < 5; ++d)
        for (int s = 0; s < 2; ++s) {
            std::snprintf(name, sizeof name, "tlobu%d%d.pcx", d, s);
            load(&tactlo_atv_pictures[d][s], name);
            std::snprintf(name, sizeof name, "tlobd%d%d.pcx", d, s);
            load(&tactlo_drone_pictures[d][s], name);
        }
    // The file number equals the picture number for 0 to 6, so the page ids index the pictures
    // directly. The selectors and the back element follow under other names in slots 7 to 10.
    for (int k = 0; k <= TACTLO_ROOT_PICTURE; ++k) {
        std::snprintf(name, sizeof name, "tlob%d.pcx", k);
        load(&tactlo_menu_pictures[k], name);
    }
    for (int k = 1; k <= 3; ++k) {
        std::snprintf(name, sizeof name, "locra%d1.pcx", k);
        load(&tactlo_menu_pictures[TACTLO_ROOT_PICTURE + k], name);
    }
    load(&tactlo_menu_pictures[TACTLO_BACK_PICTURE], "locra4.pcx");
    load(&tactlo_unload_all_pictures[0], "uldall0.pcx");
    load(&tactlo_unload_all_pictures[1], "uldall1.pcx");
    load(&tactlo_jettison_all_pictures[0], "jetall0.pcx");
    load(&tactlo_jettison_all_pictures[1], "jetall1.pcx");
    // The argument 1 loads the class pictures and 0 in free_pictures releases them; the two calls
    // must stay paired, as must the button calls.
    roster_class_pictures(1);
    logistix_load_buttons();
    load(&gauge_frame, "slider05.pcx");
    load(&gauge_fill, "slider06.pcx");
    load(&tactlo_weapon_sheet, "weapon1h.pcx");
}

// Mirrors load_pictures and also drops the work pictures made by the pages. The two bar bitmaps
// are left out because tactlo_root_level replaces them on entry.
void free_pictures() {
    for (auto& pair : tactlo_atv_pictures)
        for (BitmapObject& b : pair) cinter_bitmap_free(&b);
    for (auto& pair : tactlo_drone_pictures)
        for (BitmapObject& b : pair) cinter_bitmap_free(&b);
    for (BitmapObject& b : tactlo_menu_pictures) cinter_bitmap_free(&b);
    for (int s = 0; s < 2; ++s) {
        cinter_bitmap_free(&tactlo_unload_all_pictures[s]);
        cinter_bitmap_free(&tactlo_jettison_all_pictures[s]);
    }
    cinter_bitmap_free(&gauge_frame);
    cinter_bitmap_free(&gauge_fill);
    cinter_bitmap_free(&tactlo_weapon_sheet);
    tactlo_free_work_pictures();
    roster_class_pictures(0);
    logistix_free_buttons();
}

}  // namespace

// The address stays the same, but a sound is behind it only while tactical_logistics_screen runs,
// between its load and its free.
SoundEffect* tactlo_item_sound() {
    return &selpest_sound;
}

// Reads and writes no globals, so a move can be worked out without a screen. Unknown levels return
// the starting value: holder kept, no row, no page, nothing cleared.
TactloMenuMove tactlo_menu_move(int32_t level, int32_t id, int32_t kind, int32_t index) {
    TactloMenuMove m{-1, 1, kind, index, -1, -1, -1, -1, false, false};
    switch (level) {
        case TACTLO_LEVEL_ROOT:
            m.row = 0;
            // Both entry (id 0) and the back element (id -1) lead here; only the latter wipes
            // backwards.
            m.step = id < 0 ? -1 : 1;
            m.clear_selection = m.clear_content = true;
            break;
        case TACTLO_LEVEL_TRANSPORTER:
            m.row = 1;
            m.step = id;
            m.kind = KIND_TRANSPORTER;
            m.selection_picture = TACTLO_ROOT_PICTURE;
            m.selection_part = 0;
            break;
        case TACTLO_LEVEL_GROUP:
            // A negative id means coming back from a craft, so the kind is kept to find the
            // selector again: kind 2 gives row 4 both from the root and on the way back. Content
            // is cleared just on the way back, when a page may be open.
            if (id >= 0) m.kind = id;
            m.clear_content = id < 0;
            m.clear_selection = true;
            m.step = id < 0 ? -1 : 1;
            if (m.kind >= KIND_SHIP && m.kind <= KIND_ATV) m.row = m.kind + 2;
            // The ship has no craft to choose, so its pages follow at once and the box shows its
            // part of the root picture.
            if (m.kind == KIND_SHIP) {
                m.selection_picture = TACTLO_ROOT_PICTURE;
                m.selection_part = 1;
            }
            break;
        case TACTLO_LEVEL_CRAFT:
            // Other holders have no craft row; the move then keeps row -1 and nothing is redrawn.
            // For shuttle 1 (kind 2, id 1) the result is row 6, index 1, selection picture 8, part
            // 1.
            if (kind < KIND_INTERCEPTOR || kind > KIND_ATV) break;
            m.row = CRAFT_ROWS[kind];
            m.index = id;
            m.selection_picture = kind + TACTLO_ROOT_PICTURE;
            m.selection_part = id;
            // Row 8 offers weapons alone, so that page opens without a further click.
            if (kind == KIND_INTERCEPTOR) {
                m.page = TACTLO_PAGE_WEAPONS;
                m.loading_page = 0;
            }
            break;
        case TACTLO_LEVEL_PAGE:
            m.page = id;
            if (id == TACTLO_PAGE_WEAPONS) m.loading_page = 0;
            break;
        case TACTLO_LEVEL_SHIP_PAGE:
            m.kind = KIND_SHIP;
            m.index = id;
            m.loading_page = id;
            m.page = id;
            break;
        default:
            break;
    }
    return m;
}

void tactlo_compose_bar(int32_t row, int32_t* positions, int32_t left_column) {
    if (row < 0 || row >= TACTLO_BAR_ROWS || !tactlo_bar.pixels) return;
    // The old contents are kept first, as the wipe needs both the picture before and the one
    // after.
    cinter_bitmap_copy(&tactlo_previous_bar, &tactlo_bar, 0, 0, tactlo_bar.height, tactlo_bar.width,
                       0, 0, 0);
    int32_t sum = 0;
    for (int k = 0; k < TACTLO_ROW_LENGTH && tactlo_bar_rows[row][k] >= 0; ++k)
        sum += tactlo_menu_pictures[tactlo_bar_rows[row][k]].width;
    // The bar holds one byte per pixel with no padding between rows; this clears the margins
    // beside a narrower row.
    std::memset(tactlo_bar.pixels, 0, size_t(tactlo_bar.height) * size_t(tactlo_bar.width));
    // In a bar 200 wide, pictures of 40, 50 and 50 start at offset 30. With left_column 78 the
    // positions become 108, 148 and 198.
    int32_t offset = (tactlo_bar.width - sum) / 2;
    if (offset < 0) offset = 0;
    for (int k = 0; k < TACTLO_ROW_LENGTH && tactlo_bar_rows[row][k] >= 0; ++k) {
        const BitmapObject& pic = tactlo_menu_pictures[tactlo_bar_rows[row][k]];
        if (positions) positions[k] = left_column + offset;
        cinter_bitmap_copy(&tactlo_bar, &pic, 0, 0, pic.height, pic.width, 0, offset, 1);
        offset += pic.width;
    }
}

void tactlo_clear_content() {
    // The page's hot spots go with its picture, so no click can reach a control that is no longer
    // drawn. The bar's own list 2 stays.
    cinter_hotspot_free_lists(3, 1);
    tactlo_forget_shown_item();
    cinter_panel_open(TACTLO_CONTENT_TOP, TACTLO_CONTENT_LEFT, TACTLO_CONTENT_HEIGHT,
                      TACTLO_CONTENT_WIDTH);
}

int32_t tactlo_root_level(HotSpot* spot) {
    cinter_mouse_hide();
    // Entry without a spot rebuilds both bars, freeing those of an earlier visit first. They share
    // one size because the whole bar is copied into the other before a wipe; the root picture is
    // the width.
    if (!spot) {
        const BitmapObject& cargo = tactlo_menu_pictures[TACTLO_PAGE_CARGO];
        const BitmapObject& root = tactlo_menu_pictures[TACTLO_ROOT_PICTURE];
        cinter_bitmap_free(&tactlo_bar);
        cinter_bitmap_free(&tactlo_previous_bar);
        cinter_bitmap_create(&tactlo_bar, nullptr, cargo.height, root.width);
        cinter_bitmap_create(&tactlo_previous_bar, &tactlo_bar, tactlo_bar.height,
                             tactlo_bar.width);
    }
    apply_level(TACTLO_LEVEL_ROOT, spot ? spot->id : TACTLO_ENTRY);
    register_bar(0, tactlo_root_level, tactlo_open_page);
    cinter_mouse_show();
    return 0;
}

int32_t tactlo_transporter_level(HotSpot* spot) {
    cinter_mouse_hide();
    // Without a spot the id is 1, which makes the wipe go forwards.
    apply_level(TACTLO_LEVEL_TRANSPORTER, spot ? spot->id : 1);
    register_bar(1, tactlo_root_level, tactlo_open_page);
    cinter_mouse_show();
    return 0;
}

int32_t tactlo_group_level(HotSpot* spot) {
    cinter_mouse_hide();
    const TactloMenuMove m = apply_level(TACTLO_LEVEL_GROUP, spot ? spot->id : -1);
    // The ship's page pictures have their own callback, since their ids also name a loading page.
    // On rows 3 to 5 the page callback goes unused: a selector's parts call tactlo_craft_level.
    if (m.row >= 0)
        register_bar(m.row, tactlo_root_level,
                     m.kind == KIND_SHIP ? tactlo_ship_page : tactlo_open_page);
    cinter_mouse_show();
    return 0;
}

int32_t tactlo_craft_level(HotSpot* spot) {
    cinter_mouse_hide();
    const TactloMenuMove m = apply_level(TACTLO_LEVEL_CRAFT, spot ? spot->id : 0);
    // Back from here goes to the group, not the root, so the path is climbed one level at a time.
    if (m.row >= 0) register_bar(m.row, tactlo_group_level, tactlo_open_page);
    cinter_mouse_show();
    // An interceptor's page is opened through a made-up spot; tactlo_open_page reads nothing of it
    // but the id.
    if (m.page >= 0) {
        HotSpot page{};
        page.id = m.page;
        page.on = 1;
        tactlo_open_page(&page);
    }
    return 0;
}

int32_t tactlo_open_page(HotSpot* spot) {
    const int32_t id = spot ? spot->id : 0;
    const TactloMenuMove m = tactlo_menu_move(TACTLO_LEVEL_PAGE, id, holder_kind, holder_index);
    cinter_mouse_hide();
    tactlo_clear_content();
    cinter_sound_play(&tactical_select_sound);
    // The check runs on content already emptied. When it answers true the page is not drawn and
    // the loading page stays, but the mouse must still be shown to match the hide above.
    if (tactlo_replacement_check(holder_kind, holder_index, id)) {
        cinter_mouse_show();
        return 0;
    }
    if (m.loading_page >= 0) tactlo_loading_page = m.loading_page;
    switch (id) {
        case TACTLO_PAGE_WEAPONS:
            tactlo_slots_page(holder_kind, holder_index);
            tactlo_stock_page(0);
            break;
        case TACTLO_PAGE_CREW:
            tactlo_crew_places(holder_kind, holder_index);
            tactlo_crew_boxes(holder_kind, holder_index);
            tactlo_class_list(1, 1);
            break;
        case TACTLO_PAGE_CARGO:
            tactlo_cargo_page(0, 1);
            break;
        // A carried_drone of 4 or more, or a holder outside the four shuttles, falls back to drone
        // 0.
        case TACTLO_PAGE_DRONE: {
            int32_t drone = 0;
            if (gamer && holder_index >= 0 && holder_index < 4) {
                const uint8_t carried = gamer->shuttles[holder_index].carried_drone;
                if (carried < 4) drone = carried;
            }
            tactlo_drone_page(drone);
            break;
        }
        // Probes and mines stand on the ship's row alone, which calls tactlo_ship_page instead.
        default:
            break;
    }
    cinter_mouse_show();
    return 0;
}

int32_t tactlo_ship_page(HotSpot* spot) {
    const int32_t id = spot ? spot->id : 0;
    // The picture number doubles as the loading page: the mines picture, id 2, shows the ship's
    // slots and the stock for page 2.
    const TactloMenuMove m =
        tactlo_menu_move(TACTLO_LEVEL_SHIP_PAGE, id, holder_kind, holder_index);
    cinter_mouse_hide();
    tactlo_loading_page = m.loading_page;
    cinter_sound_play(&tactical_select_sound);
    tactlo_slots_page(KIND_SHIP, id);
    tactlo_stock_page(id);
    cinter_mouse_show();
    return 0;
}

int32_t tactical_logistics_screen() {
    cinter_mouse_hide();
    gk_justify(-1, 1);
    cinter_show_background("tac3.pcx");
    cinter_sound_load(lib_frontend, "selpest.wav", &selpest_sound);
    load_pictures();
    // Needs the pictures loaded above, as it measures the bar by them and draws the first row.
    tactlo_root_level(nullptr);
    cinter_mouse_show();
    const int32_t r = cinter_event_loop();
    // The hot spots are removed before the pictures they were made from are freed. The loop's
    // answer is kept in r across the clean-up.
    cinter_hotspot_free_lists(2, 1);
    cinter_sound_free(&selpest_sound);
    free_pictures();
    cinter_font_select(nullptr);
    return r;
}
