// Restart: the world rebuilt for a game, from the save game or the start
// region; the test-object start in NULSPACE; and the start of flight from
// a docked station.
#pragma once
#include <cstdint>

struct ModelGroup;

// Race and role given to the player's ship objects: TERRAN (1) and
// MILITARY (0) after a restart.
extern uint8_t player_race;
extern uint8_t player_role;
// 1 while the wing generators may create wings.
extern int32_t ag_enabled;
// The capital ship's model, and the model shown with the bay open (the same
// file, so both point at one group). Both are locked.
extern ModelGroup* ship_group_normal;
extern ModelGroup* ship_group_bay;

// The game-start flags in the hand-over word of the settings.
constexpr int16_t START_LAUNCH_FROM_STATION = 1;
constexpr int16_t START_RESUME_SAVE = 0x2000;

// Empties and rebuilds the world; a flyable craft becomes commanded_craft.
void restart();
// Starts a game in the empty region NULSPACE with the capital ship at the
// origin (the test-object run).
void restart_in_nulspace();
// Begins flight from the station the ship is docked at: the craft placed
// beside its region's starting object and the departure sequence started.
void launch_from_station();
