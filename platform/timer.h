// Time. SDL: the host's monotonic clock. Headless: a virtual clock that moves
// 1 ms at every poll and by the requested time at every sleep.
#pragma once
#include <cstdint>

uint32_t plat_ticks_ms();         // milliseconds since plat_init
uint64_t plat_ticks_us();         // microseconds since plat_init
void plat_sleep_ms(uint32_t ms);  // polls while it waits

// Timer callbacks at a rate in Hz (the game uses 10, about 18.2, 60 and 157).
// They run inside poll when due, as many times as are due. Returns a handle
// (>= 0), or -1 when no slot is free.
int plat_timer_add(double hz, void (*fn)(void* user), void* user);
void plat_timer_remove(int handle);
