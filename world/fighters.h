// Fighter launches, breaking off and flight.
#pragma once
#include <cstdint>

struct DynObject;
struct WorldObject;

// The object returns to its launcher.
void break_off_attack(DynObject* object);
// Launches the carrier's fighters of one type class at the attacker (null
// for none).
void launch_fighters(DynObject* carrier, WorldObject* attacker, int32_t type_class);
