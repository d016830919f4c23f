// The ship's operations on its carried craft. For now the crew lookups:
// who sits in which interceptor seat, and who is aboard a shuttle. Each
// answers a roster place, or 255 (nobody).
#pragma once
#include <cstdint>

struct PLAYER;

// The pilot (duty 302 + n) and the co-pilot (306 + n) of interceptor n
// (0..3), searched among the pilot places 9..16.
int32_t pilot_find_for_interceptor(PLAYER* player, int32_t n);
int32_t copilot_find_for_interceptor(PLAYER* player, int32_t n);
// The i-th place (from 0) aboard shuttle n: duty 327 + n, or 336 + n while
// hijacked.
int32_t crew_find_on_shuttle(PLAYER* player, int32_t n, int32_t i);
