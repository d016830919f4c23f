/*
 * Checks the integer and byte ramp fillers against worked tables, a slope rule and a global they
 * must leave alone. Both helpers fill a buffer one element longer than asked for and test that the
 * extra element survives, so each table case also catches a write just past the end.
 */
#include "gfx2d/ramp.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/profiler.h"

namespace {

// A count of zero or less still allocates the guard, so the call gets a valid pointer and the
// result is empty.
std::vector<int32_t> ints(int32_t a, int32_t b, int32_t n) {
    std::vector<int32_t> out(size_t(n > 0 ? n : 0) + 1, 0x5A5A5A5A);
    ramp_ints(out.data(), a, b, n);
    EXPECT_EQ(out.back(), 0x5A5A5A5A) << "wrote past n";
    out.pop_back();
    return out;
}

std::vector<int> bytes(int a, int b, int32_t n) {
    std::vector<uint8_t> out(size_t(n > 0 ? n : 0) + 1, 0xA5);
    ramp_bytes(out.data(), uint8_t(a), uint8_t(b), n);
    EXPECT_EQ(out.back(), 0xA5) << "wrote past n";
    return std::vector<int>(out.begin(), out.end() - 1);
}

TEST(RampInts, ExactEndsAndShortRamps) {
    // From 0 to 3 in 8 entries each step is 3/7, so entries 1 and 2 are 0.43 and 0.86 and round to
    // 0 and 1.
    struct Case {
        int32_t a, b, n;
        std::vector<int32_t> want;
    } cases[] = {
        {7, 99, 1, {7}},
        {7, 99, 2, {7, 99}},
        {5, 5, 4, {5, 5, 5, 5}},
        {0, 10, 11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {10, 0, 3, {10, 5, 0}},
        {0, 3, 8, {0, 0, 1, 1, 2, 2, 3, 3}},  // each source column twice
        {-4, 4, 5, {-4, -2, 0, 2, 4}},
        {INT32_MIN, INT32_MAX, 2, {INT32_MIN, INT32_MAX}},
        {0, 0, 0, {}},
        {1, 2, -3, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ints(c.a, c.b, c.n), c.want) << c.a << ".." << c.b << " n " << c.n;
}

// The digital straight line: every step is the rounded-down or rounded-up
// share of the distance, and the ramp moves one way only.
TEST(RampInts, StepsStayWithinOneOfTheIdealSlope) {
    struct Case {
        int32_t a, b, n;
    } cases[] = {{0, 479, 200},
                 {300, -17, 64},
                 {-1000000, 2000000, 1024},
                 {65536, 0, 7},
                 {INT32_MAX, INT32_MIN, 1000}};
    for (const Case& c : cases) {
        std::vector<int32_t> v = ints(c.a, c.b, c.n);
        ASSERT_EQ(v.front(), c.a);
        ASSERT_EQ(v.back(), c.b);
        int64_t d = int64_t(c.b) - c.a;
        // Division truncates towards zero, so hi lies one further out in the ramp's direction: 300
        // to -17 over 63 steps gives lo = -5 and hi = -6.
        int64_t lo = d / (c.n - 1), hi = lo + (d < 0 ? -1 : 1);
        if (d % (c.n - 1) == 0) hi = lo;
        for (size_t i = 1; i < v.size(); ++i) {
            int64_t step = int64_t(v[i]) - v[i - 1];
            EXPECT_TRUE(step == lo || step == hi)
                << c.a << ".." << c.b << " step " << i << " = " << step;
        }
    }
}

TEST(RampBytes, TheThreeSpacings) {
    // Two entries give both ends whatever the distance. With more, 16 to 63 over 3 entries steps
    // by 48 / 3 = 16 and never reaches b.
    struct Case {
        int a, b;
        int32_t n;
        std::vector<int> want;
    } cases[] = {
        {9, 200, 1, {9}},
        {9, 200, 2, {9, 200}},
        {33, 33, 5, {33, 33, 33, 33, 33}},
        // Closer than n: both ends exact, mirror images both ways.
        {10, 14, 9, {10, 11, 11, 12, 12, 12, 13, 13, 14}},
        {14, 10, 9, {14, 13, 13, 12, 12, 12, 11, 11, 10}},
        // Exactly n apart: one step per entry, stopping one short of b.
        {10, 15, 5, {10, 11, 12, 13, 14}},
        {15, 10, 5, {15, 14, 13, 12, 11}},
        // Further apart: (|b - a| + 1) / n per entry from a.
        {0, 255, 4, {0, 64, 128, 192}},
        {255, 0, 4, {255, 191, 127, 63}},
        {16, 63, 3, {16, 32, 48}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bytes(c.a, c.b, c.n), c.want) << c.a << ".." << c.b << " n " << c.n;
}

TEST(RampBytes, FullBrightnessRampIsTheIdentity) {
    // The ends are 63 apart, closer than the 64 entries, so both are exact and every step is 1.
    std::vector<int> v = bytes(0, 63, 64);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(v[size_t(i)], i);
}

TEST(Ramps, RestoreTheRenderStage) {
    render_stage = RENDER_STAGE_FILLG;
    int32_t i[4];
    uint8_t b[4];
    ramp_ints(i, 0, 3, 4);
    EXPECT_EQ(render_stage, RENDER_STAGE_FILLG);
    ramp_bytes(b, 0, 3, 4);
    EXPECT_EQ(render_stage, RENDER_STAGE_FILLG);
    // The stage is a global, so it must not stay at FILLG for later tests.
    render_stage = RENDER_STAGE_OTHER;
}

}  // namespace
