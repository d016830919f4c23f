// The cargo page of the tactical logistics screen: goods moved one unit at a
// time between the ship's stock and the holder chosen on the bar (a shuttle,
// an ATV or the transporter's store), unload-all, and gauges of the ship's
// four bays and the holder.
//
// The moves are plain rules over gamer, holder_kind and holder_index:
//
//     if (tactlo_cargo_load(26) == TACTLO_NO_SPACE) ...  // "INSUFFICIENT SPACE AVAILABLE"
#pragma once
#include <cstdint>

struct HotSpot;

constexpr int32_t TACTLO_CARGO_ROWS = 16;

enum TactloMove : int32_t {
    TACTLO_MOVED = 0,
    TACTLO_NOTHING = 1,   // nothing to move, or the ship cannot take it
    TACTLO_NO_SPACE = 2,  // the holder has no room for the unit
};

// The category shown and the list's top and last kinds.
extern int32_t tactlo_cargo_category, tactlo_cargo_top, tactlo_cargo_last;

// The holder's free space and its capacity: 1500 for a shuttle or the
// transporter, 500 for an ATV; 0 for a kind without cargo.
int32_t tactlo_holder_free(int32_t kind, int32_t index);
int32_t tactlo_holder_capacity(int32_t kind);
// The holder's count of a goods kind; a negative count (a damaged record)
// counts as none.
int32_t tactlo_holder_count(int32_t kind, int32_t index, int32_t item);
bool tactlo_holder_has_cargo();
// One unit of a goods kind from the stock into the selected holder, or back.
TactloMove tactlo_cargo_load(int32_t item);
TactloMove tactlo_cargo_unload(int32_t item);
// Everything the holder holds into the stock, kind by kind, each kind up to
// its first unit that does not fit; true when some unit did not fit.
bool tactlo_unload_all_items(int32_t kind, int32_t index);

// The page for a category (0..6); `full` draws the whole page, else only the
// list.
void tactlo_cargo_page(int32_t category, int32_t full);
void tactlo_cargo_row(int32_t row, int32_t redraw);
// The five gauges; the storage class of `item` lit (-1 none).
void tactlo_bay_gauges(int32_t item);

int32_t tactlo_load_one(HotSpot* spot);
int32_t tactlo_unload_one(HotSpot* spot);
int32_t tactlo_unload_all(HotSpot* spot);
int32_t tactlo_cargo_scroll(HotSpot* spot);
int32_t tactlo_category_menu(HotSpot* spot);
