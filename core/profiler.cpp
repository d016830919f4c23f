#include "core/profiler.h"

#include <cstdio>

#include "core/fatal.h"
#include "core/interrupts.h"
#include "platform/timer.h"

int16_t render_stage = RENDER_STAGE_OTHER;
const char* const profile_stage_names[PROFILE_STAGE_COUNT] = {
    "OTHER", "CMAP",   "AMAP",    "TMAP",        "FILLS",        "FILLG",      "FILLM",
    "FILLA", "XFORM",  "DRAWGRP", "HORIZON",     "STARS",        "DYNAMIC",    "DISPLAY",
    "HUD",   "CLIP3D", "TEXT",    "INTERPOLATE", "CINTERPOLATE", "DEPTH SORT", "PTE",
};

int32_t profile_enabled = 0;
int32_t& profile_shown = profile_enabled;
int32_t profile_paused = 0;
int32_t profile_counters[PROFILE_STAGE_COUNT] = {};

namespace {

// The PC's clock tick: the timer's 1193182 Hz input divided by 65536.
constexpr double CLOCK_TICK_HZ = 1193182.0 / 65536.0;
int tick_handle = -1;

void lock_tick(int32_t lock) {
    mem_lock_region(code_address(profile_tick), HANDLER_CODE_BYTES, lock);
    mem_lock_region(&profile_paused, sizeof profile_paused, lock);
    mem_lock_region(profile_counters, sizeof profile_counters, lock);
}

}  // namespace

void profile_open() {
    shutdown_register(SHUTDOWN_PROFILE_CLOSE, profile_close);
    // Opened again while installed (start-up and the configuration screen
    // both open it), it keeps the one tick it has.
    if (!profile_enabled || tick_handle >= 0) return;
    lock_tick(1);
    tick_handle = plat_timer_add(CLOCK_TICK_HZ, profile_tick, nullptr);
    if (tick_handle < 0) lock_tick(0);  // no timer: the profiler counts nothing
}

void profile_close() {
    if (!profile_enabled) return;
    profile_enabled = 0;
    if (tick_handle < 0) return;
    plat_timer_remove(tick_handle);
    tick_handle = -1;
    mem_unlock(code_address(profile_tick), HANDLER_CODE_BYTES);
    mem_unlock(&profile_paused, sizeof profile_paused);
    mem_unlock(profile_counters, sizeof profile_counters);
}

void profile_toggle() {
    if (profile_enabled) {
        profile_close();
        return;
    }
    profile_enabled = 1;
    profile_open();
    for (int32_t& c : profile_counters) c = 0;
}

void profile_tick(void* /*user*/) {
    if (profile_paused) return;
    // A stage number outside the table is not counted.
    if (render_stage < 0 || render_stage >= PROFILE_STAGE_COUNT) return;
    ++profile_counters[render_stage];
}

bool profile_tick_installed() {
    return tick_handle >= 0;
}
