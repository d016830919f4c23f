// The save game: the state of the world of one career.
#pragma once
#include <cstdint>

// Writes the world to the pending slot's file when a slot is pending, and
// clears the pending slot.
void save_game_write();
// Restores the world from the current save game: 1 when it did, 0 when
// there is none (restart then builds a fresh world).
int32_t save_game_load();
