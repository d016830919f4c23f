// The straight-line stepper the filler's hot loops share: the same values as
// ramp_ints (value i is a + round(i x (b - a) / (n - 1)), halves away from a),
// one add and one compare per step, and able to start at any index, so a
// run cut by the screen edge keeps the values of the whole run.
#pragma once
#include <array>
#include <cstdint>

// Exact division by the small positive divisors of the span drawers (span,
// piece and edge lengths) through a table of reciprocals: a multiply in
// place of a divide, with the divide's quotient, truncated toward zero, for
// every |x| < 2^48 and 1 <= n <= SMALL_DIVISOR_MAX. Anything else is divided.
constexpr int32_t SMALL_DIVISOR_MAX = 8192;
// Entry n >= 2: ceil(2^64 / n). It exceeds 2^64 / n by less than 1, so for
// x < 2^48 the high 64 bits of x times it are exactly floor(x / n).
extern const std::array<uint64_t, SMALL_DIVISOR_MAX + 1> small_reciprocals;

// The high 64 bits of x times a reciprocal of the table: floor(x / n).
inline uint64_t times_reciprocal(uint64_t x, uint64_t reciprocal) {
    return uint64_t((static_cast<unsigned __int128>(x) * reciprocal) >> 64);
}

// Below 2^26 a 64-bit product serves: with m = ceil(2^39 / n) = n x m -
// 2^39 + e, 0 <= e < n, x m / 2^39 exceeds x / n by x e / (n 2^39) < 1 / n,
// which never reaches the next whole number, and x m stays below 2^64.
constexpr uint64_t NARROW_NUMERATOR_LIMIT = uint64_t{1} << 26;
constexpr int NARROW_SHIFT = 39;

// ceil(2^39 / n) from the table's ceil(2^64 / n): ceil(ceil(a / b) / c) =
// ceil(a / (b c)).
constexpr uint64_t narrow_reciprocal(uint64_t reciprocal) {
    return (reciprocal + (uint64_t{1} << (64 - NARROW_SHIFT)) - 1) >> (64 - NARROW_SHIFT);
}

// The same ceil(2^39 / n) ready for use, for 1 <= n <= SMALL_DIVISOR_MAX
// (entry 1 is 2^39 exactly, which serves numerators below 2^25).
extern const std::array<uint64_t, SMALL_DIVISOR_MAX + 1> narrow_reciprocals;

// x / n truncated toward zero, reciprocal = narrow_reciprocals[n], for |x|
// below 2^25 (below 2^26 where n >= 2).
inline int64_t div_narrow_signed(int64_t x, uint64_t reciprocal) {
    int64_t negate = x < 0 ? -1 : 0;  // q ^ negate - negate: q or -q
    auto q = int64_t((uint64_t((x ^ negate) - negate) * reciprocal) >> NARROW_SHIFT);
    return (q ^ negate) - negate;
}

// floor(x / n) for 0 <= x < 2^26 and 2 <= n <= SMALL_DIVISOR_MAX.
inline uint64_t div_narrow(uint64_t x, int32_t n) {
    return (x * narrow_reciprocal(small_reciprocals[size_t(n)])) >> NARROW_SHIFT;
}

// floor(x / n) for 0 <= x < 2^48 and 2 <= n <= SMALL_DIVISOR_MAX.
inline uint64_t div_small_unsigned(uint64_t x, int32_t n) {
    return times_reciprocal(x, small_reciprocals[size_t(n)]);
}

// The quotient from a double product, for loops that take several at once
// in vector lanes. r = (1 / n)(1 + 2^-40), rounded twice, lies above 1 / n
// by a relative 2^-41 to 2^-39, and x r, rounded once more, still does: it
// never falls below x / n (a whole quotient stays whole), and for x < 2^39
// it exceeds x / n by less than 1 / n, while any other quotient is at least
// 1 / n short of the next whole number. So its whole part is floor(x / n)
// for every 0 <= x < 2^39 and n >= 1. Whole numbers below 2^53 are exact in
// a double. T is double or a vector of doubles.
constexpr int DOUBLE_NUMERATOR_BITS = 39;
template <class T>
inline T biased_reciprocal(T n) {
    return 1.0 / n * (1.0 + 0x1p-40);
}

// floor(x / n) for 0 <= x < 2^39 with a quotient below 2^31, r =
// biased_reciprocal(double(n)).
inline uint32_t div_by_biased(double x, double r) {
    return uint32_t(int32_t(x * r));
}

inline int64_t div_small(int64_t x, int32_t n) {
    constexpr int64_t LIMIT = int64_t{1} << 48;
    if (n < 2 || n > SMALL_DIVISOR_MAX || x <= -LIMIT || x >= LIMIT) return n == 1 ? x : x / n;
    int64_t negate = x < 0 ? -1 : 0;  // q ^ negate - negate: q or -q
    auto magnitude = uint64_t((x ^ negate) - negate);
    auto q = int64_t(magnitude < NARROW_NUMERATOR_LIMIT ? div_narrow(magnitude, n)
                                                        : div_small_unsigned(magnitude, n));
    return (q ^ negate) - negate;
}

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
        // Offset of index i: floor((2 m i + steps) / (2 steps)).
        Int numerator = 2 * m * first + steps;
        Int whole, offset;
        if (uint64_t(2 * m) <= UINT32_MAX && uint64_t(numerator) <= UINT32_MAX) {
            // Every term is non-negative: the same quotients from the much
            // cheaper 32-bit divide (most edges are short and narrow).
            uint32_t d = uint32_t(denominator);
            whole = Int(uint32_t(2 * m) / d);
            remainder = Int(uint32_t(2 * m) % d);
            offset = Int(uint32_t(numerator) / d);
            error = Int(uint32_t(numerator) % d);
        } else {
            whole = (2 * m) / denominator;
            remainder = (2 * m) % denominator;
            offset = numerator / denominator;
            error = numerator % denominator;
        }
        quotient = sign * whole;
        value = Int(a) + sign * offset;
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
