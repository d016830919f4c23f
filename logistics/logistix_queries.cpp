/*
 * Answers what the panels ask about systems, craft and goods, without changing the game's state.
 * Systems sit in one run of slots, and slot_table ties a kind and index to its part of that run;
 * the row queries go through it to reach a component of gamer. The craft queries read the craft
 * records, where an ATV or drone aboard a shuttle takes its answer from that shuttle. The goods
 * queries check the item number before they read a stock or a record.
 */
#include "logistics/logistix_queries.h"

#include <cstdio>

#include "computers/cinter_screen.h"
#include "player/carried_craft.h"
#include "player/component.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "player/ship_systems.h"

namespace {

constexpr int32_t CRAFT_PER_KIND = 4;
constexpr int32_t LAUNCHED = 10;
// Highest valid item number; the goods queries test against it before looking anything up.
constexpr int32_t ITEM_LAST = ITEM_KINDS - 1;
constexpr size_t ITEM_NAME_WIDTH = 31, SYSTEM_NAME_WIDTH = 30;

// The runs follow each other without gaps from slot 0 to 220, so each first is the previous first
// plus its rows. Changing one row count therefore moves every entry after it.
struct SlotRange {
    int32_t first, rows;
};
// Slot table, entry kind x 4 + index.
const SlotRange slot_table[16] = {
    {0, 12},   {12, 12},  {24, 20},  {44, 9},   {53, 16},  {69, 16},  {85, 16},  {101, 16},
    {117, 12}, {129, 12}, {141, 12}, {153, 12}, {165, 14}, {179, 14}, {193, 14}, {207, 14},
};

// Only kinds 0 to 3 own slots; the transporter and the drones fail here and so get no rows.
bool in_table(int32_t kind, int32_t index) {
    return kind >= KIND_SHIP && kind <= KIND_ATV && index >= 0 && index < CRAFT_PER_KIND;
}

bool craft_index(int32_t index) {
    return index >= 0 && index < CRAFT_PER_KIND;
}

// The shuttle that carries ATV (or drone) n, or -1.
int32_t carrying_shuttle(const PLAYER* p, int32_t n, bool atv) {
    // Shuttles record what they carry, while the craft is not asked, so the search goes through
    // the shuttles. Callers check n first, which keeps it within 0 to 3.
    for (int32_t s = 0; s < CRAFT_PER_KIND; ++s) {
        const uint8_t carried = atv ? p->shuttles[s].carried_atv : p->shuttles[s].carried_drone;
        if (carried == n) return s;
    }
    return -1;
}

}  // namespace

int32_t logistix_first_slot(int32_t kind, int32_t index) {
    // Shuttle 1 is kind 2, index 1, hence entry 9, whose first slot is 129; its row 5 is slot 134.
    return in_table(kind, index) ? slot_table[kind * 4 + index].first : -1;
}

int32_t logistix_row_count(int32_t kind, int32_t index) {
    return in_table(kind, index) ? slot_table[kind * 4 + index].rows : 0;
}

bool logistix_slot_holder(int32_t slot, int32_t* kind, int32_t* index) {
    // The reverse lookup: slot 134 falls in entry 9, which splits into kind 2 and index 1. The
    // outputs are written only on a match, so callers must test the result before using them.
    for (int32_t e = 0; e < 16; ++e)
        if (slot >= slot_table[e].first && slot < slot_table[e].first + slot_table[e].rows) {
            *kind = e / 4;
            *index = e % 4;
            return true;
        }
    return false;
}

ComponentStatus* logistix_row_component(int32_t kind, int32_t index, int32_t row) {
    // The row limit matters because the slots are contiguous: one row too many would return a
    // system of the next craft or deck.
    if (!gamer || row < 0 || row >= logistix_row_count(kind, index)) return nullptr;
    return component_of_slot(gamer, logistix_first_slot(kind, index) + row);
}

int32_t logistix_row_system_type(int32_t kind, int32_t index, int32_t row) {
    const ComponentStatus* c = logistix_row_component(kind, index, row);
    if (!c) return -1;
    // For the ship the slot number itself is the system type; for the other craft the type is read
    // from the component.
    return kind == KIND_SHIP ? logistix_first_slot(kind, index) + row : component_type(c);
}

int32_t logistix_deck_radiated(int32_t kind, int32_t index) {
    if (!gamer || kind != KIND_SHIP || !craft_index(index)) return 0;
    return deck_is_radiated(gamer, index) ? 1 : 0;
}

int32_t logistix_craft_deployed(int32_t kind, int32_t index) {
    // While another craft is commanded, nothing counts as deployed.
    if (!gamer || !logistix_ship_commanded() || !craft_index(index)) return 0;
    switch (kind) {
        case KIND_INTERCEPTOR:
            return gamer->interceptors[index].state == LAUNCHED;
        case KIND_SHUTTLE:
            return gamer->shuttles[index].state == LAUNCHED;
        case KIND_ATV: {
            // A carried ATV is deployed when its shuttle is launched; its own state counts only
            // when no shuttle carries it.
            const int32_t s = carrying_shuttle(gamer, index, true);
            if (s >= 0) return gamer->shuttles[s].state == LAUNCHED;
            return gamer->atvs[index].state == LAUNCHED;
        }
        default:
            return 0;
    }
}

int32_t logistix_craft_on_board(int32_t kind, int32_t index) {
    // The ship, unknown kinds and bad indexes count as on board, so a caller that needs a valid
    // craft must check that itself.
    if (!gamer || !craft_index(index)) return 1;
    switch (kind) {
        case KIND_INTERCEPTOR:
            return interceptor_is_available(&gamer->interceptors[index]);
        case KIND_SHUTTLE:
            return shuttle_is_available(&gamer->shuttles[index]);
        case KIND_ATV:
        case KIND_DRONE: {
            const int32_t s = carrying_shuttle(gamer, index, kind == KIND_ATV);
            // A carried ATV or drone is as available as its shuttle, and one that no shuttle
            // carries is on board.
            return s >= 0 ? shuttle_is_available(&gamer->shuttles[s]) : 1;
        }
        default:
            return 1;
    }
}

int32_t logistix_craft_operable(int32_t kind, int32_t index) {
    if (!gamer || !craft_index(index)) return 1;
    if (kind == KIND_INTERCEPTOR) return interceptor_exists(&gamer->interceptors[index]);
    if (kind == KIND_SHUTTLE) return shuttle_is_operable(&gamer->shuttles[index]);
    return 1;
}

int32_t logistix_orders_allowed(int32_t kind, int32_t index) {
    if (kind == KIND_SHIP) return 1;
    // With any background number other than 0 the craft's own state is not consulted; with 0 it
    // must be undeployed, on board and operable.
    if (cinter_background_number() != 0) return 1;
    return !logistix_craft_deployed(kind, index) && logistix_craft_on_board(kind, index) &&
           logistix_craft_operable(kind, index);
}

const char* craft_location_label(int32_t kind, int32_t index) {
    static const char* const names[6] = {"STAR BASTION", "INTERCEPTOR", "SHUTTLE",
                                         "ATV",          "TRANSPORTER", "DRONE"};
    // One buffer serves all calls, so a label has to be used or copied before the next one is
    // asked for.
    static char label[48];
    char suffix[16] = "";
    if (kind == KIND_TRANSPORTER || index < 0) {
        // no suffix
    } else if (kind == KIND_SHIP) {
        if (index == 3)
            std::snprintf(suffix, sizeof suffix, " S-DECK");
        else if (index < 3)
            std::snprintf(suffix, sizeof suffix, " DECK  %d", int(index + 1));
    } else {
        std::snprintf(suffix, sizeof suffix, " %d", int(index + 1));
    }
    const char* name = kind >= 0 && kind < 6 ? names[kind] : "";
    // The suffix brings its own leading space, so shuttle index 1 reads "SHUTTLE", two spaces,
    // "2", and the transporter's label ends in a space.
    std::snprintf(label, sizeof label, "%s %s", name, suffix);
    return label;
}

int32_t logistix_status_colour(int32_t status, int32_t integrity) {
    // The repair status is tested before the integrity, so a suspended system gets 254 even at 100
    // percent. Otherwise 14 gives 251, 15 to 89 give 253, and 90 upwards gives 252.
    if (status == COMPONENT_UNDER_REPAIR) return 250;
    if (status == COMPONENT_SUSPENDED || status == COMPONENT_NOT_SCHEDULED) return 254;
    if (integrity < 15) return 251;
    if (integrity < 90) return 253;
    return 252;
}

int32_t logistix_part_colour(int32_t needed, int32_t on_hand) {
    // Nothing needed gives 252 whatever the stock. With 3 needed, 2 on hand give 251 and 3 give
    // 253.
    if (needed == 0) return 252;
    return on_hand < needed ? 251 : 253;
}

int32_t logistix_at_headquarters() {
    return cinter_background_number() == PLACE_HEADQUARTERS;
}

int32_t logistix_ship_commanded() {
    return cinter_commander_craft_kind() == 0;
}

int32_t holder_item_count(int32_t kind, int32_t index, int32_t item) {
    if (!gamer || item < 0) return 0;
    switch (kind) {
        case KIND_SHIP:
            return item <= ITEM_LAST ? player_stock(gamer, item) : 0;
        // Craft and the transporter hold only the item kinds below CRAFT_CARGO_KINDS, a shorter
        // range than the ship's stock, so a higher item counts as 0 there.
        case KIND_SHUTTLE:
            return craft_index(index) && item < CRAFT_CARGO_KINDS
                       ? gamer->shuttles[index].cargo[item]
                       : 0;
        case KIND_ATV:
            return craft_index(index) && item < CRAFT_CARGO_KINDS ? gamer->atvs[index].cargo[item]
                                                                  : 0;
        case KIND_TRANSPORTER:
            return item < CRAFT_CARGO_KINDS ? gamer->transporter_store[item] : 0;
        default:
            return 0;
    }
}

int32_t transporter_free_space() {
    if (!gamer) return 1500;
    int32_t used = 0;
    for (int32_t k = 0; k < CRAFT_CARGO_KINDS; ++k) {
        const uint8_t* rec = item_record(k);
        // A kind without a record weighs nothing. The sum is not capped, so a store heavier than
        // 1500 gives a negative free space.
        used += int32_t(gamer->transporter_store[k]) * (rec ? item_weight(rec) : 0);
    }
    return 1500 - used;
}

std::string logistix_item_name(int32_t item) {
    const uint8_t* rec = item >= 0 && item <= ITEM_LAST ? item_record(item) : nullptr;
    return rec ? player_get_text(item_name(rec), ITEM_NAME_WIDTH) : std::string();
}

std::string logistix_system_name(int32_t type) {
    const uint8_t* rec = system_record(type);
    return rec ? player_get_text(system_type_name(rec), SYSTEM_NAME_WIDTH) : std::string();
}

int32_t logistix_item_stock(PLAYER* player, int32_t item) {
    return player && item >= 0 && item <= ITEM_LAST ? player_stock(player, item) : 0;
}

int32_t logistix_market_stock(PLAYER* player, int32_t item) {
    // The array is indexed directly, so the range test is what keeps the read inside it.
    return player && item >= 0 && item <= ITEM_LAST ? player->market_stock[item] : 0;
}

int32_t logistix_item_price(int32_t item) {
    const uint8_t* rec = item >= 0 && item <= ITEM_LAST ? item_record(item) : nullptr;
    return rec ? item_price(rec) : 0;
}
