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

// ---- The engineering screen's lists ---------------------------------------
struct SystemRecord;

constexpr int32_t NO_SLOT = 221;

// Slot ranges of the shown units.
constexpr int32_t SHIP_DECK_FIRST[4] = {0, 12, 24, 44};
constexpr int32_t SHIP_DECK_LAST[4] = {11, 23, 43, 52};
constexpr int32_t INTERCEPTOR_SLOT_FIRST = 53, INTERCEPTOR_SLOTS = 16;
constexpr int32_t SHUTTLE_SLOT_FIRST = 117, SHUTTLE_SLOTS = 12;
constexpr int32_t ATV_SLOT_FIRST = 165, ATV_SLOTS = 14;
constexpr int32_t INTERCEPTOR_TYPE_FIRST = 53, SHUTTLE_TYPE_FIRST = 69, ATV_TYPE_FIRST = 81;

// A selection id's nibbles: area (0 menus, 1 picture, 2 information,
// 3 list), unit 1..4, group (1 ship, 2 interceptor, 3 shuttle, 4 ATV), kind.
constexpr int32_t selection_id(int32_t area, int32_t unit, int32_t group, int32_t kind) {
    return area * 0x1000 + unit * 0x100 + group * 0x10 + kind;
}
constexpr int32_t selection_area(int32_t id) {
    return (id >> 12) & 0xF;
}
constexpr int32_t selection_unit(int32_t id) {
    return (id >> 8) & 0xF;
}
constexpr int32_t selection_group(int32_t id) {
    return (id >> 4) & 0xF;
}
constexpr int32_t selection_kind(int32_t id) {
    return id & 0xF;
}

enum : int32_t { GROUP_SHIP = 1, GROUP_INTERCEPTOR, GROUP_SHUTTLE, GROUP_ATV };

struct RepairState {
    int16_t first = 0, last = 0;  // the shown list's slots
    int16_t selected = NO_SLOT, previous = NO_SLOT;
    uint8_t* picture_pixels = nullptr;  // the deck or craft picture, decoded
    int32_t picture_buffer = 0;         // its virtual buffer
    bool picture_loaded = false;
};
extern RepairState repair_state;

// The picture, list and information areas filled with colour 2 (the list
// down to list_area_bottom).
void repair_clear_areas();
// Replaces the loaded picture; a missing name ends the program. A picture
// the kit refuses leaves none loaded.
void repair_load_picture(const char* name);
void repair_release_picture();

// The current unit (the selection's unit and group) drawn: picture and list,
// or its refusal.
void repair_list_ship_systems();
void repair_list_interceptor();
void repair_list_shuttle();
void repair_list_atv();

void repair_draw_system_row(PLAYER* player, int32_t type, int32_t row);
void repair_draw_integrity(const ComponentStatus* comp, int32_t row);
void repair_draw_system_marker(const SystemRecord& rec, int32_t row);
void repair_box_system_icon(const SystemRecord& rec);
void repair_row_colour(const ComponentStatus* comp);
void repair_icon_colour(const ComponentStatus* comp);

// The slot under the stored mouse position, or 221.
int32_t repair_system_at_icon(int32_t x, int32_t y);
int32_t repair_system_at_row(int32_t x, int32_t y);
bool system_icon_hit(const SystemRecord& rec, int32_t x, int32_t y);
bool system_row_hit(const SystemRecord& rec, int32_t x, int32_t y, int32_t row);
// The system type shown in row r of a slot range starting at first (the
// group decides: the ship's slots are their types).
int32_t repair_row_type(int32_t group, int32_t first, int32_t row);
