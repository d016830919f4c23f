// The cargo page of the Logistix (tab 2): the goods aboard by category with
// their stock, the four bays' fill, and the jettison of a stocked item. The
// category pictures are loaded by the trade computer and the tactical pages
// too.
#pragma once
#include <cstdint>

#include "computers/cinter_hotspot.h"

constexpr int32_t CARGO_CATEGORIES = 7;
constexpr int32_t CARGO_PAGE_ITEMS = 21;
constexpr int32_t SPECIAL_ITEM_FIRST = 331;

// Cargo pictures 14..17: unused, ALL, eject, cancel.
enum : int32_t {
    CARGO_ALL = 15,
    CARGO_EJECT = 16,
    CARGO_CANCEL = 17,
};

// The list's names of the special items 331..340.
extern const char* const special_item_names[10];

int32_t logistix_cargo_screen();
void logistix_load_buttons();
void logistix_free_buttons();

// The last item a page of the category shows from its first.
int32_t logistix_cargo_last(int32_t category, int32_t first);
// The first item after a page step (id -1 up, else down); unchanged at an end.
int32_t logistix_cargo_step(int32_t category, int32_t first, int32_t id);
// The jettison quantity after a step: id 0 all of the stock, else quantity +
// id when that stays within 1..stock, else unchanged.
int32_t logistix_jettison_step(int32_t quantity, int32_t stock, int32_t id);

int32_t logistix_cargo_category(HotSpot* spot);
void logistix_draw_cargo_list();
int32_t logistix_cargo_scroll(HotSpot* spot);
int32_t logistix_cargo_category_menu(HotSpot* spot);
int32_t logistix_jettison_open(HotSpot* spot);
int32_t logistix_jettison_adjust(HotSpot* spot);
int32_t logistix_jettison_close(HotSpot* spot);
void logistix_draw_jettison_quantity();
void logistix_draw_bay_labels(int32_t highlighted);
void logistix_draw_bay_gauges(int32_t highlighted);
