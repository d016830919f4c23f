// The straight-line stepper the filler's hot loops share: the same values as
// ramp_ints (value i is a + round(i x (b - a) / (n - 1)), halves away from a),
// one add and one compare per step, and able to start at any index, so a
// run cut by the screen edge keeps the values of the whole run.
#pragma once
#include <cstdint>

struct LineStepper {
    int64_t value;      // current value
    int64_t quotient;   // whole part of the step
    int64_t remainder;  // fraction of the step, out of denominator
    int64_t error;      // accumulated fraction
    int64_t denominator;
    int32_t sign;

    // The run of n values from a to b, positioned at index first.
    void start(int32_t a, int32_t b, int32_t n, int32_t first) {
        int64_t d = int64_t(b) - a;
        sign = d < 0 ? -1 : 1;
        int64_t m = d < 0 ? -d : d;
        if (n <= 1) {
            value = a;
            quotient = remainder = error = 0;
            denominator = 1;
            return;
        }
        int64_t steps = n - 1;
        denominator = 2 * steps;
        quotient = (2 * m) / denominator;
        remainder = (2 * m) % denominator;
        // Offset of index i: floor((2 m i + steps) / (2 steps)).
        int64_t numerator = 2 * m * first + steps;
        int64_t offset = numerator / denominator;
        error = numerator % denominator;
        value = int64_t(a) + sign * offset;
    }
    void step() {
        int64_t offset = quotient;
        error += remainder;
        if (error >= denominator) {
            error -= denominator;
            ++offset;
        }
        value += sign * offset;
    }
    int32_t get() const { return int32_t(value); }
};
