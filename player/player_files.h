// The player files of a career (PLAYER%d.CMD and PLAYER%d.CML).
#pragma once
#include <cstdint>

struct PLAYER;

// Loads the player of setup word 13: 0 on success, 1 on failure (then setup
// word 15 is 0x4000).
int32_t player_load_current(PLAYER* player);
// Saves the player to the slot of setup word 13; returns 1.
int32_t player_save_current(PLAYER* player);
// Writes the PLAYERXC files.
void player_save_xc(PLAYER* player);
