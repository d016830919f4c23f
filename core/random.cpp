/*
 * Steps a single 32-bit state shared by all callers; the unsigned arithmetic wraps, so one extra
 * draw anywhere shifts every later result until the next seeding.
 */
#include "core/random.h"

namespace {
uint32_t state = 1;  // the runtime's state before any seeding
}

void game_srand(uint32_t seed) {
    state = seed;
}

int32_t game_rand() {
    state = state * 1103515245u + 12345u;
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
}

uint32_t game_rand_state() {
    return state;
}

void random_seeds_pick(int32_t& a, int32_t& b) {
    game_srand(4);
    a = game_rand();
    b = game_rand();
}

void random_init(int32_t a, int32_t /*b*/) {
    game_srand(static_cast<uint32_t>(a));
}
