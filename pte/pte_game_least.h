// Not yet: the height the least terrain answers, whether its surface step
// reports a surface, and the record of pteAutoGenObj's calls, for the tests
// of its callers. Goes away with pte/pte_game_least.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

extern int32_t pte_least_ground_height;
extern int32_t pte_surface_least;
// One "planet,descriptor,tile,count,x,y" per pteAutoGenObj call.
extern std::vector<std::string> auto_gen_recorded;
