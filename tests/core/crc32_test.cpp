// The picture checksum: the standard check value, and continuing over two
// pieces gives the checksum of the whole.
#include "core/crc32.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Crc32, CheckValueAndContinuation) {
    const char* text = "123456789";
    EXPECT_EQ(crc32_update(0, text, 9), 0xCBF43926u);
    EXPECT_EQ(crc32_update(crc32_update(0, text, 4), text + 4, 5), 0xCBF43926u);
    EXPECT_EQ(crc32_update(0, text, 0), 0u);
}
