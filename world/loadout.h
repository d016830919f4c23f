// What the player's craft carry and can do: the weapon slots behind their
// pods, what a launch empties or reloads, whether a craft can draw power,
// the average condition of its components and how far it can jump.
//
// Weapon slots by craft kind (item kinds, 9999 empty):
//   capital ship  0-19 the PLAYER's weapon mounts, 20-29 its missile
//                 launchers
//   interceptor   0-9 the weapons of its carried-craft record
//   ATV           0-9 likewise
//   shuttle, the spare record: none
// A pod names its slot in its slot byte; 128 or more is none, and so is a
// pod number beyond the craft's pods.
#pragma once
#include <cstdint>

struct CraftRecord;

constexpr int32_t ITEM_NONE = 9999;

// The item kind in a slot, or -1 when the craft has no such slot.
int32_t craft_slot_lookup(const CraftRecord* craft, int32_t slot);
// The item kind in a slot, 9999 when there is none.
int32_t craft_slot_weapon(const CraftRecord* craft, int32_t slot);
int32_t craft_hardpoint_weapon(const CraftRecord* craft, int32_t pod);
// After a launch from the pod: the capital ship reloads the mount or
// launcher, an interceptor or ATV empties its slot.
void craft_hardpoint_release(CraftRecord* craft, int32_t pod);
// 4 for a weapon slot, 8 for a missile launcher, 0 for none.
int32_t craft_hardpoint_launch_kind(const CraftRecord* craft, int32_t pod);
// 1 when every weapon slot is empty (the launchers do not count).
int32_t craft_weapons_empty(const CraftRecord* craft);
// 1 when the craft can draw units for the consumer. A capital ship that can
// raises the consumer's allocation by what it lacked.
int32_t craft_power_available(CraftRecord* craft, int32_t consumer, int32_t units);
// The average integrity of the craft's components, by craft index.
int32_t craft_average_system_condition(int32_t craft_index);
// The jump distance available now; 0 when no jump is possible.
int32_t craft_jump_range(CraftRecord* craft);
