/*
 * Writes colours to the DAC, at once or in blended steps, turns colour cycles, and derives the
 * clock that paces them. A fade reads the DAC for its start, passes the target through the filter
 * hook and hands both to the step routine; a cycle sends one triple through the same hook when its
 * delay has passed. Filter results land in one shared work palette, so a caller must use or copy
 * them before the next filter call.
 */
#include "computers/cinter_palette.h"

#include <cstring>

#include "computers/cinter_hotspot.h"
#include "platform/gkit.h"
#include "platform/timer.h"
#include "sound/sound.h"

ColourCycle cycle_246{}, cycle_251{}, cycle_252{}, cycle_253{}, cycle_254{}, screen_cycle{};

const uint8_t cycle_246_table[5 * 3] = {63, 0, 0, 63, 8, 8, 63, 16, 16, 63, 24, 24, 63, 32, 32};
const uint8_t cycle_251_table[8 * 3] = {100, 0, 0, 100, 0, 0, 100, 1, 1, 98, 2, 2,
                                        96,  3, 3, 94,  4, 4, 92,  5, 5, 90, 6, 6};
const uint8_t cycle_252_table[16 * 3] = {
    0, 85, 0, 0, 86, 0, 0, 87, 0, 0, 88, 0, 0, 89, 0, 0, 90, 0, 0, 91, 0, 0, 92,  0,
    0, 93, 0, 0, 94, 0, 0, 95, 0, 0, 96, 0, 0, 97, 0, 0, 98, 0, 0, 99, 0, 0, 100, 0};
const uint8_t cycle_253_table[6 * 3] = {100, 100, 0, 100, 98, 0, 100, 96, 0,
                                        100, 94,  0, 100, 92, 0, 100, 90, 0};
const uint8_t cycle_254_table[6 * 3] = {55, 55, 55, 50, 50, 50, 45, 45, 45,
                                        40, 40, 40, 35, 35, 35, 30, 30, 30};
const uint8_t text_cycle_table[21 * 3] = {
    20, 20, 100, 21, 21, 100, 22, 22, 100, 23, 23, 100, 24, 24, 100, 25, 25, 100, 26, 26, 100,
    27, 27, 100, 28, 28, 100, 29, 29, 100, 30, 30, 100, 31, 31, 100, 32, 32, 100, 33, 33, 100,
    34, 34, 100, 35, 35, 100, 36, 36, 100, 37, 37, 100, 38, 38, 100, 39, 39, 100, 40, 40, 100};

namespace {

uint8_t work_palette[768];

constexpr uint32_t CLOCK_WRAP_STEP = 1573041;

// The clock's value is the raw quotient plus an offset that grows whenever the quotient drops, so
// the sum keeps rising.
struct ClockState {
    uint32_t last_quotient = 0;
    uint32_t offset = 0;
    uint32_t last_value = 0;
    bool started = false;
} clock_state;

// Entries first .. first + count - 1 cut to the 256 the DAC has; false when
// nothing is left.
bool limit_entries(int32_t* first, int32_t* count) {
    // A negative start gives up its entries below 0: first -4 with count 10 becomes first 0 with
    // count 6.
    if (*first < 0) {
        *count += *first;
        *first = 0;
    }
    if (*first > 255) return false;
    if (*count > 256 - *first) *count = 256 - *first;
    return *count > 0;
}

}  // namespace

uint8_t* cinter_palette_filter(const uint8_t* rgb, int32_t count) {
    if (count > 256) count = 256;
    // With nothing to filter, the buffer comes back holding whatever the previous call left in it.
    if (count <= 0) return work_palette;
    if (cinter_state.palette_filter)
        cinter_state.palette_filter(work_palette, rgb, count);
    else
        std::memcpy(work_palette, rgb, size_t(count) * 3);
    return work_palette;
}

int32_t cinter_palette_red_filter(uint8_t* out, const uint8_t* in, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t r = in[i * 3], g = in[i * 3 + 1], b = in[i * 3 + 2];
        // The weights add up to 100, so the grey value never exceeds the brightest input: (100,
        // 50, 0) gives 5950 / 100 = 59, written as red alone.
        out[i * 3] = uint8_t((30 * r + 59 * g + 11 * b) / 100);
        out[i * 3 + 1] = 0;
        out[i * 3 + 2] = 0;
    }
    return 3 * count;
}

void cinter_palette_fade_steps(const uint8_t* start, const uint8_t* target, int32_t steps,
                               int32_t first, int32_t count) {
    if (!limit_entries(&first, &count)) return;
    // With one step or fewer the target is written straight away, without blending.
    if (steps > 1) {
        gk_retrace_wait(true);
        uint8_t step[768];
        for (int32_t i = 1; i < steps; ++i) {
            // The product is formed before the division, so small differences are not lost. From 0
            // to 60 in 4 steps this writes 15, 30 and 45; the exact 60 comes from the write after
            // the loop.
            for (int32_t k = 0; k < count * 3; ++k)
                step[k] = uint8_t(start[k] + (int32_t(target[k]) - start[k]) * i / steps);
            gk_dac_write(first, count, step);
        }
        gk_retrace_wait(false);
    }
    gk_dac_write(first, count, target);
}

void cinter_palette_fade(int32_t first, int32_t count, int32_t steps, const uint8_t* target) {
    static const uint8_t black[768] = {};
    if (!limit_entries(&first, &count)) return;
    // The target is indexed by DAC entry, so it must be a full palette even when only a few
    // entries fade.
    const uint8_t* wanted = (target ? target : black) + first * 3;
    uint8_t start[768];
    gk_dac_read(0, 256, start);
    uint8_t filtered[768];
    std::memcpy(filtered, cinter_palette_filter(wanted, count), size_t(count) * 3);
    cinter_palette_fade_steps(start + first * 3, filtered, steps, first, count);
    std::memcpy(cinter_state.current_palette + first * 3, wanted, size_t(count) * 3);
}

void cinter_cycle_init(ColourCycle* cycle, int32_t colour, int32_t entries, const uint8_t* table,
                       int32_t delay) {
    cycle->colour = colour;
    cycle->entries = entries;
    cycle->table = table;
    cycle->delay = delay;
    // Starting at position 1 and moving down, the first step lands on position 0, the table's
    // first colour.
    cycle->direction = -1;
    cycle->position = 1;
    cycle->last_step = 0;
}

void cinter_cycle_step(ColourCycle* cycle) {
    if (!cycle || !cycle->table || cycle->entries <= 0) return;
    const int32_t now = cinter_clock();
    const int64_t since = int64_t(now) - cycle->last_step;
    // The distance counts in both directions, so a cycle whose last step lies ahead of a reset
    // clock need not wait for the clock to catch up. The 64-bit difference cannot overflow.
    if ((since < 0 ? -since : since) < cycle->delay) return;
    cycle->last_step = now;
    cycle->position += cycle->direction;
    // The position swings back and forth. With 5 entries it runs 0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 1:
    // the last entry is held for two steps, the first for one.
    if (cycle->position < 0) {
        cycle->position = 1;
        cycle->direction = 1;
    } else if (cycle->position >= cycle->entries) {
        cycle->position = cycle->entries - 1;
        cycle->direction = -1;
    }
    // A cycle of one entry has nothing to turn at.
    if (cycle->position >= cycle->entries) cycle->position = cycle->entries - 1;
    // A colour outside the DAC writes nothing, though the cycle's position has already moved on.
    if (cycle->colour < 0 || cycle->colour > 255) return;
    gk_dac_write(cycle->colour, 1, cinter_palette_filter(cycle->table + cycle->position * 3, 1));
}

int32_t cinter_clock() {
    // Without the sound module's tick (never started, or its timer event
    // refused) the platform's clock stands in at the same rate, so that no
    // wait on the clock can hang.
    const uint32_t quotient = sound_tick_registered()
                                  ? uint32_t(sound_tick_count) / 8
                                  : uint32_t(uint64_t(plat_ticks_ms()) * SOUND_TICK_RATE / 8000);
    ClockState& c = clock_state;
    // A smaller quotient means that the counter restarted or wrapped, or that the other time
    // source took over. If the last value was 536870911 and the quotient is now 0, the fixed step
    // is too small, so the offset becomes 536870912 and the clock goes on by one.
    if (c.started && quotient < c.last_quotient) {
        c.offset += CLOCK_WRAP_STEP;
        // The step alone would turn the clock back after the counter's
        // 32-bit wrap; go on from the last value instead.
        if (quotient + c.offset <= c.last_value) c.offset = c.last_value + 1 - quotient;
    }
    c.last_quotient = quotient;
    c.last_value = quotient + c.offset;
    c.started = true;
    return int32_t(c.last_value);
}

void cinter_clock_reset() {
    clock_state = ClockState{};
}
