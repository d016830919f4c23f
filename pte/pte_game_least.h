// Not yet: the height the least terrain answers and whether its surface step
// reports a surface, for the tests of its callers. Goes away with
// pte/pte_game_least.cpp.
#pragma once
#include <cstdint>

extern int32_t pte_least_ground_height;
extern int32_t pte_surface_least;
