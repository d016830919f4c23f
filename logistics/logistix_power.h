// The power page of the Logistix (tab 3): the 19 consumers' allocations
// with plus and minus areas, the power totals and the fuel stocks; and the
// bar gauge the cargo page, the trade computer and the tactical pages draw.
#pragma once
#include <cstdint>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_hotspot.h"

struct PLAYER;

int32_t logistix_power_screen();

// Percent of value in maximum, held to 0..100; 0 for a maximum of 0 or below.
int32_t logistix_gauge_percent(int32_t value, int32_t maximum);
// Columns of a fill picture a gauge shows at a percent (held to 0..100):
// never fewer than 4, never more than the picture.
int32_t logistix_gauge_fill_columns(int32_t fill_width, int32_t percent);
void logistix_draw_gauge(const BitmapObject* frame, const BitmapObject* fill, int32_t row,
                         int32_t column, int32_t percent);
void logistix_draw_power_gauge(const BitmapObject* frame, const BitmapObject* fill,
                               int32_t consumer, int32_t percent);
void logistix_draw_power_row(const uint8_t* record, int32_t consumer, int32_t allocation,
                             int32_t colour);
// 0 the whole panel, 1 the values only.
void logistix_draw_power_totals(int32_t update);
void logistix_draw_fuel_levels();

// Whether a plus click may raise the consumer: not at its maximum, and the
// available power covers the step (its minimum when it is below it, else 1).
int32_t logistix_power_plus_allowed(PLAYER* player, int32_t consumer);
int32_t logistix_power_increase(HotSpot* spot);
int32_t logistix_power_decrease(HotSpot* spot);
