// The weapon groups of the Weapons page: which weapon the number keys name,
// stepping through the groups and reloading the hardpoint after a launch.
#pragma once
#include <cstdint>

// Steps to the next weapon group of the commanded craft.
void weapon_group_next();
// Loads the hardpoint from another slot holding the weapon kind.
void weapon_reload(int32_t kind);
// The weapon slot that number key n names on the Weapons page; -1 for none.
int32_t weapon_number_to_slot(int32_t n);
