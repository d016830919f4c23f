// The ship's operations on its carried craft: the crew lookups (who sits in
// which interceptor seat, who is aboard a shuttle; each answers a roster
// place, or 255 for nobody), damage to craft systems and losses.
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

// Damage to component k of interceptor or shuttle n, with its effects.
void interceptor_damage_system(PLAYER* player, int32_t n, int32_t k, int32_t amount);
void shuttle_damage_system(PLAYER* player, int32_t n, int32_t k, int32_t amount);
// The craft is lost with its crew and what it carries.
void interceptor_lost(PLAYER* player, int32_t n);
void shuttle_lost(PLAYER* player, int32_t n);

// Launches and returns: null on success, else the reason as a short text.
const char* interceptor_launch(PLAYER* player, int32_t n);
const char* shuttle_launch(PLAYER* player, int32_t n);
void interceptor_dock(PLAYER* player, int32_t n);
// A shuttle taken back into its bay.
void shuttle_recover(PLAYER* player, int32_t n);
void atv_lost(PLAYER* player, int32_t n);
// One or more minutes of readying interceptor n by its flight engineers.
void interceptor_ready_tick(PLAYER* player, int32_t n, int32_t minutes);
