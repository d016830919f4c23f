// The status panel of a selected system in space: the replacement unit and
// the parts a repair needs against the ship's stock, the order buttons, the
// refit variants of a mount, and the repair progress with the engineers on
// it and on standby.
#pragma once
#include <cstdint>

#include "computers/cinter_hotspot.h"

struct PLAYER;

enum : int32_t {
    STATUS_PARTS_ONLY = 0x10,  // redraw the parts area alone; the low bits are the page
    PARTS_PER_PAGE = 7,
};

// Pages of parts for a part list of count entries (the unit is entry 0),
// and the entries page p shows: first .. last, none when first > last.
int32_t logistix_parts_pages(int32_t count);
void logistix_parts_on_page(int32_t count, int32_t page, int32_t* first, int32_t* last);

void logistix_draw_system_status(PLAYER* player, int32_t slot, int32_t flags);
int32_t logistix_parts_page(HotSpot* spot);
int32_t logistix_order_repair(HotSpot* spot);
int32_t logistix_show_variants(HotSpot* spot);
void logistix_draw_variants(PLAYER* player, int32_t slot);
int32_t logistix_choose_variant(HotSpot* spot);
void logistix_draw_repair_progress(int32_t slot, int32_t values_only);
int32_t logistix_change_engineers(HotSpot* spot);
