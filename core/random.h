// The game's one random source: the DOS runtime's generator, so every start
// replays the same sequence. state = state * 1103515245 + 12345 (mod 2^32);
// each draw returns (state >> 16) & 0x7FFF. The host's rand() and srand()
// are poisoned in game code (core/poison.h).
#pragma once
#include <cstdint>

void game_srand(uint32_t seed);
int32_t game_rand();  // 0 .. 32767
uint32_t game_rand_state();

// The fixed start-up seeding: random_seeds_pick seeds with 4 and hands back
// the next two draws; random_init seeds with the first of them (the second
// is unused).
void random_seeds_pick(int32_t& a, int32_t& b);
void random_init(int32_t a, int32_t b);
