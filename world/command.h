// Command of the player's craft: which craft of the craft table the player
// flies (the capital ship or one of its launched interceptors, shuttles and
// ATVs), what a switch does to the view and the sky, and the shuttle and
// ATV buttons that launch a craft, take it over or send it to a target.
#pragma once
#include <cstdint>

// Makes craft n (0..13) the commanded craft when the rules allow it; an
// interceptor still aboard is launched first.
void craft_take_command(int32_t n);
// The SC-(s+1) button (s 0..3) and the ATV-(a+1) button (a 0..3).
void craft_button(int32_t s);
void atv_button(int32_t a);
