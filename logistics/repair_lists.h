// What the repair screens offer for a system: the place names of the slots,
// the three repair methods' availability tests and the weapon-mount variants
// behind the refit codes 990..993.
#pragma once
#include <cstdint>

struct ComponentStatus;
struct PLAYER;

constexpr int32_t UNIT_NOT_REPLACEABLE = 999;
constexpr int32_t MOUNT_CODE_FIRST = 990;
constexpr int32_t MOUNT_CODE_LAST = 993;

// "DECK 1" .. "ATV 4" by slot; "DECK NAME" for anything else.
const char* repair_deck_name(int32_t slot);
int32_t repair_parts_possible(PLAYER* player, int32_t slot);
int32_t repair_replace_possible(PLAYER* player, int32_t slot);
int32_t repair_refit_possible(PLAYER* player, int32_t slot);

// Part-list entry i of a component's system type (0 beyond its record) and
// the number of entries, bounded to the 20 the component counts.
int32_t repair_part(const ComponentStatus* comp, int32_t i);
int32_t repair_part_count(const ComponentStatus* comp);
// The item a replacement fits: part 0, or for a mount code the fitted
// variant; -1 for 999 and for a fitted variant beyond its table.
int32_t repair_unit_item(PLAYER* player, const ComponentStatus* comp);
// The variants of a mount code: the whole table, and the rows a list shows
// (the last variant of 990 and of 993 only while it is in stock).
int32_t repair_variant_table_size(int32_t code);
int32_t repair_variant_rows(PLAYER* player, int32_t code);
