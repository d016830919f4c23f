// The in-flight loop.
#pragma once
#include <cstdint>

// Simulated milliseconds of the current step (100 a tick).
extern int32_t sim_step_ms;
// The cockpit's half-second blink (set: the clock texts show '$' for ':').
extern int32_t blink_on;
// A one-bit mask that walks once round 16 bits every 1.6 s; lights blink
// where their mask meets it.
extern int32_t blink_phase;
// The time-compression step: -3 (/8) to 5 (x32), 0 normal time.
extern int8_t time_compression;

// Flies while state_current is 20 and hands every other screen number to
// enter_frontend; returns 1 (quit the program) or 2 (back to the title).
int32_t flight_loop();
