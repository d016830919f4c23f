// The tactical logistics sub-screen of the tactical computer (menu id 1):
// a bar of pictures read left to right as a path (a group, then one craft
// of it, then a page for that craft) over a content area where the pages
// of the transporter, the capital ship and the carried craft are drawn.
//
// The menu tree is a plain rule, apart from the drawing:
//
//     TactloMenuMove m = tactlo_menu_move(TACTLO_LEVEL_GROUP, 2, holder_kind, holder_index);
//     // m.row == 4 (the shuttles' selector), m.kind == 2, m.step == 1
//
// Hot-spot lists: 2 the bar, 3 the page controls, 4 the boxes on the left of
// a page, 5 the lists on its right. The tactical computer's buttons stay in
// list 1.
#pragma once
#include <cstdint>

#include "computers/cinter_bitmap.h"

struct HotSpot;

// The value that ended it: a tactical menu id 1..4 or a screen number.
int32_t tactical_logistics_screen();

constexpr int TACTLO_MENU_PICTURES = 11;
constexpr int TACTLO_BAR_ROWS = 9;
constexpr int TACTLO_ROW_LENGTH = 5;
constexpr int32_t TACTLO_BAR_TOP = 23, TACTLO_BAR_LEFT = 78;
constexpr int32_t TACTLO_BOX_LEFT = 18, TACTLO_BOX_WIDTH = 60, TACTLO_BOX_RIGHT = 73;
constexpr int32_t TACTLO_CONTENT_TOP = 60, TACTLO_CONTENT_LEFT = 20;
constexpr int32_t TACTLO_CONTENT_HEIGHT = 390, TACTLO_CONTENT_WIDTH = 620;

// Menu pictures 0..5 are the pages (weapons, probes, mines, crew, cargo,
// drone), 6 the root, 7..9 the craft selectors, 10 the back element.
enum : int32_t {
    TACTLO_PAGE_WEAPONS = 0,
    TACTLO_PAGE_PROBES = 1,
    TACTLO_PAGE_MINES = 2,
    TACTLO_PAGE_CREW = 3,
    TACTLO_PAGE_CARGO = 4,
    TACTLO_PAGE_DRONE = 5,
    TACTLO_ROOT_PICTURE = 6,
    TACTLO_BACK_PICTURE = 10,
};

extern const int32_t tactlo_picture_parts[TACTLO_MENU_PICTURES];
// Each row ends with -1.
extern const int32_t tactlo_bar_rows[TACTLO_BAR_ROWS][TACTLO_ROW_LENGTH + 1];

// Loaded on entry, freed on exit.
extern BitmapObject tactlo_menu_pictures[TACTLO_MENU_PICTURES];
extern BitmapObject tactlo_atv_pictures[5][2];                     // 0 no ATV, 1..4; normal and lit
extern BitmapObject tactlo_drone_pictures[5][2];                   // 0 no drone, 1..4
extern BitmapObject tactlo_unload_all_pictures[2], tactlo_jettison_all_pictures[2];  // dim and lit
extern BitmapObject tactlo_weapon_sheet;
// The bar and its previous contents for the wipe; they outlive the screen
// and the next entry makes them again.
extern BitmapObject tactlo_bar, tactlo_previous_bar;
// The screen column of each picture of the row on the bar.
extern int32_t tactlo_bar_columns[TACTLO_ROW_LENGTH];
extern int32_t tactlo_bar_row;
// The capital ship's loading page: 0 weapons, 1 probes, 2 mines.
extern int32_t tactlo_loading_page;

enum TactloLevel : int32_t {
    TACTLO_LEVEL_ROOT = 0,
    TACTLO_LEVEL_TRANSPORTER = 1,
    TACTLO_LEVEL_GROUP = 2,
    TACTLO_LEVEL_CRAFT = 3,
    TACTLO_LEVEL_PAGE = 4,
    TACTLO_LEVEL_SHIP_PAGE = 5,
};
// The root is reached with this identifier on entry, as if by no spot.
constexpr int32_t TACTLO_ENTRY = 0;

// What a click at a level does. A field of -1 stays as it was (the row, the
// loading page), or means none (the page, the selection-box picture).
struct TactloMenuMove {
    int32_t row;   // the bar row composed
    int32_t step;  // the wipe: +1 deeper, -1 back
    int32_t kind, index;
    int32_t loading_page;
    int32_t page;  // the page opened
    int32_t selection_picture, selection_part;
    bool clear_selection;
    bool clear_content;
};
TactloMenuMove tactlo_menu_move(int32_t level, int32_t id, int32_t kind, int32_t index);

// The row's pictures into the bar, centred (at 0 when wider than the bar);
// the screen column of each picture into positions from left_column.
void tactlo_compose_bar(int32_t row, int32_t* positions, int32_t left_column);
// Frees lists 3 to 7 and opens the content area as an empty panel.
void tactlo_clear_content();

// The level callbacks; each answers 0. The root also takes null on entry.
int32_t tactlo_root_level(HotSpot* spot);
int32_t tactlo_transporter_level(HotSpot* spot);
int32_t tactlo_group_level(HotSpot* spot);
int32_t tactlo_craft_level(HotSpot* spot);
int32_t tactlo_open_page(HotSpot* spot);
int32_t tactlo_ship_page(HotSpot* spot);
