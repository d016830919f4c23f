/*
 * Prices, carries out and displays repairs bought at a place. logistix_estimate_repair works out,
 * without changing anything, which of replacement and repair can be had and at what cost; the
 * drawing code turns that into text and buttons. A click on an active button runs
 * logistix_perform_repair, which computes the charge again from the current stock, changes the
 * component, the market and the finances, and books the time. The panel is then drawn from a new
 * estimate. At headquarters no credits are taken, but time and parts are used all the same.
 */
#include "logistics/logistix_docked.h"

#include <cinttypes>
#include <cstdio>

#include "computers/cinter_font.h"
#include "computers/cinter_screen.h"
#include "logistics/logistix.h"
#include "logistics/logistix_queries.h"
#include "logistics/logistix_systems.h"
#include "logistics/repair_lists.h"
#include "platform/gkit.h"
#include "player/component.h"
#include "player/idx_tables.h"
#include "player/player_record.h"

namespace {

constexpr int32_t LEFT = 45, RIGHT = 300, CENTRE = 172, LINE = 12;
constexpr int32_t DOCKED_TOP = 250;
// The largest int16_t, the type in which booked minutes are kept.
constexpr int32_t BOOKING_MAX = 32767;

struct PartsOnSale {
    int32_t used = 0, missing = 0;
    int64_t cost = 0;
};

// Totals what the market can supply towards the parts a component needs. Part 0 stands for the
// whole unit and is handled as a replacement, so the loop starts at 1. A need of 3 with 2 in stock
// at a price of 100 adds 2 used, 1 missing and a cost of 200.
PartsOnSale parts_on_sale(PLAYER* player, const ComponentStatus* c) {
    PartsOnSale s;
    const int32_t count = repair_part_count(c);
    for (int32_t p = 1; p < count; ++p) {
        const int32_t needed = c->parts_needed[p];
        if (needed == 0) continue;
        const int32_t item = repair_part(c, p);
        const int32_t stock = logistix_market_stock(player, item);
        if (stock > 0) {
            const int32_t used = stock < needed ? stock : needed;
            s.missing += needed - used;
            s.cost += int64_t(logistix_item_price(item)) * used;
            s.used += used;
        } else {
            s.missing += 1;
        }
    }
    return s;
}

// The factor scales labour time and cost. Without a system record it is 0, so labour takes no time
// and costs nothing.
int32_t factor_of(const ComponentStatus* c) {
    const uint8_t* rec = system_record(component_type(c));
    return rec ? system_type_repair_factor(rec) : 0;
}

// Clamps to 0..32767 so that the narrowing cannot wrap: 40000 becomes 32767.
int16_t booking(int64_t t) {
    return int16_t(t < 0 ? 0 : (t > BOOKING_MAX ? BOOKING_MAX : t));
}

// What a repair with the parts on sale charges: its booked minutes t, the
// cost and the integrity reached.
struct RepairCharge {
    int16_t minutes;
    int64_t cost;
    int32_t reached;
};
// Labour is charged from the booked minutes at 500 credits per 30. Every division truncates, so
// the order of the factors matters to the result.
RepairCharge repair_charge(int32_t factor, int32_t integrity, const PartsOnSale& s) {
    RepairCharge r{};
    const int64_t damage = 100 - integrity;
    // No parts are needed, so labour alone restores everything. Factor 10 at integrity 60 gives 10
    // * 30 * 40 / 100 = 120 minutes, 2000 credits and integrity 100.
    if (s.used == 0 && s.missing == 0) {
        r.minutes = booking(int64_t(factor) * 30 * damage / 100);
        r.cost = int64_t(r.minutes) * 500 / 30;
        r.reached = 100;
    } else {
        // Time and gain shrink with the share of parts that can be had; the divisor is above zero
        // because this branch has at least one part used or missing. Factor 10, integrity 40, 2
        // used and 1 missing give 120 minutes, the parts' cost plus 2000, and integrity 2 * 60 / 3
        // + 40 = 80.
        const int64_t parts = s.used + s.missing;
        r.minutes = booking(int64_t(factor) * 30 * damage * s.used / 100 / parts);
        r.cost = s.cost + int64_t(r.minutes) * 500 / 30;
        r.reached = s.missing == 0 ? 100 : int32_t(s.used * damage / parts + integrity);
    }
    return r;
}

int16_t replacement_minutes(int32_t factor) {
    return booking(int64_t(factor) * 30);
}

// The displayed and the charged amounts are computed separately and may differ, so the larger of
// the two must fit the credits. Headquarters passes without a test, so at_headquarters must be set
// in the estimate first.
bool affords(const RepairEstimate& e, int32_t credits, int64_t shown, int64_t charged) {
    if (e.at_headquarters) return true;
    return logistix_affordable(shown > charged ? shown : charged, credits);
}

int64_t clamp_credits(int64_t v) {
    return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v);
}

void print_cost(int32_t y, const char* label, int64_t cost) {
    cinter_text_left(y, LEFT, label);
    char text[24];
    std::snprintf(text, sizeof text, "%" PRId32, logistix_cost_shown(cost));
    cinter_text_right(y, RIGHT, text);
}

}  // namespace

// A cost below zero or beyond the 32-bit range counts as not affordable, whatever the credits.
bool logistix_affordable(int64_t cost, int32_t credits) {
    return cost >= 0 && cost <= INT32_MAX && cost <= credits;
}

// Limits a 64-bit cost to what the 32-bit print format can hold.
int32_t logistix_cost_shown(int64_t cost) {
    return cost > INT32_MAX ? INT32_MAX : (cost < INT32_MIN ? INT32_MIN : int32_t(cost));
}

// Fills the estimate in stages and returns as soon as the rest no longer applies, leaving later
// fields at their initial values. The player, the component and the market are only read.
RepairEstimate logistix_estimate_repair(PLAYER* player, int32_t slot) {
    RepairEstimate e;
    const ComponentStatus* c = player ? component_of_slot(player, slot) : nullptr;
    if (!c) return e;
    int32_t kind = 0, index = 0;
    logistix_slot_holder(slot, &kind, &index);
    // Whether the holder is on board matters only while a ship is commanded; otherwise the check
    // is skipped.
    if (logistix_ship_commanded() && !logistix_craft_on_board(kind, index)) {
        e.not_on_board = true;
        return e;
    }
    const int32_t integrity = component_integrity(c);
    if (integrity >= 100) {
        e.fully_functional = true;
        return e;
    }
    e.at_headquarters = logistix_at_headquarters();
    const int32_t factor = factor_of(c);
    const int32_t credits = player->finances;
    const int32_t part0 = repair_part(c, 0);
    // A replacement is listed when the unit can be replaced and its entry 0 is still marked as
    // needed. It counts as on sale only if the market stocks the unit, and the cost fields are
    // filled only then.
    if (part0 != UNIT_NOT_REPLACEABLE && c->parts_needed[0] != 0) {
        e.replacement_listed = true;
        e.unit_item = repair_unit_item(player, c);
        if (e.unit_item >= 0 && logistix_market_stock(player, e.unit_item) > 0) {
            e.replacement_on_sale = true;
            const int64_t price = logistix_item_price(e.unit_item);
            e.replacement_cost = int64_t(factor) * 25000 / 100 + price;
            e.replacement_charge = price + int64_t(replacement_minutes(factor)) * 500 / 30;
            // Half the factor in hours, split into whole hours and tenths: factor 7 gives 3 and 35
            // % 10 = 5, shown as 3.5.
            e.replacement_hours = factor / 2;
            e.replacement_tenths = (factor * 5) % 10;
            e.replacement_affordable =
                affords(e, credits, e.replacement_cost, e.replacement_charge);
        }
    }
    // A destroyed component whose unit can be replaced is not offered a repair. One whose unit
    // cannot be replaced goes on to the repair estimate.
    if (component_is_destroyed(c) && part0 != UNIT_NOT_REPLACEABLE) {
        e.repair_section = REPAIR_SECTION_TOO_DAMAGED;
        return e;
    }
    if (repair_part_count(c) < 2) return e;
    const PartsOnSale s = parts_on_sale(player, c);
    e.parts_used = s.used;
    e.parts_missing = s.missing;
    e.parts_cost = s.cost;
    // Parts are needed but none can be had. After this return, no parts used means that none were
    // needed, which the next branch relies on.
    if (s.used == 0 && s.missing > 0) {
        e.repair_section = REPAIR_SECTION_NO_PARTS;
        return e;
    }
    e.repair_section = REPAIR_SECTION_OFFERED;
    const int64_t damage = 100 - integrity;
    if (s.used == 0) {
        e.time = int32_t(int64_t(factor) * damage);
        e.repair_cost = int64_t(factor) * 500 * damage / 100;
        e.reached = 100;
    } else {
        const int64_t parts = s.used + s.missing;
        e.time = int32_t(int64_t(factor) * damage * s.used / parts);
        e.repair_cost = s.cost + int64_t(factor) * 500 * damage * s.used / 100 / parts;
        e.reached = int32_t(s.used * damage / parts + integrity);
    }
    // Computed by the same function that logistix_perform_repair uses, so the affordability test
    // covers the amount really taken.
    e.repair_charge = repair_charge(factor, integrity, s).cost;
    e.repair_affordable = affords(e, credits, e.repair_cost, e.repair_charge);
    return e;
}

// Carries out one purchase and returns its minutes. A missing component or an unknown mode changes
// nothing. The credits are not checked here: the panel offers a button as a hotspot only when the
// estimate finds the work affordable.
int16_t logistix_perform_repair(PLAYER* player, int32_t slot, int32_t mode) {
    ComponentStatus* c = player ? component_of_slot(player, slot) : nullptr;
    if (!c || (mode != DOCKED_MODE_REPAIR && mode != DOCKED_MODE_REPLACE)) return int16_t(mode);
    const bool free_of_charge = logistix_at_headquarters();
    const int32_t factor = factor_of(c);
    int16_t minutes = 0;
    int64_t cost = 0;
    if (mode == DOCKED_MODE_REPAIR) {
        // Mode 2: repair with the parts on sale.
        const PartsOnSale s = parts_on_sale(player, c);
        // The parts and the charge are worked out before the integrity, the needs and the stock
        // change, because they are computed from the old values.
        const RepairCharge r = repair_charge(factor, component_integrity(c), s);
        minutes = r.minutes;
        cost = r.cost;
        component_set_integrity(c, int8_t(r.reached));
        const int32_t count = repair_part_count(c);
        for (int32_t p = 1; p < count; ++p) {
            const int32_t needed = c->parts_needed[p];
            const int32_t item = repair_part(c, p);
            const int32_t stock = logistix_market_stock(player, item);
            if (needed == 0 || stock <= 0) continue;
            // Takes from the market what it has, up to the need: stock 2 against a need of 3
            // leaves stock 0 and a need of 1 for a later repair.
            const int32_t used = stock < needed ? stock : needed;
            player->market_stock[item] = int16_t(stock - used);
            c->parts_needed[p] = uint8_t(needed - used);
        }
        // With no part missing the unit itself is no longer marked as needed, so later estimates
        // stop listing a replacement.
        if (s.missing == 0) c->parts_needed[0] = 0;
    } else {
        // Mode 3: a new unit from the market.
        const int32_t unit = repair_unit_item(player, c);
        if (unit < 0) return 0;
        minutes = replacement_minutes(factor);
        cost = logistix_item_price(unit) + int64_t(minutes) * 500 / 30;
        if (logistix_market_stock(player, unit) > 0) --player->market_stock[unit];
        component_set_integrity(c, 100);
        // A new unit brings all its parts, so every need is cleared, entry 0 included.
        for (uint8_t& p : c->parts_needed) p = 0;
    }
    // The subtraction is done in 64 bits and clamped, so a large cost cannot wrap the 32-bit
    // finances.
    if (!free_of_charge)
        player->finances = int32_t(clamp_credits(int64_t(player->finances) - cost));
    component_update_status(c);
    // Bought work ends whatever the engineers had booked for the slot.
    component_end_repair(c);
    system_set_engineers(player, slot, 0);
    // Only the gamer's repairs book time; for another player the minutes are just returned.
    if (player != gamer) return minutes;
    return logistix_book_repair_time(minutes);
}

int16_t logistix_book_repair_time(int16_t minutes) {
    // The interval is raised to the longest job, not summed: with 120 pending, booking 60 leaves
    // 120 and booking 200 makes it 200.
    if (gamer && gamer->pending_interval < minutes) gamer->pending_interval = minutes;
    return minutes;
}

void logistix_draw_finances() {
    cinter_panel_open(410, LEFT, 14, 255);
    if (!gamer) return;
    gk_colour(252);
    char text[40];
    std::snprintf(text, sizeof text, "FINANCES: %" PRId32, gamer->finances);
    cinter_text_centre(410, CENTRE, text);
}

// Lays out the estimate from top downwards. With informs_only set, nothing is cleared and no
// button is drawn, but the button heights are still added, so the text keeps the same positions as
// in the interactive panel.
void logistix_draw_repair_costs_at(PLAYER* player, int32_t slot, int32_t top,
                                   int32_t informs_only) {
    const RepairEstimate e = logistix_estimate_repair(player, slot);
    if (!informs_only) {
        cinter_hotspot_free_lists(4, 1);
        logistix_clear_info_panel();
    }
    const int32_t h = logistix_button_height();
    // A button line: the picture (active as a spot), or only its height.
    auto button = [&](int32_t i, bool active, int32_t y, int32_t id) {
        if (informs_only) return;
        if (active)
            cinter_hotspot_bitmap(logistix_button(i, 1), y, LEFT, 4, id,
                                  logistix_perform_repair_clicked);
        else
            cinter_bitmap_blit(logistix_button(i, 0), y, LEFT, 1);
    };
    int32_t y = top;
    if (!player || !component_of_slot(player, slot)) return;
    if (e.not_on_board) {
        int32_t kind = 0, index = 0;
        logistix_slot_holder(slot, &kind, &index);
        gk_colour(251);
        char text[64];
        std::snprintf(text, sizeof text, "%s - NOT ON-BOARD", craft_location_label(kind, index));
        cinter_text_centre(y, CENTRE, text);
        return;
    }
    gk_colour(252);
    if (e.fully_functional) {
        cinter_text_centre(y, CENTRE, "SYSTEM IS FULLY FUNCTIONAL");
        return;
    }
    // At headquarters this line moves the rest down by 24, and the cost lines further on are left
    // out.
    if (e.at_headquarters) {
        cinter_text_centre(y, CENTRE, "NO CHARGE FOR REPAIRS AT RUZORIHQ");
        y += 24;
    }
    if (e.replacement_listed) {
        if (e.replacement_on_sale) {
            gk_colour(252);
            button(3, e.replacement_affordable, y, DOCKED_MODE_REPLACE);
            y += h + 3;
            cinter_text_left(y, LEFT, "REPLACEMENT TIME:");
            char text[24];
            std::snprintf(text, sizeof text, "%d.%d HRS", int(e.replacement_hours),
                          int(e.replacement_tenths));
            cinter_text_right(y, RIGHT, text);
            y += LINE;
            if (!e.at_headquarters) {
                // A cost that cannot be afforded is printed in colour 251, matching the inactive
                // button above it.
                if (!e.replacement_affordable) gk_colour(251);
                print_cost(y, "REPLACEMENT COST:", e.replacement_cost);
                y += LINE;
            }
        } else {
            gk_colour(251);
            button(3, false, y, DOCKED_MODE_REPLACE);
            y += h + 3;
            cinter_text_left(y, LEFT, "NO REPLACEMENT AVAILABLE");
            y += LINE;
        }
    }
    y += 5;
    switch (e.repair_section) {
        case REPAIR_SECTION_TOO_DAMAGED:
        case REPAIR_SECTION_NO_PARTS:
            gk_colour(251);
            button(4, false, y, DOCKED_MODE_REPAIR);
            y += h + 3;
            cinter_text_centre(y, CENTRE,
                               e.repair_section == REPAIR_SECTION_NO_PARTS
                                   ? "NO REQUIRED PARTS AVAILABLE"
                                   : "TOO DAMAGED TO REPAIR");
            return;
        case REPAIR_SECTION_OFFERED: {
            gk_colour(252);
            button(4, e.repair_affordable, y, DOCKED_MODE_REPAIR);
            y += h + 3;
            char text[40];
            std::snprintf(text, sizeof text, "REPAIR TO %d%% TIME:", int(e.reached));
            cinter_text_left(y, LEFT, text);
            // The time is held in hundredths: 450 prints as 4.50.
            std::snprintf(text, sizeof text, "%d.%02d HRS", int(e.time / 100), int(e.time % 100));
            cinter_text_right(y, RIGHT, text);
            y += LINE;
            if (!e.at_headquarters) {
                if (!e.repair_affordable) gk_colour(251);
                std::snprintf(text, sizeof text, "REPAIR TO %d%% COST:", int(e.reached));
                print_cost(y, text, e.repair_cost);
            }
            return;
        }
        default:
            return;
    }
}

void logistix_draw_repair_costs(PLAYER* player, int32_t slot) {
    logistix_draw_repair_costs_at(player, slot, DOCKED_TOP, 0);
}

// Runs the repair for the selected row. The row's mark is taken off before the work and set again
// after it, and the costs and finances are drawn last so that they show the new state. The spot is
// in list 4, which the cost panel frees, so its id is used before that.
int32_t logistix_perform_repair_clicked(HotSpot* spot) {
    const int32_t slot = logistix_selected_slot();
    if (!spot || slot < 0) return 0;
    cinter_mouse_hide();
    logistix_mark_row(selected_row, 0);
    logistix_perform_repair(gamer, slot, spot->id);
    logistix_mark_row(selected_row, 1);
    logistix_draw_repair_costs(gamer, slot);
    logistix_draw_finances();
    cinter_mouse_show();
    return 0;
}
