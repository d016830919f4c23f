/*
 * Checks division and remainder helpers for a zero divisor or a quotient too wide for the result,
 * where a saturated value is expected instead of a trap. Signed quotients saturate to plus or
 * minus the type's maximum by the sign of the dividend, and unsigned ones to the maximum. The
 * type's minimum is expected here only as an exact quotient, and the remainder in the saturating
 * cases is 0.
 */
#include "core/satdiv.h"

#include <gtest/gtest.h>

TEST(SatDiv, TrapCasesSaturate) {
    EXPECT_EQ(div_s32(7, 0), 2147483647);
    EXPECT_EQ(div_s32(-7, 0), -2147483647);
    // The true quotient, +2147483648, is one too large, so the negative dividend decides the sign
    // of the result.
    EXPECT_EQ(div_s32(INT32_MIN, -1), -2147483647);
    EXPECT_EQ(mod_s32(INT32_MIN, -1), 0);
    EXPECT_EQ(div_u16(5, 0), 65535);
    // Rounds toward zero: -3.5 gives -3, not -4.
    EXPECT_EQ(div_s32(-7, 2), -3);
}

TEST(SatDiv, EverySize) {
    // Each row holds dividend, divisor, quotient and remainder. A zero dividend counts as
    // positive, so 0/0 gives INT32_MAX.
    struct Case32 {
        int32_t a, b, q, r;
    } s32[] = {
        {7, 0, INT32_MAX, 0},
        {-7, 0, -INT32_MAX, 0},
        {0, 0, INT32_MAX, 0},
        {INT32_MIN, -1, -INT32_MAX, 0},
        {INT32_MIN, 1, INT32_MIN, 0},
        {-7, 2, -3, -1},
        {7, -2, -3, 1},
        {INT32_MAX, -1, -INT32_MAX, 0},
    };
    for (const Case32& c : s32) {
        EXPECT_EQ(div_s32(c.a, c.b), c.q) << c.a << "/" << c.b;
        EXPECT_EQ(mod_s32(c.a, c.b), c.r) << c.a << "%" << c.b;
    }
    EXPECT_EQ(div_u32(7, 0), UINT32_MAX);
    EXPECT_EQ(mod_u32(7, 0), 0u);
    EXPECT_EQ(div_u32(0xFFFFFFFFu, 2), 0x7FFFFFFFu);
    EXPECT_EQ(mod_u32(7, 4), 3u);

    // 16 bits: a 32-bit dividend, a quotient that must fit in 16.
    EXPECT_EQ(div_u16(5, 0), UINT16_MAX);
    EXPECT_EQ(div_u16(0x10000, 1), UINT16_MAX);  // overflow
    EXPECT_EQ(div_u16(0xFFFF, 1), 0xFFFF);
    EXPECT_EQ(div_s16(7, 0), INT16_MAX);
    EXPECT_EQ(div_s16(-7, 0), -INT16_MAX);
    EXPECT_EQ(div_s16(-32768, -1), -INT16_MAX);  // 32768 does not fit; dividend negative
    EXPECT_EQ(div_s16(-32768, 1), -32768);
    EXPECT_EQ(div_s16(0x10000, -1), INT16_MAX);  // sign of the dividend, not the quotient
    EXPECT_EQ(div_s16(INT32_MIN, -1), -INT16_MAX);
    EXPECT_EQ(div_s16(-100, 7), -14);

    // 8 bits: a 16-bit dividend, a quotient that must fit in 8.
    EXPECT_EQ(div_u8(5, 0), UINT8_MAX);
    EXPECT_EQ(div_u8(256, 1), UINT8_MAX);
    EXPECT_EQ(div_u8(255, 1), 255);
    EXPECT_EQ(div_s8(5, 0), INT8_MAX);
    EXPECT_EQ(div_s8(-5, 0), -INT8_MAX);
    EXPECT_EQ(div_s8(-128, -1), -INT8_MAX);
    // 200 fits the 16-bit dividend, but -200 is below -128; the positive dividend gives +127.
    EXPECT_EQ(div_s8(200, -1), INT8_MAX);
    EXPECT_EQ(div_s8(-128, 1), -128);
    EXPECT_EQ(div_s8(-9, 2), -4);
}

TEST(SatDiv, SixtyFourByThirtyTwo) {
    struct Case {
        int64_t a;
        int32_t b, q, r;
    } cases[] = {
        {int64_t{1} << 32, -1, INT32_MAX, 0},  // overflow, negative divisor: dividend's sign
        {-(int64_t{1} << 32), -1, -INT32_MAX, 0},
        {int64_t{1} << 32, 0, INT32_MAX, 0},
        {-1, 0, -INT32_MAX, 0},
        {INT64_MIN, -1, -INT32_MAX, 0},
        {INT64_MIN, 1, -INT32_MAX, 0},
        {-(int64_t{1} << 31), 1, INT32_MIN, 0},  // fits exactly
        {int64_t{1} << 31, 1, INT32_MAX, 0},
        {(int64_t{1} << 40) + 5, 1 << 10, 1 << 30, 5},
        {-((int64_t{1} << 40) + 5), 1 << 10, -(1 << 30), -5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(div_s64_s32(c.a, c.b), c.q) << c.a << "/" << c.b;
        EXPECT_EQ(mod_s64_s32(c.a, c.b), c.r) << c.a << "%" << c.b;
    }
    EXPECT_EQ(div_u64_u32(uint64_t{1} << 32, 1), UINT32_MAX);
    EXPECT_EQ(div_u64_u32(5, 0), UINT32_MAX);
    EXPECT_EQ(div_u64_u32((uint64_t{1} << 32) - 1, 1), UINT32_MAX);
    // 2^40 / 2^9 is 2^31, too large for a signed result but exact in an unsigned one.
    EXPECT_EQ(div_u64_u32(uint64_t{1} << 40, 1 << 9), 1u << 31);
}
