// Damage and hits: every hit on a region object ends here. A static surface
// object loses hit points; a dynamic object's damage is split between its
// shields, its four systems and its hull, keeps its condition up to date and
// sets off its reactions (breaking off, fighters at the attacker, the
// under-attack report, the script triggers, destruction). The player's own
// craft route what passes their shields into the PLAYER's component records
// and tell the player about it.
//
// Random draws, in order, which a replay depends on (game_rand):
//   other objects   r mod pass, only when pass is not 0; then r mod 4 (the
//                   system), whenever the amount is not 0 and the object is
//                   not invulnerable, also when the system damage is 0
//   player craft    first the fifteen draws of craft_set_interference,
//                   when it runs; then r mod N (the component) on every
//                   hit, also when the component damage is 0; the component
//                   routines draw after it
#pragma once
#include <cstdint>

struct WorldObject;

// System bits of a class's system mask.
constexpr uint8_t SYSTEM_DRIVE = 1, SYSTEM_WEAPONS = 2, SYSTEM_THIRD = 4, SYSTEM_FOURTH = 8;

// The systems a type class counts in its condition (0 for classes outside
// 1..27).
uint8_t class_system_mask(int32_t type_class);
// The condition of an object of the class with these system conditions
// (drive, weapons, third, fourth): the average of the counted ones (two
// summed and halved, three divided by 3, four summed and quartered; none
// gives 0).
int16_t class_system_condition(int32_t type_class, const uint8_t systems[4]);

// A hit on any region object, by the attacker (null for none).
void object_hit(WorldObject* object, int32_t amount, WorldObject* attacker);
// Damage to a dynamic object, by the attacker (null for none); nothing for
// any other object.
void object_take_damage(WorldObject* object, int32_t amount, WorldObject* attacker);
