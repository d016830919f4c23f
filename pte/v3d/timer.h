// The 3D library's interval-timer handler: a tick counter at a rate of the
// program's choosing, passing on to the system clock at its own rate. Here
// the timer is a platform timer at 1192030 / divisor Hz; the pass-on, with no
// older handler to call, is counted.
#pragma once
#include <cstdint>

void timer_install(int32_t rate);
void timer_remove();
void timer_set_rate(int32_t rate);
// Held to 12 .. 65536 (0 and anything above: 65536).
void timer_set_divisor(int32_t divisor);
uint32_t timer_get_ticks();
void timer_set_ticks(uint32_t ticks);

// Our own, for tests.
bool timer_installed();
int32_t timer_divisor();
uint32_t timer_pass_ons();  // interrupts passed on to the system clock
void timer_reset();
