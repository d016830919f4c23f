#include "core/global.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

TEST(Scramble, TransposesEachBlockBitByBit) {
    // Bit k of output byte j is bit j of input byte k.
    std::vector<uint8_t> rec = {0x80, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD};
    EXPECT_EQ(scramble_record(rec.data(), 12, 2, 0), 0u);
    EXPECT_EQ(rec, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x01, 0xAA, 0xBB, 0xCC, 0xDD}));
    rec = {0x01, 0x01, 0, 0, 0, 0, 0, 0xFF, 1, 2, 3, 4};
    EXPECT_EQ(scramble_record(rec.data(), 12, 1, 0), 0x83u + 7 * 0x80u);
    EXPECT_EQ(rec, (std::vector<uint8_t>{0x83, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 1, 2, 3,
                                         4}));  // the checksum bytes stay
}

TEST(Scramble, RoundTripAndChecksum) {
    for (uint16_t len : {12, 21932, 13, 4, 3}) {
        std::vector<uint8_t> original(len);
        for (size_t i = 0; i < original.size(); ++i) original[i] = uint8_t(i * 37 + 11);
        std::vector<uint8_t> rec = original;
        uint32_t sum = scramble_record(rec.data(), len, 1, 0);
        uint32_t body = len > 4 ? len - 4u : 0u;
        uint32_t expect = 0;
        for (uint32_t i = 0; i < body; ++i) expect += rec[i];
        EXPECT_EQ(sum, expect) << len;
        if (len >= 12) {
            EXPECT_NE(rec, original) << len;
        }
        std::vector<uint8_t> stored = rec;
        EXPECT_EQ(scramble_record(rec.data(), len, 0, sum), 0u) << len;
        EXPECT_EQ(rec, original) << len;
        if (body) {
            stored[body / 2] ^= 0x10;  // one changed byte of the stored body
            std::vector<uint8_t> kept = stored;
            EXPECT_EQ(scramble_record(stored.data(), len, 0, sum), 1u) << len;
            EXPECT_EQ(stored, kept) << len;  // left as it was
        }
    }
}

TEST(Scramble, PartialLastBlockOnlyWithRoom) {
    // A 13-byte record has a 9-byte body: its second block, at 8, runs past
    // the record and is transposed only when the buffer has room for it.
    std::vector<uint8_t> rec(16, 0);
    rec[8] = 0x80;
    EXPECT_EQ(scramble_record(rec.data(), 13, 2, 0), 0u);
    EXPECT_EQ(rec[8], 0x80);  // no room: left alone
    EXPECT_EQ(scramble_record_room(rec.data(), 13, 16, 2, 0), 0u);
    EXPECT_EQ(rec[8], 0);
    EXPECT_EQ(rec[15], 0x01);
}

TEST(GameTime, DateAndTimeStrings) {
    struct Case {
        uint32_t minutes;
        const char* date;
        const char* time;
    } cases[] = {
        {0, "01/01/3000", "00:00"},
        {1439, "01/01/3000", "23:59"},
        {1440, "01/02/3000", "00:00"},
        {525599, "12/31/3000", "23:59"},
        {525600, "01/01/3001", "00:00"},  // 3000 is no leap year
        {59 * 1440, "03/01/3000", "00:00"},
        {525600 * 4 + 59 * 1440, "02/29/3004", "00:00"},
        {525600 * 4 + 60 * 1440, "03/01/3004", "00:00"},
        {525600 * 4 + 527040 - 1, "12/31/3004", "23:59"},
        {525600 * 4 + 527040, "01/01/3005", "00:00"},
        {525600 * 4 + 31 * 1440 + 754, "02/01/3004", "12:34"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(game_date_string(c.minutes), c.date) << c.minutes;
        EXPECT_STREQ(game_time_string(c.minutes), c.time) << c.minutes;
        EXPECT_EQ(std::string(game_datetime_string(c.minutes)), std::string(c.date) + " " + c.time);
    }
}

TEST(TextRoutines, IntegerStringsAndTrimming) {
    struct Case {
        const char* text;
        int32_t result;
    } cases[] = {{"123", -1}, {"-5", -1}, {"+0", -1}, {"", -1},  {"1-", 0},
                 {"12a", 0},  {" 1", 0},  {"--1", 0}, {"1.5", 0}};
    for (const auto& c : cases) EXPECT_EQ(is_integer_string(c.text), c.result) << c.text;

    char ab[] = "ab  ";
    trim_trailing(ab, 3);
    EXPECT_EQ(std::memcmp(ab, "ab\0\0", 4), 0);
    char high[] = {'x', '\xC8', ' ', 0};  // bytes 128-255 count as blank
    trim_trailing(high, 2);
    EXPECT_STREQ(high, "x");
    char all[] = "   ";
    trim_trailing(all, 2);
    EXPECT_EQ(std::memcmp(all, "\0\0\0", 3), 0);
    char mid[] = "a b c";
    trim_trailing(mid, 3);  // stops at the "b"
    EXPECT_STREQ(mid, "a b");
}

TEST(InternalError, AppendsToTheLogAndEnds) {
    TempDir dir;
    // The reason on the error stream too, before the line that points at
    // the log; a file's fault names the file there.
    EXPECT_EXIT(internal_error("first"), ::testing::ExitedWithCode(1),
                "^first\nFATAL ERROR, FRONTEND: Internal Error logged in ORBITANE.LOG\n");
    EXPECT_EXIT(internal_error_in("PLAYER3.CML", "second"), ::testing::ExitedWithCode(1),
                "^PLAYER3.CML: second\nFATAL ERROR, FRONTEND: ");
    EXPECT_EQ(dir.read("ORBITANE.LOG"), "ORBITANE: first\r\nORBITANE: second\r\n");
    // Up to 16384 bytes the log grows; one byte more and it starts again.
    dir.write("ORBITANE.LOG", std::string(16384, 'x'));
    EXPECT_EXIT(internal_error("kept"), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(dir.read("ORBITANE.LOG").size(), 16384u + 16u);
    dir.write("ORBITANE.LOG", std::string(16385, 'x'));
    EXPECT_EXIT(internal_error("fresh"), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(dir.read("ORBITANE.LOG"), "ORBITANE: fresh\r\n");
}

}  // namespace
