// Repairs bought at a docked place: the estimate the repair-costs panel
// shows (the HQ engineering screen shows the same one), the execution that
// charges the credits, takes the parts from the market and books the work
// time, and the FINANCES line.
#pragma once
#include <cstdint>

#include "computers/cinter_hotspot.h"

struct PLAYER;

// The execution's modes, also the ids of the panel's two buttons.
enum : int32_t {
    DOCKED_MODE_REPAIR = 2,
    DOCKED_MODE_REPLACE = 3,
};

enum RepairSection : int32_t {
    REPAIR_SECTION_NONE = 0,     // a part list of fewer than two entries
    REPAIR_SECTION_TOO_DAMAGED,  // destroyed and replaceable
    REPAIR_SECTION_NO_PARTS,     // parts needed, none on sale
    REPAIR_SECTION_OFFERED,
};

struct RepairEstimate {
    bool not_on_board = false;      // the ship is commanded and the craft is away
    bool fully_functional = false;  // integrity 100
    bool at_headquarters = false;   // nothing is charged
    // Replacement: listed when the unit is replaceable and needed.
    bool replacement_listed = false;
    bool replacement_on_sale = false;
    int32_t unit_item = -1;
    int64_t replacement_cost = 0;    // shown: F x 250 + price
    int64_t replacement_charge = 0;  // charged: price + t x 500 / 30, t = 30 F
    int32_t replacement_hours = 0, replacement_tenths = 0;
    bool replacement_affordable = false;
    // Repair with the parts on sale.
    int32_t repair_section = REPAIR_SECTION_NONE;
    int32_t parts_used = 0, parts_missing = 0;  // U and missing
    int64_t parts_cost = 0;
    int32_t reached = 0;  // R, percent
    int32_t time = 0;     // T, hundredths of an hour
    int64_t repair_cost = 0;
    int64_t repair_charge = 0;
    bool repair_affordable = false;
};

// Affordable when 0 <= cost <= credits (a negative balance affords nothing).
bool logistix_affordable(int64_t cost, int32_t credits);
// A cost as the panels print it: beyond 2147483647 it shows that.
int32_t logistix_cost_shown(int64_t cost);

RepairEstimate logistix_estimate_repair(PLAYER* player, int32_t slot);
// Mode 2 repairs with the parts on sale, mode 3 replaces the unit; the
// minutes booked. Any other mode is returned and nothing happens.
int16_t logistix_perform_repair(PLAYER* player, int32_t slot, int32_t mode);
// Raises the pending interval to the minutes when it is lower; returns them.
int16_t logistix_book_repair_time(int16_t minutes);

// The panel from its top row; informs only: no spots, no buttons drawn, no
// panel opened (the HQ engineering screen's form).
void logistix_draw_repair_costs_at(PLAYER* player, int32_t slot, int32_t top, int32_t informs_only);
void logistix_draw_repair_costs(PLAYER* player, int32_t slot);
int32_t logistix_perform_repair_clicked(HotSpot* spot);
void logistix_draw_finances();
