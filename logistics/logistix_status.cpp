/*
 * Fills the info panel for the selected system with one of three views: its status with the repair
 * orders and parts, the list of units for a refit, or the progress of a repair. Each view frees
 * hotspot list 4 and registers its own spots there, so clicks on the previous view no longer
 * count. An order click stores a method in the component, schedules the repair and switches to the
 * progress view. The callbacks take the slot from logistix_selected_slot, and paging also depends
 * on parts_list_row, which the full status view sets.
 */
#include "logistics/logistix_status.h"

#include <cstdio>
#include <string>

#include "computers/cinter_font.h"
#include "computers/cinter_screen.h"
#include "computers/interface.h"
#include "core/global.h"
#include "logistics/logistix.h"
#include "logistics/logistix_queries.h"
#include "logistics/logistix_systems.h"
#include "logistics/repair_lists.h"
#include "platform/gkit.h"
#include "player/component.h"
#include "player/player_record.h"

namespace {

constexpr int32_t PANEL_TOP = 250, LEFT = 45, TEXT_LEFT = 51, CENTRE = 172;
constexpr int32_t LINE = 12;
constexpr int32_t PAGE_ARROW_COLUMN = 301, PAGE_UP_ROW = 316, PAGE_DOWN_ROW = 332;
// First index into arrow_bitmaps; the second is 0 for the inactive image and 1 for the active one.
enum { ARROW_UP = 0, ARROW_DOWN = 1 };

// A button's active image as a spot of list 4, or its inactive image.
void button(int32_t i, bool active, int32_t y, int32_t id, HotSpotCallback callback) {
    // Only the active image becomes a spot, so an inactive button cannot be clicked and its
    // callback need not test the condition again.
    if (active)
        cinter_hotspot_bitmap(logistix_button(i, 1), y, LEFT, 4, id, callback);
    else
        cinter_bitmap_blit(logistix_button(i, 0), y, LEFT, 1);
}

// A spot with the arrow's active image when active, else the inactive image
// drawn.
void arrow_spot(int32_t arrow, bool active, int32_t y, int32_t x, int32_t id,
                HotSpotCallback callback) {
    if (active)
        cinter_hotspot_bitmap(&arrow_bitmaps[arrow][1], y, x, 4, id, callback);
    else
        cinter_bitmap_blit(&arrow_bitmaps[arrow][0], y, x, 1);
}

// An item line: name, units needed and the ship's stock.
void part_line(PLAYER* player, int32_t y, int32_t item, int32_t needed) {
    const int32_t stock = logistix_item_stock(player, item);
    // The colour tells whether the stock covers the need, so it is set before the name and both
    // numbers are drawn.
    gk_colour(logistix_part_colour(needed, stock));
    cinter_text_left(y, TEXT_LEFT, logistix_item_name(item).c_str());
    char text[16];
    std::snprintf(text, sizeof text, "%03d", int(needed));
    cinter_text_right(y, 265, text);
    std::snprintf(text, sizeof text, "%03d", int(stock));
    cinter_text_right(y, LEFT + logistix_button_width() - 3, text);
}

void draw_parts(PLAYER* player, const ComponentStatus* c, int32_t count, int32_t page) {
    int32_t first = 0, last = -1;
    logistix_parts_on_page(count, page, &first, &last);
    const int32_t pages = logistix_parts_pages(count);
    // A single page shows no arrows. With more, each active arrow carries the page it leads to as
    // its id, which logistix_parts_page hands back to the drawing.
    if (pages > 1) {
        arrow_spot(ARROW_UP, page > 0, PAGE_UP_ROW, PAGE_ARROW_COLUMN, page - 1,
                   logistix_parts_page);
        arrow_spot(ARROW_DOWN, page + 1 < pages, PAGE_DOWN_ROW, PAGE_ARROW_COLUMN, page + 1,
                   logistix_parts_page);
    }
    // The row comes from the last full drawing of the status, so a redraw of the parts alone must
    // follow one.
    int32_t y = parts_list_row;
    for (int32_t p = first; p <= last; ++p, y += LINE)
        part_line(player, y, repair_part(c, p), c->parts_needed[p]);
}

std::string datetime_or_dashes(int32_t minute) {
    // Minute 0 stands for no time and prints as dashes.
    return minute ? game_datetime_string(uint32_t(minute)) : "-----";
}

}  // namespace

int32_t logistix_parts_pages(int32_t count) {
    // Entry 0 of a part list is the whole unit, not a part, so it is left out. The division rounds
    // up, so one part more than a full page makes two pages; a list without parts still has one,
    // empty page.
    const int32_t parts = count - 1;
    return parts <= 0 ? 1 : (parts + PARTS_PER_PAGE - 1) / PARTS_PER_PAGE;
}

void logistix_parts_on_page(int32_t count, int32_t page, int32_t* first, int32_t* last) {
    *first = 1 + page * PARTS_PER_PAGE;
    *last = *first + PARTS_PER_PAGE - 1;
    // The last page may be short. With a count of 1 the first is 1 and the last becomes 0, an
    // empty range over which the callers' loops do nothing.
    if (*last > count - 1) *last = count - 1;
}

void logistix_draw_system_status(PLAYER* player, int32_t slot, int32_t flags) {
    ComponentStatus* c = player ? component_of_slot(player, slot) : nullptr;
    const int32_t h = logistix_button_height();
    // This top has to equal the row the full drawing reaches below: one button with its gap, one
    // line of 12 and a second button with its gap. If that layout changes, the parts-only patch
    // would clear the wrong rows. The bottom leaves room for a full page, so the refit button
    // stays put on short ones.
    const int32_t top = PANEL_TOP + 2 * (h + 4) + 12, bottom = top + PARTS_PER_PAGE * LINE;
    if (flags & STATUS_PARTS_ONLY)
        cinter_panel_open(top, LEFT, bottom - top, 255);
    else
        logistix_clear_info_panel();
    cinter_hotspot_free_lists(4, 1);
    if (!c) return;
    const int32_t count = repair_part_count(c);
    // The page travels in the low four bits of the flags, so at most 16 pages can be named and
    // STATUS_PARTS_ONLY must lie outside those bits. A page the list does not have falls back to
    // the first.
    int32_t page = flags & 0x0f;
    if (page >= logistix_parts_pages(count)) page = 0;
    if (flags & STATUS_PARTS_ONLY) {
        draw_parts(player, c, count, page);
        return;
    }
    // Taken from holder_kind and holder_index, not from the slot, so these must already describe
    // the craft the slot belongs to.
    const int32_t orders = logistix_orders_allowed(holder_kind, holder_index);
    button(0, orders && repair_replace_possible(player, slot), PANEL_TOP, REPAIR_REPLACE_UNIT,
           logistix_order_repair);
    int32_t y = PANEL_TOP + h + 4;
    const int32_t unit = repair_unit_item(player, c);
    // A negative item means there is no unit to replace this system with, and a notice takes the
    // place of the unit's line.
    if (unit < 0) {
        gk_colour(248);
        cinter_text_left(y, TEXT_LEFT, "<SYSTEM CANNOT BE REPLACED>");
    } else {
        part_line(player, y, unit, c->parts_needed[0]);
    }
    y += LINE;
    button(1, orders && repair_parts_possible(player, slot), y, REPAIR_FROM_PARTS,
           logistix_order_repair);
    y += h + 4;
    // Kept for logistix_parts_page, which redraws the list without working out the layout again.
    parts_list_row = y;
    parts_list_column = LEFT;
    draw_parts(player, c, count, page);
    int32_t first = 0, last = -1;
    logistix_parts_on_page(count, page, &first, &last);
    // Moves below the rows actually drawn, which can be fewer than a full page.
    if (last >= first) y += LINE * (last - first + 1);
    if (count == 1) {
        gk_colour(247);
        cinter_text_left(y, TEXT_LEFT, "<SYSTEM CAN ONLY BE REPLACED>");
    }
    y += LINE;
    // Being away blocks a refit only while the ship is commanded; the notice then takes the place
    // of the button.
    if (!logistix_ship_commanded() || logistix_craft_on_board(holder_kind, holder_index)) {
        button(2, repair_refit_possible(player, slot), bottom, REPAIR_REFIT,
               logistix_show_variants);
    } else {
        gk_colour(251);
        char text[64];
        std::snprintf(text, sizeof text, "%s - NOT ON-BOARD",
                      craft_location_label(holder_kind, holder_index));
        cinter_text_centre(y, CENTRE, text);
    }
}

int32_t logistix_parts_page(HotSpot* spot) {
    if (!spot) return 0;
    cinter_mouse_hide();
    // The spot's id is the page wanted, combined with the flag so that only the list area is
    // cleared and drawn.
    logistix_draw_system_status(gamer, logistix_selected_slot(), STATUS_PARTS_ONLY | spot->id);
    cinter_mouse_show();
    return 0;
}

int32_t logistix_order_repair(HotSpot* spot) {
    const int32_t slot = logistix_selected_slot();
    ComponentStatus* c = gamer ? component_of_slot(gamer, slot) : nullptr;
    if (!spot || !c) return 0;
    cinter_mouse_hide();
    // The button's id is the repair method. It is stored first because the scheduling call
    // receives only the player and the slot.
    component_set_repair_method(c, int16_t(spot->id));
    system_schedule_repair(gamer, slot);
    logistix_draw_repair_progress(slot, 0);
    cinter_mouse_show();
    return 0;
}

int32_t logistix_show_variants(HotSpot*) {
    cinter_mouse_hide();
    logistix_draw_variants(gamer, logistix_selected_slot());
    cinter_mouse_show();
    return 0;
}

void logistix_draw_variants(PLAYER* player, int32_t slot) {
    const ComponentStatus* c = player ? component_of_slot(player, slot) : nullptr;
    logistix_clear_info_panel();
    gk_colour(248);
    cinter_bitmap_blit(logistix_button(2, 1), PANEL_TOP, LEFT, 1);
    int32_t y = PANEL_TOP + logistix_button_height() + 6;
    cinter_hotspot_free_lists(4, 1);
    if (!c) return;
    const int32_t code = repair_part(c, 0);
    // Only a code in the mount range has variants to list. Subtracting MOUNT_CODE_FIRST turns it
    // into the index of the mount's fitted level. For other systems the panel holds just the
    // button image and the back arrow.
    if (code >= MOUNT_CODE_FIRST && code <= MOUNT_CODE_LAST) {
        const int32_t fitted = player->upgrade_levels[code - MOUNT_CODE_FIRST];
        const int32_t rows = repair_variant_rows(player, code);
        for (int32_t v = 0; v < rows; ++v, y += 14) {
            const int32_t item = upgrade_unit_kind(code, v);
            const bool stocked = logistix_item_stock(player, item) > 0;
            gk_colour(stocked ? 252 : 251);
            std::string text = logistix_item_name(item);
            if (v == fitted) text += "*";
            // The fitted variant, marked with a star, and those out of stock are plain text; only
            // the rest can be clicked, with the variant number as id.
            if (stocked && v != fitted)
                cinter_hotspot_text_centre(y, CENTRE, text.c_str(), 4, v, logistix_choose_variant);
            else
                cinter_text_centre(y, CENTRE, text.c_str());
        }
    }
    y += 2;
    cinter_hotspot_bitmap(&logistix_pictures[SLOT_BACK_ARROW], y, 50, 4, -1, logistix_select_row);
}

int32_t logistix_choose_variant(HotSpot* spot) {
    const int32_t slot = logistix_selected_slot();
    ComponentStatus* c = gamer ? component_of_slot(gamer, slot) : nullptr;
    if (!spot || !c) return 0;
    cinter_mouse_hide();
    // The chosen variant and the method are both set before the repair is scheduled, since neither
    // is passed to that call.
    refit_choice = uint8_t(spot->id);
    component_set_repair_method(c, REPAIR_REFIT);
    system_schedule_repair(gamer, slot);
    logistix_draw_repair_progress(slot, 0);
    logistix_mark_row(selected_row, 0);
    logistix_mark_row(selected_row, 1);
    spot->id = -1;
    cinter_mouse_show();
    return 0;
}

void logistix_draw_repair_progress(int32_t slot, int32_t values_only) {
    const int32_t h = logistix_button_height(), w = logistix_button_width();
    cinter_hotspot_free_lists(4, 1);
    if (values_only)
        cinter_panel_open(PANEL_TOP + h + 4, 300 - w / 2, 98, w / 2);
    else
        logistix_clear_info_panel();
    gk_colour(248);
    cinter_bitmap_blit(logistix_button(4, 0), PANEL_TOP, LEFT, 1);
    static const char* const labels[7] = {
        "COMMENCED:", "EST. COMPLETION:", "OPR STATUS:", "COMPLETED:",
        "ASSIGNED:",  "STANDBY:",         "STATUS:"};
    if (!values_only)
        for (int32_t k = 0; k < 7; ++k) cinter_text_left(256 + h + 14 * k, LEFT, labels[k]);
    const ComponentStatus* c = gamer ? component_of_slot(gamer, slot) : nullptr;
    if (!c) return;
    const int32_t on = crew_count_on_duty(gamer, slot);
    const int32_t standby = crew_count_available_engineers(gamer);
    char text[7][40];
    std::snprintf(text[0], sizeof text[0], "%s",
                  datetime_or_dashes(component_repair_start(c)).c_str());
    // A completion time is worked out only while the system is under repair; in any other status
    // the 0 prints as dashes.
    std::snprintf(text[1], sizeof text[1], "%s",
                  datetime_or_dashes(component_status(c) == COMPONENT_UNDER_REPAIR
                                         ? repair_completion_time(gamer, slot)
                                         : 0)
                      .c_str());
    std::snprintf(text[2], sizeof text[2], "%d%%", int(component_integrity(c)));
    std::snprintf(text[3], sizeof text[3], "%d%%", int(component_repair_percent(c)));
    std::snprintf(text[4], sizeof text[4], "%d", int(on));
    std::snprintf(text[5], sizeof text[5], "%d", int(standby));
    std::snprintf(text[6], sizeof text[6], "%s", component_schedule_name(c));
    // Labels and values are matched by index alone, so both arrays must keep the same order. The
    // status line changes colour when no engineer is assigned.
    for (int32_t k = 0; k < 7; ++k) {
        const int32_t row = 254 + h + 14 * k;
        gk_colour(k == 6 ? (on == 0 ? 254 : 250) : 248);
        cinter_text_right(row, 300, text[k]);
        // Both arrows stay spots; their images say whether a step is possible.
        if (k == 4)
            cinter_hotspot_bitmap(&arrow_bitmaps[ARROW_UP][standby > 0 ? 1 : 0], row - 2, 303, 4, 1,
                                  logistix_change_engineers);
        if (k == 5)
            cinter_hotspot_bitmap(&arrow_bitmaps[ARROW_DOWN][on > 0 ? 1 : 0], row, 303, 4, -1,
                                  logistix_change_engineers);
    }
    cinter_hotspot_bitmap(&logistix_pictures[SLOT_BACK_ARROW], 254 + h + 14 * 6 + 16, 50, 4, -1,
                          logistix_select_row);
}

int32_t logistix_change_engineers(HotSpot* spot) {
    const int32_t slot = logistix_selected_slot();
    if (!spot || !gamer || slot < 0) return 0;
    // These tests are needed here because the arrows stay clickable with their inactive image: an
    // id of -1 needs someone on duty, and 1 needs a free engineer.
    if (spot->id < 0 && crew_count_on_duty(gamer, slot) == 0) return 0;
    if (spot->id > 0 && crew_count_available_engineers(gamer) == 0) return 0;
    cinter_mouse_hide();
    system_change_engineers(gamer, slot, spot->id);
    // The labels are still in place, so only the values, arrows and spots are renewed.
    logistix_draw_repair_progress(slot, 1);
    logistix_mark_row(selected_row, 1);
    cinter_mouse_show();
    return 0;
}
