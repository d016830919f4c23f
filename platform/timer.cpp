// Time: the backend's clock, sleeps that poll while they wait, and the timer
// callbacks that poll runs when they are due.
#include "platform/timer.h"

#include <algorithm>
#include <cstdint>

#include "platform/layer_state.h"

namespace plat_core {

uint64_t now_us() {
    return layer.backend ? layer.backend->now_us() : 0;
}

namespace {

uint64_t due_us(const Timer& t) {
    return t.start_us + uint64_t(double(t.calls + 1) * 1e6 / t.hz);
}

}  // namespace

void run_timers() {
    uint64_t now = now_us();
    bool real_clock = layer.backend && layer.backend->advance_us == nullptr;
    for (int i = 0; i < MAX_TIMERS; ++i) {
        Timer& t = layer.timers[i];
        if (!t.active) continue;
        uint32_t generation = t.generation;
        for (;;) {
            if (!t.active || t.generation != generation) break;
            uint64_t due = due_us(t);
            if (due > now) break;
            // A real clock that stalled for seconds (a suspended machine) would
            // otherwise fire thousands of calls at once.
            if (real_clock && now - due > 1000000) {
                t.calls = uint64_t(double(now - t.start_us) * t.hz / 1e6);
                continue;
            }
            ++t.calls;
            t.fn(t.user);
        }
    }
}

uint64_t next_timer_due_us() {
    uint64_t next = UINT64_MAX;
    for (const Timer& t : layer.timers)
        if (t.active) next = std::min(next, due_us(t));
    return next;
}

void reset_timers() {
    for (Timer& t : layer.timers) {
        t.active = false;
        ++t.generation;
    }
}

}  // namespace plat_core

using namespace plat_core;

uint32_t plat_ticks_ms() {
    return uint32_t(now_us() / 1000);
}
uint64_t plat_ticks_us() {
    return now_us();
}

void plat_sleep_ms(uint32_t ms) {
    if (!ensure_init()) return;
    if (layer.backend->advance_us) {
        // The virtual clock: every millisecond of the sleep is one poll, so
        // timers, refreshes and scripted input fall where they should.
        // A sleep of 0 is one poll.
        uint32_t polls = std::max<uint32_t>(ms, 1);
        for (uint32_t i = 0; i < polls; ++i) plat_poll();
        return;
    }
    uint64_t end = now_us() + uint64_t(ms) * 1000;
    do {
        plat_poll();
        uint64_t now = now_us();
        if (now >= end) break;
        layer.backend->idle(std::min(end, next_deadline_us()));
    } while (now_us() < end);
}

int plat_timer_add(double hz, void (*fn)(void* user), void* user) {
    // Rates outside what any PC timer could do are refused (and would
    // overflow the due times).
    if (!fn || !(hz >= 0.01 && hz <= 100000)) return -1;
    for (int i = 0; i < MAX_TIMERS; ++i) {
        Timer& t = layer.timers[i];
        if (t.active) continue;
        t.active = true;
        ++t.generation;
        t.hz = hz;
        t.fn = fn;
        t.user = user;
        t.start_us = now_us();
        t.calls = 0;
        return i;
    }
    return -1;
}

void plat_timer_remove(int handle) {
    if (handle < 0 || handle >= MAX_TIMERS) return;
    layer.timers[handle].active = false;
    ++layer.timers[handle].generation;
}
