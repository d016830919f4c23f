#include "core/satdiv.h"

#include <gtest/gtest.h>

TEST(SatDiv, TrapCasesSaturate) {
    EXPECT_EQ(div_s32(7, 0), 2147483647);
    EXPECT_EQ(div_s32(-7, 0), -2147483647);
    EXPECT_EQ(div_s32(INT32_MIN, -1), -2147483647);
    EXPECT_EQ(mod_s32(INT32_MIN, -1), 0);
    EXPECT_EQ(div_u16(5, 0), 65535);
    EXPECT_EQ(div_s32(-7, 2), -3);
}
