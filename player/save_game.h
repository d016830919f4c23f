// The save game: the state of the world of one career.
#pragma once

// Writes the world to the pending slot's file when a slot is pending, and
// clears the pending slot.
void save_game_write();
