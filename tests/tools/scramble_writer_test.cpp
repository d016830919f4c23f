/*
 * Builds scrambled records of several lengths and passes them to the game's scramble_record, which
 * must return 0 and leave the zero-padded body in place.
 */
#include "tools/databuild/scramble_writer.h"

#include <gtest/gtest.h>

#include "core/global.h"

namespace {

TEST(ScrambleWriter, PaddedRecordsReadBackThroughTheGame) {
    for (size_t n : {0u, 1u, 8u, 13u, 21928u}) {
        std::vector<uint8_t> body(n);
        for (size_t i = 0; i < n; ++i) body[i] = uint8_t(i * 29 + 3);
        std::vector<uint8_t> rec = databuild::scrambled_record(body);
        // The body is padded to a multiple of 8 and a 4-byte sum follows: 13 bytes become 16 + 4 =
        // 20.
        ASSERT_EQ(rec.size(), (n + 7) / 8 * 8 + 4) << n;
        size_t at = rec.size() - 4;
        uint32_t sum = rec[at] | rec[at + 1] << 8 | rec[at + 2] << 16 | uint32_t(rec[at + 3]) << 24;
        ASSERT_EQ(scramble_record(rec.data(), uint16_t(rec.size()), 0, sum), 0u) << n;
        body.resize((n + 7) / 8 * 8, 0);
        EXPECT_EQ(std::vector<uint8_t>(rec.begin(), rec.begin() + long(at)), body) << n;
    }
    // 65530 bytes would need 65536 + 4, more than the 16-bit length can hold.
    EXPECT_TRUE(databuild::scrambled_record(std::vector<uint8_t>(65530)).empty());
}

}  // namespace
