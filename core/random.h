// The game's one random source: the DOS runtime's generator, so every start
// replays the same sequence. state = state * 1103515245 + 12345 (mod 2^32);
// each draw returns (state >> 16) & 0x7FFF.
#pragma once
#include <cstdint>

void game_srand(uint32_t seed);
int32_t game_rand();  // 0 .. 32767
uint32_t game_rand_state();
