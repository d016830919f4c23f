// Game time passing: the elapse cycle, the carried craft's fuel in the
// PLAYER, and the small lookups of the loop's game clock.
#pragma once
#include <cstdint>

struct PLAYER;

// Copies the reactor fuel of the carried interceptors present into the PLAYER.
void craft_fuel_to_gamer();
// Adds the PLAYER's pending minutes to the world clock and, unless a test
// object runs, runs the quiet regions' script items and the player's clock
// five times a minute and once more; the craft buttons and the return to
// the ship that the ticks ask for follow.
void elapse_time();
// Logs the PLAYER status, sets the capital ship's reactor divisors and
// ratings from the upgrade levels, and opens the court-martial notice once.
void elapse_time_after();

// The elapse cycle's calls into the world and the player, replaceable by
// tests; elapse_calls starts with the real operations.
struct ElapseCalls {
    void (*script_run_quiet_region_items)();
    int32_t (*player_tick)(PLAYER* player);
    void (*craft_button)(int32_t s);
    void (*command_return_to_ship)();
};
extern ElapseCalls elapse_calls;
ElapseCalls elapse_calls_default();

// The 8-character stem of a star system's long name (exact case), or null.
const char* star_system_stem(const char* name);
// Steps interceptor i's (0-3) mission through 0-9, wrapping, and applies it.
void interceptor_mission_prev(int32_t i);
void interceptor_mission_next(int32_t i);
