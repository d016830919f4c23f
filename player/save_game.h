// The save game: the state of the world of one career (the loaded regions
// and their scenery, the routes, every dynamic object with its references,
// the carried craft, the timed events, the craft orders, and the view and
// scenario globals), in "save\player%d.sav", or "save\playerxc.sav" for the
// ZIRORA DARIDUZ player.
//
// A world is written back only to the slot whose file was last tried and
// could be read (or did not exist): the pending slot.
#pragma once
#include <cstdint>
#include <string>

#include "player/save_stream.h"

// "save\player%d.sav" of a profile 0..9, "save\playerxc.sav" above 9:
// relative to the working directory, where the game reads it.
std::string save_game_file(int32_t slot);

// The slot a write goes to, -1 for none.
extern int32_t save_pending_slot;

// Writes the world to the pending slot's file when a slot is pending, and
// clears the pending slot. commanded_craft is cleared, except when the file
// cannot be written (then the old file stays).
void save_game_write();
// Rebuilds the world from the file of the current player (setup word 30:
// 21 gives slot 10; else setup word 13 when 0..9). 1 on success; 0 when
// there is no such slot, or the file is missing, unreadable or of another
// version (the world untouched). A bad file past its version ends the
// program through the save file's format error.
int32_t save_game_load();

// The whole file image, as save_game_write writes it.
void save_game_build(SaveStream& s);
// Rebuilds the world from an image; 0 when it is not a save game of this
// version.
int32_t save_game_read(SaveStream& s);
