/*
 * Counts ticks from a platform timer and, by summing divisors, works out when the system clock
 * would have been due, whatever rate is set. Rate changes act only while installed, so
 * timer_install sets the flag before the rate and timer_remove restores the full divisor before
 * clearing it.
 */
#include "pte/v3d/timer.h"

#include "platform/timer.h"

namespace {

constexpr int32_t TIMER_INPUT_HZ = 1192030;
constexpr int32_t FULL_DIVISOR = 65536;
// Below 12 the rate would pass what the platform's timers run at.
constexpr int32_t SMALLEST_DIVISOR = 12;

bool installed = false;
int handle = -1;
int32_t divisor = FULL_DIVISOR;
uint32_t accumulator = 0;
uint32_t ticks = 0;
uint32_t pass_ons = 0;

void handler(void*) {
    accumulator += uint32_t(divisor);
    // Restarts at 0 after 0xFFFFFFF2, a little short of the 32-bit limit.
    ticks = ticks >= 0xFFFFFFF2u ? 0 : ticks + 1;
    // At divisor 16384 the sum reaches 65536 on every fourth tick, giving one pass-on; the mask
    // keeps the remainder, so no time is lost between them.
    if (accumulator > 0xFFFF) {
        accumulator &= 0xFFFF;
        ++pass_ons;  // the system clock's own handler would run here
    }
}

int32_t held_divisor(int64_t d) {
    if (d <= 0 || d > FULL_DIVISOR) return FULL_DIVISOR;
    return d < SMALLEST_DIVISOR ? SMALLEST_DIVISOR : int32_t(d);
}

void program_rate() {
    // The old timer goes first, so two never drive the handler together.
    if (handle >= 0) plat_timer_remove(handle);
    handle = plat_timer_add(double(TIMER_INPUT_HZ) / divisor, handler, nullptr);
}

}  // namespace

void timer_set_divisor(int32_t d) {
    if (!installed) return;
    divisor = held_divisor(d);
    program_rate();
}

void timer_set_rate(int32_t rate) {
    // A rate of 100 gives divisor 11920; a rate of 18 gives 66223, which is then held to 65536.
    timer_set_divisor(rate <= 0 ? 0 : TIMER_INPUT_HZ / rate);
}

void timer_install(int32_t rate) {
    // A repeated install keeps the running count and changes only the rate.
    if (!installed) {
        divisor = FULL_DIVISOR;
        accumulator = 0;
        ticks = 0;
        installed = true;
    }
    timer_set_rate(rate);
}

void timer_remove() {
    if (!installed) return;
    timer_set_divisor(0);
    if (handle >= 0) plat_timer_remove(handle);
    handle = -1;
    installed = false;
}

uint32_t timer_get_ticks() {
    return ticks;
}
void timer_set_ticks(uint32_t value) {
    ticks = value;
}
bool timer_installed() {
    return installed;
}
int32_t timer_divisor() {
    return divisor;
}
uint32_t timer_pass_ons() {
    return pass_ons;
}
void timer_reset() {
    if (handle >= 0) plat_timer_remove(handle);
    handle = -1;
    installed = false;
    divisor = FULL_DIVISOR;
    accumulator = 0;
    ticks = 0;
    pass_ons = 0;
}
