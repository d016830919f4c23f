#include "logistics/repair_lists.h"

#include "logistics/logistix_queries.h"
#include "player/component.h"
#include "player/idx_tables.h"
#include "player/player_record.h"

namespace {

bool mount_code(int32_t code) {
    return code >= MOUNT_CODE_FIRST && code <= MOUNT_CODE_LAST;
}

int32_t fitted_variant(PLAYER* player, int32_t code) {
    return player->upgrade_levels[code - MOUNT_CODE_FIRST];
}

}  // namespace

const char* repair_deck_name(int32_t slot) {
    struct Range {
        int32_t last;
        const char* name;
    };
    static const Range ranges[] = {
        {11, "DECK 1"}, {23, "DECK 2"}, {43, "DECK 3"}, {52, "SUB DECK"},
        {68, "INT 1"},  {84, "INT 2"},  {100, "INT 3"}, {116, "INT 4"},
        {128, "SH 1"},  {140, "SH 2"},  {152, "SH 3"},  {164, "SH 4"},
        {178, "ATV 1"}, {192, "ATV 2"}, {206, "ATV 3"}, {220, "ATV 4"},
    };
    if (slot < 0) return "DECK NAME";
    for (const Range& r : ranges)
        if (slot <= r.last) return r.name;
    return "DECK NAME";
}

int32_t repair_part_count(const ComponentStatus* comp) {
    const uint8_t* rec = comp ? system_record(component_type(comp)) : nullptr;
    if (!rec) return 0;
    const int32_t n = system_type_part_count(rec);
    return n < 0 ? 0 : (n > COMPONENT_PARTS_MAX ? COMPONENT_PARTS_MAX : n);
}

int32_t repair_part(const ComponentStatus* comp, int32_t i) {
    const uint8_t* rec = comp ? system_record(component_type(comp)) : nullptr;
    return rec ? system_type_part(rec, i) : 0;
}

int32_t repair_unit_item(PLAYER* player, const ComponentStatus* comp) {
    const int32_t unit = repair_part(comp, 0);
    if (unit == UNIT_NOT_REPLACEABLE) return -1;
    if (mount_code(unit)) return upgrade_unit_kind(unit, fitted_variant(player, unit));
    return unit;
}

int32_t repair_variant_table_size(int32_t code) {
    int32_t n = 0;
    while (upgrade_unit_kind(code, n) >= 0) ++n;
    return n;
}

int32_t repair_variant_rows(PLAYER* player, int32_t code) {
    const int32_t n = repair_variant_table_size(code);
    // The last variants of the reactors and the shields are rare finds,
    // listed only while one is aboard.
    if ((code == MOUNT_CODE_FIRST || code == MOUNT_CODE_LAST) && n > 0 &&
        logistix_item_stock(player, upgrade_unit_kind(code, n - 1)) <= 0)
        return n - 1;
    return n;
}

int32_t repair_parts_possible(PLAYER* player, int32_t slot) {
    const ComponentStatus* c = player ? component_of_slot(player, slot) : nullptr;
    if (!c) return 0;
    const int32_t status = component_status(c);
    if (status == COMPONENT_UNDER_REPAIR || status == COMPONENT_SUSPENDED ||
        status == COMPONENT_NOT_SCHEDULED)
        return 1;
    if (component_integrity(c) >= 100) return 0;
    if (component_is_destroyed(c) && repair_part(c, 0) != UNIT_NOT_REPLACEABLE) return 0;
    const int32_t count = repair_part_count(c);
    int32_t open = 0;
    for (int32_t i = 1; i < count; ++i) {
        const int32_t needed = c->parts_needed[i];
        if (needed != 0 && logistix_item_stock(player, repair_part(c, i)) != 0) return 1;
        open += needed;
    }
    return open == 0;
}

int32_t repair_replace_possible(PLAYER* player, int32_t slot) {
    const ComponentStatus* c = player ? component_of_slot(player, slot) : nullptr;
    if (!c) return 0;
    const int32_t unit = repair_part(c, 0);
    if (unit == UNIT_NOT_REPLACEABLE || c->parts_needed[0] == 0 || component_integrity(c) >= 100)
        return 0;
    const int32_t item = repair_unit_item(player, c);
    return item >= 0 && logistix_item_stock(player, item) != 0;
}

int32_t repair_refit_possible(PLAYER* player, int32_t slot) {
    const ComponentStatus* c = player ? component_of_slot(player, slot) : nullptr;
    if (!c || component_repair_method(c) == REPAIR_REFIT) return 0;
    const int32_t unit = repair_part(c, 0);
    if (!mount_code(unit)) return 0;
    const int32_t fitted = fitted_variant(player, unit);
    const int32_t n = repair_variant_table_size(unit);
    for (int32_t v = 0; v < n; ++v)
        if (v != fitted && logistix_item_stock(player, upgrade_unit_kind(unit, v)) > 0) return 1;
    return 0;
}
