// The straight-line stepper the filler's hot loops share: the same values as
// ramp_ints (value i is a + round(i x (b - a) / (n - 1)), halves away from a),
// one add and one compare per step, and able to start at any index, so a
// run cut by the screen edge keeps the values of the whole run.
#pragma once
#include <cstdint>

// Int is int64_t for any 32-bit ends; int32_t serves short runs of small
// values (|b - a| x n below 2^29), such as the shades across one span.
template <class Int>
struct LineStepperOf {
    Int value;      // current value
    Int quotient;   // whole part of the step, signed
    Int remainder;  // fraction of the step, out of denominator
    Int error;      // accumulated fraction
    Int denominator;
    Int sign;

    // The run of n values from a to b, positioned at index first.
    void start(int32_t a, int32_t b, int32_t n, int32_t first) {
        Int d = Int(b) - Int(a);
        sign = d < 0 ? -1 : 1;
        Int m = d < 0 ? -d : d;
        if (n <= 1) {
            value = a;
            quotient = remainder = error = 0;
            denominator = 1;
            return;
        }
        Int steps = n - 1;
        denominator = 2 * steps;
        quotient = sign * ((2 * m) / denominator);
        remainder = (2 * m) % denominator;
        // Offset of index i: floor((2 m i + steps) / (2 steps)).
        Int numerator = 2 * m * first + steps;
        error = numerator % denominator;
        value = Int(a) + sign * (numerator / denominator);
    }
    // Without a branch: the carry comes as often as not, and a branch
    // would mispredict on a good share of the pixels.
    void step() {
        error += remainder;
        Int carry = -Int(error >= denominator);  // all ones on a carry
        error -= carry & denominator;
        value += quotient + (carry & sign);
    }
    int32_t get() const { return int32_t(value); }
};

using LineStepper = LineStepperOf<int64_t>;
using ShortLineStepper = LineStepperOf<int32_t>;
