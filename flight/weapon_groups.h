// The weapon groups of the Weapons page: which weapon the number keys name,
// stepping through the groups and reloading the hardpoint after a launch.
#pragma once
#include <cstdint>

// One group: the weapon kind, how many slots hold it, the first of them.
struct WeaponGroup {
    int32_t kind, count, first_slot;
};
// Up to 30 groups (one per slot of the capital ship) and the end marker
// (kind WEAPON_GROUP_END, count 0).
constexpr int32_t WEAPON_GROUP_CAPACITY = 31;
constexpr int32_t WEAPON_GROUP_END = 9999;
extern WeaponGroup weapon_groups[WEAPON_GROUP_CAPACITY];

// 1 when one of the capital ship's launch tubes holds the slot.
int32_t slot_in_tube(int32_t slot);
// Rebuilds the groups from the commanded craft's slots; the number of groups.
int32_t weapon_groups_build();
// Steps to the next weapon group of the commanded craft.
void weapon_group_next();
// Loads the hardpoint from another slot holding the weapon kind.
void weapon_reload(int32_t kind);
// The weapon slot that number key n names on the Weapons page; -1 for none.
int32_t weapon_number_to_slot(int32_t n);
// The Weapons page in the CVD's box.
void weapons_page_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
