// The fixed-point kernel checked bit for bit against 128-bit versions of its
// own formulas, over tables of edge values and a deterministic sweep.
#include "core/fixed.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tools/databuild/sintab.h"

namespace {

using i128 = __int128;

// ---------------------------------------------------------------- reference
i128 floor_div(i128 n, i128 d) {
    // C++ division truncates toward zero, so a quotient with a remainder and operands of different
    // sign is one too high: -7 / 2 gives -3 here and is lowered to -4.
    i128 q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
    return q;
}
// Keeps the low 32 bits and reads them as two's complement, as 32-bit registers would: 0x80000000
// becomes INT32_MIN. Going through unsigned keeps the masking well defined for negative input.
int32_t wrap32(i128 v) {
    uint32_t u = static_cast<uint32_t>(static_cast<unsigned __int128>(v) & 0xFFFFFFFFu);
    return static_cast<int32_t>(u);
}
i128 pow2(int n) {
    return static_cast<i128>(1) << n;
}
// The upper 32 bits of the signed 64-bit product, rounded down. The product is at most 2^62 in
// size, so the result always fits. For -3 and 5 it is -1, not 0.
int32_t refH(int32_t p, int32_t q) {
    return static_cast<int32_t>(floor_div(i128(p) * q, pow2(32)));
}
// Truncating division that saturates by the dividend's sign.
int32_t ref_div(i128 n, i128 d) {
    if (d == 0) return n < 0 ? -0x7FFFFFFF : 0x7FFFFFFF;
    i128 q = n / d;  // truncates toward zero
    // The two ends differ: a quotient of exactly -2^31 is returned as it is, but one beyond it
    // saturates to -0x7FFFFFFF. The sign comes from the dividend alone, so 2^32 / -1 gives the
    // positive limit.
    if (q > 0x7FFFFFFF || q < -i128(0x80000000)) return n < 0 ? -0x7FFFFFFF : 0x7FFFFFFF;
    return static_cast<int32_t>(q);
}
// The floating-point root is only an estimate, since a 128-bit value can exceed the precision of
// long double. The two loops then move it to the exact floor, comparing squares in 128 bits so
// that they cannot overflow.
uint64_t ref_root(unsigned __int128 v) {
    uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<long double>(v)));
    while (static_cast<unsigned __int128>(r) * r > v) --r;
    while (static_cast<unsigned __int128>(r + 1) * (r + 1) <= v) ++r;
    return r;
}

// A SplitMix64 generator. Its only state is the seed passed in, so a test that starts from a fixed
// seed sees the same values on every run and a failure can be repeated.
uint64_t splitmix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Values around zero, the 16-bit limits, 2^30 (which stands for 1.0 in the 30-bit format) and both
// ends of the 32-bit range, where carries, signs and saturation change.
const int32_t kEdges[] = {0,          1,           -1,         2,           -2,
                          3,          7,           -7,         0x7FFF,      0x8000,
                          -0x8000,    0xFFFF,      0x10000,    -0x10000,    0x123456,
                          -0x6543210, 0x3FFFFFFF,  0x40000000, -0x40000000, 0x7FFFFFFE,
                          0x7FFFFFFF, -0x7FFFFFFF, INT32_MIN,  0x5A5A5A5A,  -0x2468ACE0};

// Edge values plus a sweep of random ones (mixed magnitudes).
std::vector<int32_t> sample_values(int sweep) {
    std::vector<int32_t> v(std::begin(kEdges), std::end(kEdges));
    uint64_t seed = 20;
    for (int i = 0; i < sweep; ++i) {
        uint64_t r = splitmix(seed);
        // One random number supplies everything: the low five bits a right shift that varies the
        // magnitude, bit 5 the sign, and the upper half the digits.
        int shift = static_cast<int>(r & 31);
        v.push_back(static_cast<int32_t>(static_cast<uint32_t>(r >> 32) >> shift) *
                    ((r & 32) ? -1 : 1));
    }
    return v;
}

class Fixed : public ::testing::Test {
   protected:
    // Installs the sine table once before the first test of the suite. The sine, arc sine and
    // rotation tests read the global table directly, so a test that replaced it would have to
    // restore it.
    static void SetUpTestSuite() {
        std::vector<int32_t> t = databuild::sintab_values();
        sintab_set(t.data());
    }
    static int32_t T(int i) { return sintab[i]; }
};

// ---------------------------------------------------------------- scalars

TEST_F(Fixed, MultiplyAndDivideMatchWideReference) {
    // 25 edge values and 40 random ones, each paired with each, make 4225 pairs. The wide
    // reference has room for the full products, so only the final narrowing is under test.
    std::vector<int32_t> v = sample_values(40);
    for (int32_t a : v) {
        for (int32_t b : v) {
            SCOPED_TRACE(::testing::Message() << a << " " << b);
            ASSERT_EQ(fix_mul30(a, b), wrap32(floor_div(i128(a) * b, pow2(30))));
            ASSERT_EQ(fix_mul16(a, b), wrap32(floor_div(i128(a) * b, pow2(16))));
            // Dividing by b undoes the multiplication, a ^ b brings in unrelated divisors and is 0
            // when both are equal, and the constants add zero, both signs and a large divisor.
            for (int32_t c : {b, a ^ b, 3, -1, 0, 0x40000000}) {
                ASSERT_EQ(fix_muldiv(a, b, c), ref_div(i128(a) * b, c)) << c;
            }
            // Counts outside 0 to 31 are included because only their low five bits matter: 32 acts
            // as 0, 46 as 14 and -1 as 31.
            for (int32_t n : {0, 1, 16, 30, 31, 32, 46, -1}) {
                ASSERT_EQ(fix_shl_div(a, b, n), ref_div(i128(a) * pow2(n & 31), b)) << n;
            }
        }
    }
}

TEST_F(Fixed, DivisionSaturatesByTheDividendsSign) {
    struct Case {
        int32_t a, b, c, expected;
    } cases[] = {
        {0x40000000, 4, -1, 0x7FFFFFFF},   // -2^32 overflows; the dividend is positive
        {-0x40000000, 4, 1, -0x7FFFFFFF},  // overflow of a negative quotient
        {7, 1, 0, 0x7FFFFFFF},             // division by zero
        {-7, 1, 0, -0x7FFFFFFF},           //
        {7, -1, 0, -0x7FFFFFFF},           // the product's sign decides
        {0, 5, 0, 0x7FFFFFFF},             // 0 / 0: a non-negative dividend
        {INT32_MIN, 1, -1, -0x7FFFFFFF},   // 0x80000000 / -1
        {INT32_MIN, -1, 1, 0x7FFFFFFF},    // 2^31 does not fit
        {INT32_MIN, 1, 1, INT32_MIN},      // -2^31 does
        {-7, 1, 2, -3},                    // truncation toward zero
        {7, 1, -2, -3},                    //
        {0x10000, 0x10000, 0x10000, 0x10000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fix_muldiv(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
    }
    EXPECT_EQ(fix_shl_div(1, 0, 4), 0x7FFFFFFF);
    EXPECT_EQ(fix_shl_div(-1, 0, 4), -0x7FFFFFFF);
    EXPECT_EQ(fix_shl_div(1, 1, 31), 0x7FFFFFFF);  // 2^31 overflows
    EXPECT_EQ(fix_shl_div(-1, 1, 31), INT32_MIN);  // -2^31 fits
    EXPECT_EQ(fix_shl_div(3, 1, 33), 6);           // the shift is taken modulo 32
    EXPECT_EQ(fix_shl_div(-3, 2, 0), -1);          //
    // The shifted dividend is 2^32, which no longer fits in 32 bits, yet the quotient -2^30 does.
    // The intermediate value must therefore be kept wide.
    EXPECT_EQ(fix_shl_div(0x40000000, -4, 2), -0x40000000);
}

TEST_F(Fixed, MultipliesFloorTowardMinusInfinity) {
    // The product -1 divided by 2^30 lies just below zero; rounding down gives -1 where truncation
    // would give 0.
    EXPECT_EQ(fix_mul30(-1, 1), -1);
    EXPECT_EQ(fix_mul30(1, 1), 0);
    EXPECT_EQ(fix_mul16(-1, 1), -1);
    EXPECT_EQ(fix_mul30(0x40000000, 0x40000000), 0x40000000);
    EXPECT_EQ(fix_mul16(0x10000, -0x10000), -0x10000);
    // Bits above 32 of the shifted product are dropped.
    EXPECT_EQ(fix_mul16(0x7FFFFFFF, 0x7FFFFFFF),
              wrap32(floor_div(i128(0x7FFFFFFF) * 0x7FFFFFFF, pow2(16))));
}

TEST_F(Fixed, SquareRootsAreExactFloors) {
    // The pairs sit on both sides of a change: 0xFFFE0001 is 65535 squared, so one less has the
    // root 65534. 46340 serves for both 0x7FFFFFFF and 0x80000000, as 46341 squared is already
    // larger than 2^31.
    struct Case {
        uint32_t v, root;
    } cases[] = {{0, 0},
                 {1, 1},
                 {2, 1},
                 {3, 1},
                 {4, 2},
                 {8, 2},
                 {9, 3},
                 {15, 3},
                 {0xFFFF, 255},
                 {0x10000, 256},
                 {0x7FFFFFFF, 46340},
                 {0x80000000u, 46340},
                 {0xFFFE0000u, 0xFFFE},
                 {0xFFFE0001u, 0xFFFF},
                 {0xFFFF0000u, 0xFFFF},
                 {0xFFFFFFFFu, 0xFFFF}};
    for (const Case& c : cases) {
        EXPECT_EQ(isqrt32(c.v), c.root) << c.v;
        // From 0x80000000 up the argument arrives as a negative number. Its bits must still be
        // taken as unsigned, or these roots would differ.
        EXPECT_EQ(fix_isqrt(static_cast<int32_t>(c.v)), static_cast<int32_t>(c.root)) << c.v;
    }
    // Around every perfect square of a sample of roots, and a random sweep.
    uint64_t seed = 7;
    for (uint32_t k = 1; k < 0x10000; k += (k < 300 ? 1 : 97)) {
        for (int64_t d : {-1, 0, 1}) {
            // The square is formed in 64 bits before narrowing. With k at most 65535 even k * k +
            // 1 fits in 32 bits, so no value wraps.
            uint32_t v = static_cast<uint32_t>(int64_t{k} * k + d);
            ASSERT_EQ(isqrt32(v), ref_root(v)) << v;
        }
    }
    for (int i = 0; i < 20000; ++i) {
        // The growing shift spreads the samples over all magnitudes; unshifted random numbers
        // would nearly all be large.
        uint32_t v = static_cast<uint32_t>(splitmix(seed)) >> (i % 32);
        ASSERT_EQ(isqrt32(v), ref_root(v)) << v;
    }
}

TEST_F(Fixed, SquareRoot64IsExactInItsRange) {
    EXPECT_EQ(isqrt64(uint64_t{1} << 62), 1u << 31);
    EXPECT_EQ(isqrt64(0), 0u);
    EXPECT_EQ(isqrt64(0xFFFFFFFFull), 0xFFFFu);
    EXPECT_EQ(isqrt64(0x100000000ull), 0x10000u);
    const uint64_t top =
        ((uint64_t{0xFFFFFFFF} - 0x20000) << 32) | 0xFFFFFFFFu;  // last defined value
    EXPECT_EQ(isqrt64(top), ref_root(top));
    // Three squared 32-bit values, the largest any caller passes.
    const uint64_t three = 3 * (uint64_t{1} << 62);
    EXPECT_EQ(isqrt64(three), ref_root(three));
    uint64_t seed = 11;
    for (int i = 0; i < 20000; ++i) {
        uint64_t v = splitmix(seed) >> (i % 64);
        // Skips values whose upper word is 0xFFFE0000 or more. The last one left has 0xFFFDFFFF
        // there, the same bound as in top above.
        if ((v >> 32) >= 0xFFFFFFFFull - 0x1FFFF) continue;
        ASSERT_EQ(isqrt64(v), ref_root(v)) << v;
        uint64_t r = ref_root(v);
        ASSERT_EQ(isqrt64(r * r), r);
        // A perfect square and the value just below it are where a root is most easily one off.
        // For r = 0 the subtraction would wrap to the largest 64-bit number, so that case is left
        // out.
        if (r > 0) {
            ASSERT_EQ(isqrt64(r * r - 1), r - 1);
        }
    }
    // Outside the range it still returns (saturated quotients), without hanging.
    (void)isqrt64(~uint64_t{0});
}

TEST_F(Fixed, RootTableAndTableSquareRoot) {
    // An entry is the root of 256 * i, which is 16 times the root of i: entry 64 is 128, and entry
    // 255 is 255.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(sqrt_table[i], ref_root(256 * i)) << i;
    EXPECT_EQ(sqrt_table[255], 255);
    // The reference: the even shift s in -6..56 that puts v / 2^s in 64..255.
    auto ref = [](uint64_t v) -> uint64_t {
        if (v == 0) return 0;
        // The range 64 to 255 spans a factor of four and the shift moves in steps of two bits, so
        // exactly one shift fits a nonzero value. It runs from -6 for the value 1 to 56 for values
        // from 2^62 up.
        for (int s = -6; s <= 56; s += 2) {
            unsigned __int128 scaled = s >= 0 ? (static_cast<unsigned __int128>(v) >> s)
                                              : (static_cast<unsigned __int128>(v) << -s);
            if (scaled >= 64 && scaled <= 255) {
                uint64_t r = sqrt_table[static_cast<int>(scaled)];
                // The root of 2^s is 2^(s/2), and the 4 takes out the factor of 16 held in the
                // table. For 0x4000, s is 8 and e is 0, so entry 64 gives 128 directly. For 1, s
                // is -6 and e is -7, so 128 >> 7 gives 1.
                int e = s / 2 - 4;
                return e >= 0 ? r << e : r >> -e;
            }
        }
        ADD_FAILURE() << "no shift for " << v;
        return 0;
    };
    struct Case {
        uint64_t v, expected;
    } cases[] = {
        {0, 0},
        {1, uint64_t{sqrt_table[64]} >> 7},
        {3, uint64_t{sqrt_table[192]} >> 7},
        {0x40, uint64_t{sqrt_table[0x40]} >> 4},
        {0xFF, uint64_t{sqrt_table[0xFF]} >> 4},
        {0x4000, sqrt_table[0x40]},
        {0xFFFF, sqrt_table[0xFF]},
        {0x4000000000000000ull, uint64_t{sqrt_table[0x40]} << 24},
        {0xFFFFFFFFFFFFFFFFull, uint64_t{sqrt_table[0xFF]} << 24},
    };
    for (const Case& c : cases) EXPECT_EQ(isqrt64_table(c.v), c.expected) << c.v;
    uint64_t seed = 3;
    for (int i = 0; i < 5000; ++i) {
        uint64_t v = splitmix(seed) >> (i % 64);
        ASSERT_EQ(isqrt64_table(v), ref(v)) << v;
    }
}

// ---------------------------------------------------------------- sine and cosine

TEST_F(Fixed, SinCosFollowTheQuadrantTable) {
    auto ref = [](int32_t angle, int bits, int32_t& c, int32_t& s) {
        // The mask reduces negative angles and angles past a full turn to one turn of 0x10000
        // units.
        int32_t a = angle & 0xFFFF;
        // Table entries carry 31 fraction bits, so fewer wanted bits mean a right shift. It is
        // applied to the entry before any negation.
        int sh = 31 - bits;
        auto t = [&](int i) { return sintab[i] >> sh; };
        // A quarter turn of 0x4000 units over steps of 32 gives indices 0 to 512. The table covers
        // only this quarter; the other branches mirror the angle and change signs.
        if (a <= 0x4000) {
            c = t((0x4000 - a) >> 5), s = t(a >> 5);
        } else if (a <= 0x7FFF) {
            c = -t((a - 0x4000) >> 5), s = t((0x8000 - a) >> 5);
        } else if (a <= 0xBFFF) {
            c = -t((0xC000 - a) >> 5), s = -t((a - 0x8000) >> 5);
        } else {
            c = t((a - 0xC000) >> 5), s = -t((0x10000 - a) >> 5);
        }
    };
    // Goes through every angle of a full turn at three precisions, so each quadrant boundary is
    // met from both sides.
    for (int bits : {31, 30, 15}) {
        for (int32_t a = 0; a < 0x10000; ++a) {
            int32_t c, s, rc, rs;
            fix_sincos(c, s, a, bits);
            ref(a, bits, rc, rs);
            ASSERT_EQ(c, rc) << a << " bits " << bits;
            ASSERT_EQ(s, rs) << a << " bits " << bits;
        }
    }
    struct Case {
        int32_t angle, bits, cos, sin;
    } cases[] = {
        {0, 31, 0x7FFFFFFF, 0},
        {0x10000, 31, 0x7FFFFFFF, 0},  // a full turn wraps
        {-0x10000, 31, 0x7FFFFFFF, 0},
        {0x4000, 31, 0, 0x7FFFFFFF},
        {0x8000, 31, -0x7FFFFFFF, 0},
        {0xC000, 31, 0, -0x7FFFFFFF},
        {0x8000, 15, -32767, 0},  // negated after the shift, not -32768
        {0xC000, 30, 0, -0x3FFFFFFF},
        {0x1F, 31, sintab[511], 0},  // the reflected cosine index moves at once
        {0x20, 31, sintab[511], sintab[1]},
        {0x3F, 31, sintab[510], sintab[1]},
        {0x4001, 31, 0, sintab[511]},  // cos index (0x4001 - 0x4000) >> 5 = 0
        {0x4021, 31, -sintab[1], sintab[510]},
    };
    for (const Case& c : cases) {
        // Both outputs start at 1, a value no case expects, so a result that was not written
        // cannot pass as a correct 0.
        int32_t co = 1, si = 1;
        fix_sincos(co, si, c.angle, c.bits);
        EXPECT_EQ(co, c.cos) << std::hex << c.angle;
        EXPECT_EQ(si, c.sin) << std::hex << c.angle;
    }
    // Within the first quadrant the sine ignores the low five bits.
    for (int32_t a = 0; a < 0x4000; a += 32) {
        int32_t c0, s0, c1, s1;
        fix_sincos(c0, s0, a, 31);
        fix_sincos(c1, s1, a + 31, 31);
        // Only the sine is compared. The cosine index counts back from 0x4000, so it changes with
        // the first unit after a multiple of 32: from 512 at angle 0 to 511 at angle 1.
        ASSERT_EQ(s0, s1) << a;
    }
}

TEST_F(Fixed, SinCosAreCloseToTheRealValues) {
    // The odd step of 37 shares no factor with the 32 units of a table step, so the samples fall
    // at varying places within the steps.
    for (int32_t a = 0; a < 0x10000; a += 37) {
        int32_t c, s;
        fix_sincos(c, s, a, 30);
        double r = a * std::numbers::pi / 32768.0;
        // One table step is 32 units: at most about 2 pi / 2048 off.
        ASSERT_NEAR(c / 1073741824.0, std::cos(r), 0.0035) << a;
        ASSERT_NEAR(s / 1073741824.0, std::sin(r), 0.0035) << a;
    }
}

// Largest i in 1..511 with T[i] < m, by a linear scan (not the bisection).
int ref_search(uint32_t m) {
    // Stays 0 when m is not above sintab[1]. The entries rise, so the last hit is the largest
    // index. Comparing as unsigned lets the magnitude 0x80000000 stand above the whole table.
    int found = 0;
    for (int i = 1; i <= 511; ++i)
        if (static_cast<uint32_t>(sintab[i]) < m) found = i;
    return found;
}
int32_t ref_asin_mag(uint32_t m) {
    int i = ref_search(m);
    if (i == 0) return 0;
    i128 lo = static_cast<uint32_t>(sintab[i - 1]);
    if (m == lo) return (i - 1) * 32;
    // The search left m above entry i, yet the line is drawn through entries i - 1 and i and
    // carried on beyond entry i. The fraction is therefore at least one step of 32 units. Taking
    // the upper neighbour instead would give other results.
    i128 span = static_cast<uint32_t>(sintab[i]) - lo;
    return static_cast<int32_t>((i - 1) * 32 + floor_div(32 * (i128(m) - lo), span));
}

TEST_F(Fixed, ArcSineAndArcCosineMatchTheirDefinition) {
    std::vector<int32_t> v = sample_values(2000);
    for (int i = 0; i <= 512; ++i) {
        // The search index changes right at a table entry, so each entry is tried together with
        // the values one below and one above it.
        for (int64_t d : {-1, 0, 1}) {
            int64_t m = int64_t{sintab[i]} + d;
            // One above the last entry is 2^31, which has no place in a signed 32-bit argument.
            if (m <= INT32_MAX) v.push_back(static_cast<int32_t>(m));
        }
    }
    for (int32_t a : v) {
        // Negating as unsigned gives INT32_MIN the magnitude 0x80000000 without signed overflow.
        uint32_t m = a < 0 ? 0u - static_cast<uint32_t>(a) : static_cast<uint32_t>(a);
        int32_t r = ref_asin_mag(m);
        ASSERT_EQ(fix_asin(a), a < 0 ? -r : r) << a;
        // The arc cosine is built from the magnitude alone, so a value and its negative give the
        // same angle. Where the search finds no index the result is 0x3FFF, one unit short of the
        // quarter turn that 0x4000 - r would give.
        ASSERT_EQ(fix_acos(a), ref_search(m) == 0 ? 0x3FFF : 0x4000 - r) << a;
    }
    struct Case {
        int32_t a, asin, acos;
    } cases[] = {
        {0, 0, 0x3FFF},
        {sintab[1], 0, 0x3FFF},  // up to T[1] there is no index
        {-sintab[1], 0, 0x3FFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fix_asin(c.a), c.asin) << c.a;
        EXPECT_EQ(fix_acos(c.a), c.acos) << c.a;
    }
    EXPECT_EQ(fix_asin(-0x40000000), -fix_asin(0x40000000));
    EXPECT_EQ(fix_acos(-0x40000000), fix_acos(0x40000000));
    // Roughly the inverse of the sine: sin 30 degrees gives about 0x1555.
    EXPECT_NEAR(fix_asin(0x40000000), 0x1555, 40);
    // Here 0x40000000 is one half, as the argument has 31 fraction bits. Its arc cosine is 60
    // degrees, two thirds of 0x4000, and the tolerance of 40 is a little over one table step.
    EXPECT_NEAR(fix_acos(0x40000000), 0x2AAB, 40);
}

// A loaded table must keep the sine and arc sine arithmetic inside 32 bits;
// one that cannot ends through the data-error exit, naming sintab. The real
// table loads unchanged.
TEST_F(Fixed, DamagedSineTablesAreRefused) {
    // In this style the child process starts the test program afresh instead of going on from a
    // fork, which keeps the check reliable if other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<int32_t> good = databuild::sintab_values();
    // Lays each entry out with its lowest byte first, the order in which the loader is given the
    // table, whatever the byte order of the host.
    auto bytes_of = [](const std::vector<int32_t>& t) {
        std::vector<uint8_t> b;
        for (int32_t v : t)
            for (int k = 0; k < 4; ++k) b.push_back(uint8_t(uint32_t(v) >> (8 * k)));
        return b;
    };
    // Each case overwrites one entry of an otherwise good table, so a refusal can come only from
    // that entry and its relation to its neighbours.
    struct Case {
        const char* what;
        int index;
        int32_t value;
    } cases[] = {
        {"an entry of 0x80000000", 300, INT32_MIN},
        {"two entries 1 apart below a large jump", 100, good[99] + 1},
        {"a first entry above 0", 0, 5},
        {"a last entry below 1.0", 512, 0x7FFFFFFE},
        {"two equal entries", 200, good[199]},
        {"a falling entry", 400, good[398]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> bad = good;
        bad[size_t(c.index)] = c.value;
        std::vector<uint8_t> b = bytes_of(bad);
        // The message goes to standard output: sent where the check reads it.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                sintab_load(b.data(), b.size());
            },
            testing::ExitedWithCode(10), "sintab: ");
    }
    std::vector<uint8_t> b = bytes_of(good);
    // The refused tables were loaded in child processes, so this is the first load in the test's
    // own process. It leaves the same values that the suite installed, and later tests are not
    // disturbed.
    ASSERT_TRUE(sintab_load(b.data(), b.size()));
    EXPECT_EQ(std::vector<int32_t>(sintab, sintab + SINTAB_ENTRIES), good);
}

// ---------------------------------------------------------------- vectors

TEST_F(Fixed, VectorProductsMatchWideReference) {
    std::vector<int32_t> v = sample_values(60);
    uint64_t seed = 99;
    auto pick = [&] { return v[splitmix(seed) % v.size()]; };
    for (int i = 0; i < 3000; ++i) {
        // The declarations are evaluated from left to right, so the vectors depend only on the
        // seed. Changing their order or adding a pick gives other samples from here on.
        int32_t ax = pick(), ay = pick(), az = pick(), bx = pick(), by = pick(), bz = pick();
        int32_t s = pick();
        // Each product is rounded down to its upper word before the sum and then multiplied by 4,
        // which turns a scale of 2^28 back into 2^30. Rounding once after adding the full products
        // would give different low bits.
        int32_t dot = wrap32(4 * (i128(refH(ax, bx)) + refH(ay, by) + refH(az, bz)));
        ASSERT_EQ(vec_dot30(ax, ay, az, bx, by, bz), dot);
        ASSERT_EQ(vec_dot30_negative(ax, ay, az, bx, by, bz), dot < 0 ? 1 : 0);
        Vec3 out;
        vec_cross30(out, ax, ay, az, bx, by, bz);
        ASSERT_EQ(out.x, wrap32(4 * (i128(refH(ay, bz)) - refH(az, by))));
        ASSERT_EQ(out.y, wrap32(4 * (i128(refH(az, bx)) - refH(ax, bz))));
        ASSERT_EQ(out.z, wrap32(4 * (i128(refH(ax, by)) - refH(ay, bx))));
        vec_scale30(out, ax, ay, az, s);
        // Scaling works on the full product and rounds once at 2^30, unlike the dot and cross
        // products above, so its low two bits are not forced to zero.
        ASSERT_EQ(out.x, wrap32(floor_div(i128(ax) * s, pow2(30))));
        ASSERT_EQ(out.z, wrap32(floor_div(i128(az) * s, pow2(30))));

        unsigned __int128 sq =
            static_cast<unsigned __int128>(i128(ax) * ax + i128(ay) * ay + i128(az) * az);
        // The length can reach about 1.73 * 2^31, beyond the signed range but within 32 bits, so
        // the result is compared as unsigned.
        ASSERT_EQ(static_cast<uint32_t>(vec_length(ax, ay, az)), ref_root(sq));
        vec_normalize30(out, ax, ay, az);
        uint32_t len = static_cast<uint32_t>(ref_root(sq));
        if (len == 0) {
            ASSERT_EQ(out.x | out.y | out.z, 0);
        } else {
            // Dividing by half of the length plus 4 makes the result slightly shorter than 1.0,
            // leaving room below 2^30. The divisor is at least 2 for a nonzero length, so it
            // cannot be zero.
            i128 d = (i128(len) + 4) >> 1;
            ASSERT_EQ(out.x, ref_div(i128(ax) * pow2(29), d));
            ASSERT_EQ(out.y, ref_div(i128(ay) * pow2(29), d));
            ASSERT_EQ(out.z, ref_div(i128(az) * pow2(29), d));
        }

        Vec3 a{ax, ay, az}, b{bx, by, bz};
        // The differences wrap to 32 bits before they are squared. Points almost the whole range
        // apart therefore count as close neighbours, and the reference has to do the same.
        i128 dx = wrap32(i128(ax) - bx), dy = wrap32(i128(ay) - by), dz = wrap32(i128(az) - bz);
        unsigned __int128 dsq = static_cast<unsigned __int128>(dx * dx + dy * dy + dz * dz);
        ASSERT_EQ(static_cast<uint32_t>(vec_distance(a, b)), ref_root(dsq));
        ASSERT_EQ(static_cast<uint64_t>(static_cast<uint32_t>(vec_distance_fast(a, b))),
                  isqrt64_table(static_cast<uint64_t>(dsq)));
        ASSERT_EQ(static_cast<uint64_t>(static_cast<uint32_t>(vec_length_fast(a))),
                  isqrt64_table(static_cast<uint64_t>(sq)));
        // Squares are compared, so no root is needed, the boundary itself counts as inside and the
        // sign of the radius has no effect.
        ASSERT_EQ(vec_within_radius(s, a, b),
                  dsq <= static_cast<unsigned __int128>(i128(s) * s) ? 1 : 0);

        // The dot product wraps in 64 bits before it is judged.
        i128 full = i128(ax) * bx + i128(ay) * by + i128(az) * bz;
        // Three products of up to 2^62 can exceed a signed 64-bit sum. Only the low 64 bits are
        // kept, so an overflowing sum may be judged with the opposite sign.
        int64_t sum =
            static_cast<int64_t>(static_cast<uint64_t>(static_cast<unsigned __int128>(full)));
        int32_t sat;
        if (sum >= INT32_MIN && sum <= INT32_MAX) {
            sat = static_cast<int32_t>(sum);
        } else {
            // Beyond the 32-bit range the result is not simply the limit: it moves inward by the
            // upper word of the sum. For 3 * 2^32, h is 3 and the result is 0x7FFFFFFC. On the
            // negative side -1 - h plays that part, so h = -1 gives the limit itself.
            i128 h = floor_div(sum, pow2(32));
            sat = sum > 0 ? wrap32(0x7FFFFFFF - h) : wrap32(i128(INT32_MIN) + (-1 - h));
        }
        ASSERT_EQ(vec_dot_sat(a, b), sat);
    }
}

TEST_F(Fixed, VectorEdgeCases) {
    // 1.0 times 1.0: the upper word of 2^60 is 2^28, and 4 times that is 2^30 again.
    EXPECT_EQ(vec_dot30(0x40000000, 0, 0, 0x40000000, 0, 0), 0x40000000);
    EXPECT_EQ(vec_dot30(0x40000000, 0, 0, -0x40000000, 0, 0), -0x40000000);
    EXPECT_EQ(vec_dot30_negative(0x40000000, 0, 0, -0x40000000, 0, 0), 1);
    EXPECT_EQ(vec_dot30(3, 5, 7, 11, 13, 17) & 3, 0);
    EXPECT_EQ(vec_dot30(-3, 0, 0, 5, 0, 0), -4);  // H floors: one unit below zero, times 4

    // Filled with 9 so that the zeros for a vector without length must really be written.
    Vec3 out{9, 9, 9};
    vec_normalize30(out, 0, 0, 0);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 0);
    EXPECT_EQ(out.z, 0);
    vec_normalize30(out, 1000, 0, 0);
    EXPECT_EQ(out.x, static_cast<int32_t>((int64_t{1000} << 29) / 502));  // just under 2^30
    // The length is 5 and the divisor (5 + 4) >> 1 is 4, so the added 4 weighs heavily in such a
    // short vector: the component 4 comes out as 2^29.
    vec_normalize30(out, 0, -3, 4);
    EXPECT_EQ(out.y, -static_cast<int32_t>((int64_t{3} << 29) / 4));
    EXPECT_EQ(out.z, static_cast<int32_t>((int64_t{4} << 29) / 4));

    Vec3 a{100, 200, 300}, b{103, 204, 300};  // 5 apart
    EXPECT_EQ(vec_distance(a, b), 5);
    EXPECT_EQ(vec_within_radius(5, a, b), 1);
    EXPECT_EQ(vec_within_radius(4, a, b), 0);
    EXPECT_EQ(vec_within_radius(-5, a, b), 1);
    // Differences are taken in 32 bits: these two are 1 apart after wrapping.
    EXPECT_EQ(vec_distance(Vec3{INT32_MIN, 0, 0}, Vec3{INT32_MAX, 0, 0}), 1);

    EXPECT_EQ(vec_dot_sat(Vec3{0x10000, 0, 0}, Vec3{0x7FFF, 0, 0}), 0x7FFF0000);
    EXPECT_EQ(vec_dot_sat(Vec3{0x10000, 0, 0}, Vec3{0x8000, 0, 0}), 0x7FFFFFFF);  // h = 0
    EXPECT_EQ(vec_dot_sat(Vec3{0x10000, 0, 0}, Vec3{0x30000, 0, 0}), 0x7FFFFFFF - 3);
    EXPECT_EQ(vec_dot_sat(Vec3{-0x10000, 0, 0}, Vec3{0x8000, 0, 0}), INT32_MIN);  // fits
    EXPECT_EQ(vec_dot_sat(Vec3{-0x10000, 0, 0}, Vec3{0x8001, 0, 0}), INT32_MIN);  // h = -1
    // The sum is -3 * 2^32, so h is -3 and -1 - h is 2, which moves the result two up from the
    // lower limit.
    EXPECT_EQ(vec_dot_sat(Vec3{-0x10000, 0, 0}, Vec3{0x30000, 0, 0}), INT32_MIN + 2);
}

TEST_F(Fixed, TurnAmount) {
    const int32_t one = 0x40000000;
    struct Case {
        Vec3 a, b, ref;
        // The amount counts 1024 for a right angle, and dir is 1024, -1024 or 0 by the side seen
        // from ref. Opposite vectors give 0 just as equal ones do, because both have a zero cross
        // product; the amount alone cannot tell them apart.
        int32_t amount, dir;
    } cases[] = {
        {{one, 0, 0}, {one, 0, 0}, {0, 0, one}, 0, 0},          // equal
        {{one, 0, 0}, {-one, 0, 0}, {0, 0, one}, 0, 0},         // opposite
        {{0, 0, 0}, {one, 0, 0}, {0, 0, one}, 0, 0},            // zero
        {{one, 0, 0}, {0, one, 0}, {0, 0, one}, 1024, 1024},    // a right angle, to the left
        {{one, 0, 0}, {0, one, 0}, {0, 0, -one}, 1024, -1024},  // seen from below
        {{0, one, 0}, {one, 0, 0}, {0, 0, one}, 1024, -1024},
    };
    for (const Case& c : cases) {
        // The odd starting value shows that dir is written even when there is nothing to turn.
        int32_t dir = 77;
        EXPECT_EQ(vec_turn_amount(dir, c.a, c.b, c.ref), c.amount);
        EXPECT_EQ(dir, c.dir);
    }
    // 135 degrees: the dot product is negative, so 2048 - t.
    const int32_t h = 0x2D413CCD;  // 2^30 / sqrt 2
    Vec3 a{one, 0, 0}, b{-h, h, 0};
    int32_t dir = 0;
    Vec3 n;
    vec_cross30(n, a.x, a.y, a.z, b.x, b.y, b.z);
    // The shift by 20 turns a length of 2^30 into 1024, so t is the sine of the angle on that
    // scale, not the angle. For 135 degrees it is about 724, and the amount is 1324 rather than
    // the 1536 that equal steps would give.
    int32_t t = vec_length(n.x, n.y, n.z) >> 20;
    EXPECT_EQ(vec_turn_amount(dir, a, b, Vec3{0, 0, one}), 2048 - t);
    EXPECT_EQ(dir, 1024);
    EXPECT_NEAR(2048 - t, 1024 + 1024 - 724, 2);
}

// ---------------------------------------------------------------- matrices

Matrix34 random_matrix(uint64_t& seed, const std::vector<int32_t>& v) {
    // The result is not a rotation: its entries are arbitrary samples, so sums overflow and the
    // wrapping of the products is tested too.
    Matrix34 m;
    for (auto& row : m.m)
        for (int32_t& e : row) e = v[splitmix(seed) % v.size()];
    return m;
}

TEST_F(Fixed, IdentityAndColumns) {
    // Filled with 5 first, so that the identity must write all twelve entries, the translation
    // included.
    Matrix34 m;
    for (auto& row : m.m)
        for (int32_t& e : row) e = 5;
    matrix_identity(m);
    // The diagonal holds 0x3FFFFFFF, one below the exact 1.0 of this format, so multiplying by the
    // identity can lose a little.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(m.m[r][c], r == c ? 0x3FFFFFFF : 0) << r << c;
    mat_set_column(m, 3, 10, 20, 30);
    Vec3 col;
    mat_get_column(col, m, 3);
    EXPECT_EQ(col.x, 10);
    EXPECT_EQ(col.y, 20);
    EXPECT_EQ(col.z, 30);
    // Looks into the array directly, since the set and get calls could agree with each other and
    // still swap rows and columns.
    EXPECT_EQ(m.m[1][3], 20);
    mat_get_column(col, m, 1);
    EXPECT_EQ(col.y, 0x3FFFFFFF);
}

TEST_F(Fixed, MatrixProductsMatchWideReference) {
    std::vector<int32_t> v = sample_values(60);
    uint64_t seed = 5;
    // The fast versions use only the upper halves of both factors, with their sign.
    auto hi = [](int32_t e) { return i128(e >> 16); };
    for (int i = 0; i < 500; ++i) {
        Matrix34 a = random_matrix(seed, v), b = random_matrix(seed, v);
        int32_t x = v[splitmix(seed) % v.size()], y = v[splitmix(seed) % v.size()],
                z = v[splitmix(seed) % v.size()];
        int32_t in[3] = {x, y, z};
        Vec3 out, outt, outf;
        mat_mul_vec(out, x, y, z, a);
        mat_mul_vec_transposed(outt, x, y, z, a);
        mat_mul_vec_fast(outf, x, y, z, a);
        int32_t* o[3] = {&out.x, &out.y, &out.z};
        int32_t* ot[3] = {&outt.x, &outt.y, &outt.z};
        int32_t* of[3] = {&outf.x, &outf.y, &outf.z};
        for (int r = 0; r < 3; ++r) {
            i128 s = 0, st = 0, sf = 0;
            for (int k = 0; k < 3; ++k) {
                s += refH(a.m[r][k], in[k]);
                // Swapping the indices reads column r instead of row r, which is the transposed
                // product. None of the three vector products adds the translation in column 3.
                st += refH(a.m[k][r], in[k]);
                // With 16 bits gone from each factor and 16 more from the product, the factor 2^18
                // below restores the 30-bit scale. The low 18 bits of a fast result are therefore
                // zero.
                sf += floor_div(hi(a.m[r][k]) * hi(in[k]), pow2(16));
            }
            ASSERT_EQ(*o[r], wrap32(4 * s));
            ASSERT_EQ(*ot[r], wrap32(4 * st));
            ASSERT_EQ(*of[r], wrap32(sf * pow2(18)));
        }
        Matrix34 c, cf;
        mat_concat(c, a, b);
        mat_concat_fast(cf, a, b);
        for (int r = 0; r < 3; ++r) {
            for (int col = 0; col < 4; ++col) {
                i128 s = 0, sf = 0;
                for (int k = 0; k < 3; ++k) {
                    s += refH(a.m[r][k], b.m[k][col]);
                    sf += floor_div(hi(a.m[r][k]) * hi(b.m[k][col]), pow2(16));
                }
                // Only the last column gets an addition: the translation of b is turned by a, then
                // that of a is added. The product thus applies b first and a second.
                i128 add = col == 3 ? a.m[r][3] : 0;
                ASSERT_EQ(c.m[r][col], wrap32(i128(wrap32(4 * s)) + add)) << r << col;
                ASSERT_EQ(cf.m[r][col], wrap32(i128(wrap32(sf * pow2(18))) + add)) << r << col;
            }
        }
        // The product may be written over either operand.
        Matrix34 a2 = a, b2 = b;
        // Writing over an operand is the case where a product that stored entries too early would
        // read its own results. Both sides are tried and compared with the separate product c.
        mat_concat(a2, a2, b);
        mat_concat(b2, a, b2);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 4; ++col) {
                ASSERT_EQ(a2.m[r][col], c.m[r][col]);
                ASSERT_EQ(b2.m[r][col], c.m[r][col]);
            }
    }
}

TEST_F(Fixed, SingleAxisRotationsMatchWideReference) {
    std::vector<int32_t> v = sample_values(60);
    uint64_t seed = 17;
    // Covers the quadrant limits, angles inside the quadrants, a negative angle and one of more
    // than a full turn. The index i % 10 uses each of them 30 times.
    const int32_t angles[] = {0,      1,      0x1000, 0x4000,  0x5555,
                              0x8000, 0xC123, 0xFFFF, -0x2000, 0x12345};
    for (int i = 0; i < 300; ++i) {
        Matrix34 m = random_matrix(seed, v);
        int32_t angle = angles[i % 10];
        int32_t c, s;
        fix_sincos(c, s, angle, 31);
        // axis: the two columns that turn and the sign pattern.
        struct Axis {
            // The columns p and q are turned by fn, in that order. The order carries the
            // direction: for Y it is 2 and 0, and swapping them would reverse the sign of the
            // sine.
            void (*fn)(Matrix34&, int32_t);
            int p, q;
        } axes[] = {{mat_rotate_x, 1, 2}, {mat_rotate_y, 2, 0}, {mat_rotate_z, 0, 1}};
        for (const Axis& ax : axes) {
            Matrix34 turned = m;
            ax.fn(turned, angle);
            for (int r = 0; r < 3; ++r) {
                int32_t ep = m.m[r][ax.p], eq = m.m[r][ax.q];
                // Turning column p toward q: p' = p c - q s, q' = p s + q c.
                // (For Y the pair is (z, x): z' = z c - x s, x' = z s + x c.)
                ASSERT_EQ(turned.m[r][ax.p], wrap32(2 * (i128(refH(ep, c)) - refH(eq, s))));
                // The factor is 2 and not 4 because sine and cosine have 31 fraction bits here:
                // the upper word of the product has lost only one bit too many.
                ASSERT_EQ(turned.m[r][ax.q], wrap32(2 * (i128(refH(ep, s)) + refH(eq, c))));
                ASSERT_EQ(turned.m[r][3], m.m[r][3]);
                // The three column indices add up to 3, so this is the one not turned: 0 for X, 1
                // for Y and 2 for Z.
                int untouched = 3 - ax.p - ax.q;
                ASSERT_EQ(turned.m[r][untouched], m.m[r][untouched]);
            }
        }
    }
}

TEST_F(Fixed, RotationAboutAnAxis) {
    // Near-zero axes give the identity, translation included.
    Matrix34 m;
    for (auto& row : m.m)
        for (int32_t& e : row) e = 1234;
    // No component exceeds 512 in size, which still counts as no axis. The first check below uses
    // 513 and already goes through the full formula.
    mat_rotation_axis(m, 512, -512, 0, 0x1000);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(m.m[r][c], r == c ? 0x3FFFFFFF : 0) << r << c;

    auto check = [](int32_t ax, int32_t ay, int32_t az, int32_t angle) {
        Matrix34 m;
        // Each entry gets its own number, so an untouched translation can be told from one moved
        // to another row.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) m.m[r][c] = 100 * r + c;
        mat_rotation_axis(m, ax, ay, az, angle);
        int32_t c, s;
        fix_sincos(c, s, angle, 31);
        // One minus the cosine with 31 fraction bits. A negative cosine pushes it past 2^31 and it
        // turns negative, which the wrapping here has to reproduce.
        i128 k = wrap32(i128(0x7FFFFFFF) - c);
        int32_t a[3] = {ax, ay, az};
        // The product of two axis components and k. The factor 4 brings the first product back to
        // 30 bits, while the second is left at 29: a unit axis with k near 1.0 gives about 2^29.
        auto P = [&](int i, int j) {
            return refH(wrap32(4 * i128(refH(a[i], a[j]))), static_cast<int32_t>(k));
        };
        auto S = [&](int i) { return refH(s, a[i]) >> 1; };
        int32_t half = c >> 1;
        // The P terms are the same on both sides of the diagonal and the S terms change sign
        // across it. Exchanging the signs would turn the other way.
        int32_t expected[3][3] = {
            {wrap32(i128(P(0, 0)) + half), wrap32(i128(P(0, 1)) - S(2)),
             wrap32(i128(P(0, 2)) + S(1))},
            {wrap32(i128(P(0, 1)) + S(2)), wrap32(i128(P(1, 1)) + half),
             wrap32(i128(P(1, 2)) - S(0))},
            {wrap32(i128(P(0, 2)) - S(1)), wrap32(i128(P(1, 2)) + S(0)),
             wrap32(i128(P(2, 2)) + half)},
        };
        for (int r = 0; r < 3; ++r) {
            for (int col = 0; col < 3; ++col)
                EXPECT_EQ(m.m[r][col], expected[r][col])
                    << ax << " " << ay << " " << az << " " << angle;
            EXPECT_EQ(m.m[r][3], 100 * r + 3);  // translation untouched
        }
        return m;
    };
    check(513, 0, 0, 0x1000);
    check(0, 0, 0x40000000, 0x2000);
    // The axis has three components of equal size, 2^30 divided by the root of 3, with one
    // negative. It is the only check here in which all the off-diagonal products differ from zero.
    check(0x24F34E8B, -0x24F34E8B, 0x24F34E8B, 0x0800);
    check(-0x40000000, 0, 0, 0x9000);  // past a quarter turn: k wraps in 32 bits
    // A unit axis: c on the diagonal is halved, the sine term quartered.
    Matrix34 z = check(0, 0, 0x40000000, 0x4000);  // c = 0, s = 1
    // With the cosine at zero, and no axis component along x, both parts of this entry vanish.
    EXPECT_EQ(z.m[0][0], 0);
    EXPECT_EQ(z.m[0][1], -0x0FFFFFFF);      // -(H(0x7FFFFFFF, 2^30) >> 1)
    EXPECT_NEAR(z.m[2][2], 0x20000000, 2);  // (1 - c)/2 = one half
}

}  // namespace
