// Game time passing: the elapse cycle, the carried craft's fuel in the
// PLAYER, and the small lookups of the loop's game clock.
#pragma once
#include <cstdint>

// Copies the reactor fuel of the carried interceptors present into the PLAYER.
void craft_fuel_to_gamer();
// Adds the PLAYER's pending interval to the game clock and ticks the player.
void elapse_time();
// Logs the PLAYER status and recomputes the command craft's ratings.
void elapse_time_after();

// The 8-character stem of a star system's long name (exact case), or null.
const char* star_system_stem(const char* name);
// Steps interceptor i's (0-3) mission through 0-9, wrapping, and applies it.
void interceptor_mission_prev(int32_t i);
void interceptor_mission_next(int32_t i);
