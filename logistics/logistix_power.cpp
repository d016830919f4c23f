/*
 * Draws the page on which power is shared out among the consumers, and applies the clicks made
 * there. logistix_power_screen loads the two gauge pictures, draws totals, fuels and consumer
 * rows, registers a minus and a plus area per row, and then runs the event loop. Inside that loop
 * a click reaches logistix_power_decrease or logistix_power_increase, which change the allocation
 * through power_adjust and redraw what moved. Both rely on gauge_frame and gauge_fill, which are
 * loaded only while the screen runs. The gauge functions take their pictures as arguments, so they
 * also work with other pictures.
 */
#include "logistics/logistix_power.h"

#include <cstdio>

#include "computers/cinter_font.h"
#include "computers/cinter_iconbar.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_screen.h"
#include "core/mfs.h"
#include "logistics/logistix.h"
#include "logistics/logistix_queries.h"
#include "platform/gkit.h"
#include "platform/timer.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "player/ship_power.h"

namespace {

// Bounds the consumer loops, the snapshot array and the ids accepted from click areas, so these
// change together.
constexpr int32_t CONSUMERS = 19;
constexpr int32_t GAUGE_COLUMN = 505;
// Offset of the fill inside the frame picture, not a screen position.
constexpr int32_t FILL_ROW = 3, FILL_COLUMN = 14;

// Rows are 17 pixels apart: consumer 0 has its gauge at 73 and consumer 18 at 379, one pixel above
// the row's text.
int32_t gauge_row(int32_t consumer) {
    return consumer * 17 + 73;
}

// The background patch of a value, then the value ending at a column.
void draw_value(int32_t y, int32_t patch_x, int32_t patch_width, int32_t end, const char* text) {
    // The background goes back first because values differ in length: without it, parts of an old
    // "OFF" or of a longer number would stay beside the new text.
    cinter_bitmap_blit_part(&screen_background, y, patch_x, 16, patch_width, y, patch_x, 0);
    cinter_text_right(y, end, text);
}

void draw_consumer(int32_t n) {
    const int32_t a = power_allocation(gamer, n);
    logistix_draw_power_row(power_record(n), n, a, 250);
    logistix_draw_power_gauge(&gauge_frame, &gauge_fill, n,
                              logistix_gauge_percent(a, power_maximum(n)));
}

// Runs a click's change and redraws every consumer it moved: the model's
// rebalance may switch others down or off.
void adjust_and_redraw(int32_t n, int32_t delta) {
    // The allocations are copied before power_adjust runs, since afterwards there is nothing left
    // to compare with.
    int16_t before[CONSUMERS];
    for (int32_t i = 0; i < CONSUMERS; ++i) before[i] = power_allocation(gamer, i);
    power_adjust(gamer, n, delta);
    // The clicked consumer is redrawn even if its allocation stayed the same; the others only when
    // theirs differs from the snapshot.
    for (int32_t i = 0; i < CONSUMERS; ++i)
        if (i == n || power_allocation(gamer, i) != before[i]) draw_consumer(i);
    logistix_draw_power_totals(1);
}

// Returns at once if the clock has already moved on from the given reading; the short sleep keeps
// the wait from spinning.
void wait_for_clock_change(int32_t since) {
    while (cinter_clock() == since) plat_sleep_ms(1);
}

}  // namespace

int32_t logistix_gauge_percent(int32_t value, int32_t maximum) {
    if (maximum <= 0) return 0;
    // The product is taken in 64 bits so a large value cannot overflow before the division, which
    // truncates: 1 of 3 gives 33.
    const int64_t p = int64_t(value) * 100 / maximum;
    return p < 0 ? 0 : (p > 100 ? 100 : int32_t(p));
}

int32_t logistix_gauge_fill_columns(int32_t fill_width, int32_t percent) {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    // Four columns stay lit at 0 percent and the rest scales: a fill 104 wide shows 4 at 0, 54 at
    // 50 and 104 at 100 percent. A picture narrower than 4 is caught by the next line.
    const int32_t n = (fill_width - 4) * percent / 100 + 4;
    return n > fill_width ? (fill_width > 0 ? fill_width : 0) : n;
}

void logistix_draw_gauge(const BitmapObject* frame, const BitmapObject* fill, int32_t row,
                         int32_t column, int32_t percent) {
    if (!frame || !frame->pixels) return;
    // The gauge is put together off screen, background, then frame, then fill, and reaches the
    // screen in one blit, so no half-drawn state shows. Without a fill picture the frame appears
    // empty.
    BitmapObject work{};
    if (!cinter_bitmap_crop(&screen_background, &work, row, column, frame->height, frame->width))
        return;
    cinter_bitmap_copy(&work, frame, 0, 0, frame->height, frame->width, 0, 0, 1);
    if (fill && fill->pixels)
        cinter_bitmap_copy(&work, fill, 0, 0, fill->height,
                           logistix_gauge_fill_columns(fill->width, percent), FILL_ROW, FILL_COLUMN,
                           1);
    cinter_bitmap_blit(&work, row, column, 0);
    cinter_bitmap_free(&work);
}

void logistix_draw_power_gauge(const BitmapObject* frame, const BitmapObject* fill,
                               int32_t consumer, int32_t percent) {
    logistix_draw_gauge(frame, fill, gauge_row(consumer), GAUGE_COLUMN, percent);
}

void logistix_draw_power_row(const uint8_t* record, int32_t consumer, int32_t allocation,
                             int32_t colour) {
    const int32_t y = consumer * 17 + 74;
    // An allocation of 0 overrides the caller's colour, matching the "OFF" printed below. A null
    // record leaves out just the name.
    gk_colour(allocation == 0 ? 251 : colour);
    if (record) cinter_text_left(y, 320, player_get_text(power_name(record), 25).c_str());
    char value[16];
    if (allocation == 0)
        std::snprintf(value, sizeof value, "OFF");
    else
        std::snprintf(value, sizeof value, " %d", int(allocation));
    draw_value(y, 575, 40, 612, value);
}

void logistix_draw_power_totals(int32_t update) {
    static const char* const labels[9] = {
        "NUCLEAR SPACE REACTOR POWER", "NUCLEAR SPACE REACTOR OUTPUT", "SOLAR SPACE REACTOR POWER",
        "SOLAR SPACE REACTOR OUTPUT",  "CURRENT POWER OUTPUT",         "MAXIMUM POWER REQUIRED",
        "MINIMUM POWER REQUIRED",      "CURRENT POWER USAGE",          "AVAILABLE POWER UNITS",
    };
    const int32_t available = power_available(gamer);
    // The order must match the labels above, and entry 8 must stay the available power, because
    // the loop treats that index specially.
    const int32_t values[9] = {
        gamer->nuclear_reactor_rating, nuclear_reactor_output(gamer), gamer->solar_reactor_rating,
        solar_reactor_output(gamer),   power_output_total(gamer),     power_maximum_required(),
        power_minimum_required(),      power_usage_total(gamer),      available,
    };
    gk_colour(250);
    if (!update) cinter_text_centre(60, 155, "POWER USAGE TOTALS");
    for (int32_t n = 0; n < 9; ++n) {
        const int32_t y = n * 17 + 98;
        // The last line changes colour when fewer than 100 units are available, so its label is
        // drawn again even in an update; the other labels keep their colour and are left alone.
        gk_colour(n == 8 && available < 100 ? 251 : 250);
        if (!update || n == 8) cinter_text_left(y, 30, labels[n]);
        char value[16];
        std::snprintf(value, sizeof value, " %d", int(int16_t(values[n])));
        draw_value(y, 250, 30, 280, value);
    }
}

void logistix_draw_fuel_levels() {
    struct Fuel {
        const char* name;
        const char* use;
        int32_t item;
    };
    static const Fuel fuels[3] = {
        {"RADINE", "(REACTOR)", 71}, {"PLUTONIUM", "(SHIELD)", 67}, {"IRIDIUM", "(CLOAK)", 58}};
    gk_colour(250);
    cinter_text_centre(320, 155, "FUEL STORAGE LEVELS");
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t y = 340 + 17 * k;
        cinter_text_left(y, 30, fuels[k].name);
        cinter_text_left(y, 100, fuels[k].use);
        char value[16];
        std::snprintf(value, sizeof value, "%d", int(uint16_t(player_stock(gamer, fuels[k].item))));
        cinter_text_right(y, 280, value);
    }
}

int32_t logistix_power_plus_allowed(PLAYER* player, int32_t consumer) {
    if (!player || consumer < 0 || consumer >= CONSUMERS) return 0;
    const int32_t a = power_allocation(player, consumer);
    if (a >= power_maximum(consumer)) return 0;
    const int32_t m = power_minimum(consumer);
    // A consumer below its minimum jumps straight to it: with a minimum of 5 and nothing
    // allocated, 4 available units refuse the click and 5 allow it. From 5 upwards one unit is
    // enough.
    const int32_t needed = a < m ? m : 1;
    return power_available(player) >= needed;
}

int32_t logistix_power_increase(HotSpot* spot) {
    cinter_mouse_hide();
    if (spot && logistix_power_plus_allowed(gamer, spot->id)) adjust_and_redraw(spot->id, 1);
    cinter_mouse_show();
    return 0;
}

int32_t logistix_power_decrease(HotSpot* spot) {
    cinter_mouse_hide();
    // The id is checked here because it indexes the consumers directly; an allocation already at 0
    // ignores the click.
    if (spot && spot->id >= 0 && spot->id < CONSUMERS && power_allocation(gamer, spot->id) > 0)
        adjust_and_redraw(spot->id, -1);
    cinter_mouse_show();
    return 0;
}

int32_t logistix_power_screen() {
    cinter_cycle_init(&screen_cycle, 250, 21, text_cycle_table, 5);
    cinter_mouse_hide();
    cinter_show_background("1_lo-pow.pcx");
    logistix_load_picture(&gauge_frame, "slider01.pcx");
    logistix_load_picture(&gauge_fill, "slider02.pcx");
    logistix_draw_power_totals(0);
    logistix_draw_fuel_levels();
    cinter_hotspot_free_lists(2, 1);
    // The plus areas are placed from the frame's width, so the picture must be loaded before this
    // point.
    const int32_t w = gauge_frame.width;
    for (int32_t i = 0; i < CONSUMERS; ++i) {
        logistix_draw_power_row(power_record(i), i, power_allocation(gamer, i), 250);
        logistix_draw_power_gauge(&gauge_frame, &gauge_fill, i, 0);
        const int32_t top = i * 17 + 70, bottom = i * 17 + 84;
        cinter_hotspot_rect(top, 495, bottom, 535, 2, i, logistix_power_decrease);
        cinter_hotspot_rect(top, w + 485, bottom, w + 594, 2, i, logistix_power_increase);
    }
    // Opening sweep: the gauges grow from empty to their real level in eleven steps. With 30 of 60
    // allocated, step 50 shows 25 percent and step 100 shows 50.
    for (int32_t p = 0; p <= 100; p += 10) {
        // Read before drawing, so the time spent on the gauges counts towards the step instead of
        // adding to it.
        const int32_t since = cinter_clock();
        for (int32_t i = 0; i < CONSUMERS; ++i) {
            const int32_t m = power_maximum(i);
            const int32_t a = power_allocation(gamer, i);
            logistix_draw_power_gauge(&gauge_frame, &gauge_fill, i,
                                      m > 0 ? int32_t(int64_t(p) * a / m) : 0);
        }
        interface_idle_step();
        wait_for_clock_change(since);
    }
    cinter_mouse_show();
    const int32_t result = cinter_event_loop();
    // The click areas go before the pictures, because their callbacks draw with them.
    cinter_hotspot_free_lists(2, 1);
    cinter_bitmap_free(&gauge_frame);
    cinter_bitmap_free(&gauge_fill);
    return result;
}
