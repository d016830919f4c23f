#include "gfx2d/ramp.h"

#include "core/profiler.h"
#include "gfx2d/poly_dda.h"

namespace {

// Rounded quotient of a non-negative numerator by a positive divisor,
// halves rounding up: the point of the line nearest to the ideal one.
int64_t rounded_quotient(int64_t numerator, int64_t divisor) {
    return (2 * numerator + divisor) / (2 * divisor);
}

}  // namespace

void ramp_ints(int32_t* out, int32_t a, int32_t b, int32_t n) {
    if (n <= 0) return;
    int16_t saved_stage = render_stage;
    render_stage = RENDER_STAGE_INTERPOLATE;
    if (n == 1) {
        out[0] = a;
    } else {
        // The point nearest the ideal line, halves rounding up:
        // offset(i) = floor((2 D i + S) / 2 S) for distance D over S steps,
        // kept as a quotient and remainder so the loop never divides. 64-bit:
        // the distance between two 32-bit ends needs 33 bits.
        int64_t d = int64_t(b) - int64_t(a);
        int64_t magnitude = d < 0 ? -d : d;
        int64_t two_steps = 2 * int64_t(n - 1);
        int64_t whole = (2 * magnitude) / two_steps, part = (2 * magnitude) % two_steps;
        int64_t offset = 0, rest = n - 1;
        for (int32_t i = 0; i < n; ++i) {
            out[i] = int32_t(d < 0 ? int64_t(a) - offset : int64_t(a) + offset);
            offset += whole;
            rest += part;
            if (rest >= two_steps) {
                rest -= two_steps;
                ++offset;
            }
        }
    }
    render_stage = saved_stage;
}

void ramp_bytes(uint8_t* out, uint8_t a, uint8_t b, int32_t n) {
    if (n <= 0) return;
    int16_t saved_stage = render_stage;
    render_stage = RENDER_STAGE_CINTERPOLATE;
    int32_t d = int32_t(b) - int32_t(a);
    int32_t sign = d < 0 ? -1 : 1;
    int32_t magnitude = d < 0 ? -d : d;
    if (n == 1) {
        out[0] = a;
    } else if (n == 2) {
        out[0] = a;
        out[1] = b;
    } else if (magnitude == 0) {
        for (int32_t i = 0; i < n; ++i) out[i] = a;
    } else if (magnitude < n) {
        // Each entry steps by 0 or 1. Walking in from both ends keeps the
        // ramp symmetric, so a ramp and its reverse are mirror images.
        int32_t steps = n - 1;
        int32_t i = 0, j = n - 1;
        if (2 * steps <= SMALL_DIVISOR_MAX) {
            // The same rounded quotients, floor((2 D i + S) / 2 S), through
            // the reciprocal of 2 S instead of a divide per entry.
            uint64_t reciprocal = small_reciprocals[size_t(2 * steps)];
            uint64_t numerator = uint64_t(steps);
            for (; i < j; ++i, --j) {
                auto offset = int32_t(times_reciprocal(numerator, reciprocal));
                out[i] = uint8_t(int32_t(a) + sign * offset);
                out[j] = uint8_t(int32_t(b) - sign * offset);
                numerator += uint64_t(2 * magnitude);
            }
            if (i == j)
                out[i] =
                    uint8_t(int32_t(a) + sign * int32_t(times_reciprocal(numerator, reciprocal)));
            render_stage = saved_stage;
            return;
        }
        for (; i < j; ++i, --j) {
            int32_t offset = int32_t(rounded_quotient(int64_t(magnitude) * i, steps));
            out[i] = uint8_t(int32_t(a) + sign * offset);
            out[j] = uint8_t(int32_t(b) - sign * offset);
        }
        if (i == j)
            out[i] = uint8_t(int32_t(a) +
                             sign * int32_t(rounded_quotient(int64_t(magnitude) * i, steps)));
    } else if (magnitude == n) {
        for (int32_t i = 0; i < n; ++i) out[i] = uint8_t(int32_t(a) + sign * i);
    } else {
        // 16.16 step; the last entry lands at most on b, never beyond it.
        uint32_t step = (uint32_t(magnitude + 1) << 16) / uint32_t(n);
        uint32_t acc = 0;
        for (int32_t i = 0; i < n; ++i) {
            out[i] = uint8_t(int32_t(a) + sign * int32_t(acc >> 16));
            acc += step;
        }
    }
    render_stage = saved_stage;
}
