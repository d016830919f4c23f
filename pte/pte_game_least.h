// Not yet: the height the least terrain answers, for the tests of its
// callers. Goes away with pte/pte_game_least.cpp.
#pragma once
#include <cstdint>

extern int32_t pte_least_ground_height;
