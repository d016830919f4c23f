/*
 * Checks the golden-frame helpers on tiny hand-made frames: the checksum, copying from strided
 * rows, and the reports of mismatches. The mismatch test deliberately compares unequal frames,
 * keeps the assertion result instead of asserting it, and inspects the message and the picture
 * files left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/golden.h"

namespace {

GoldenFrame frame_of(const std::string& text) {
    GoldenFrame f;
    f.width = int(text.size());
    f.height = 1;
    f.pixels.assign(text.begin(), text.end());
    return f;
}

// Cut to the bytes really read, so a missing file gives an empty string and the comparison fails
// plainly.
std::string read_start(const std::string& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), std::streamsize(n));
    return s.substr(0, size_t(in.gcount()));
}

TEST(Golden, ChecksumIsCrc32OfPixelsThenPalette) {
    // The standard CRC-32 check value, with no palette bytes.
    EXPECT_EQ(golden_checksum(frame_of("123456789")), 0xCBF43926u);
    // The same nine bytes split 5 + 4 must give the same sum, which pins the order and rules out
    // anything hashed between them.
    GoldenFrame split = frame_of("12345");
    split.dac = {'6', '7', '8', '9'};
    EXPECT_EQ(golden_checksum(split), 0xCBF43926u);
}

TEST(Golden, FromRowsTakesTheStride) {
    // Two pixels per row at a stride of 3: the 9s are padding and must not be copied.
    uint8_t pixels[] = {1, 2, 9, 3, 4, 9};
    uint8_t dac[768] = {};
    dac[3] = 63;
    GoldenFrame f = golden_from_rows(pixels, 2, 2, 3, dac);
    EXPECT_EQ(f.pixels, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(f.dac.size(), 768u);
    EXPECT_EQ(f.dac[3], 63);
    EXPECT_EQ(golden_from_rows(pixels, 2, 2, 3, nullptr).dac, std::vector<uint8_t>(768, 0));
}

TEST(Golden, MismatchesWritePicturesAndSayWhere) {
    GoldenFrame a = golden_from_rows(std::vector<uint8_t>(64, 5).data(), 8, 8, 8, nullptr);
    GoldenFrame b = a;
    // Row 3, column 2; the message gives x first, hence (2, 3).
    b.pixels[8 * 3 + 2] = 6;
    std::string actual = golden_output_path("golden_selftest.actual");
    std::string expected = golden_output_path("golden_selftest.expected");
    // Pictures left by an earlier run would otherwise satisfy the signature checks below.
    std::filesystem::remove(actual);
    std::filesystem::remove(expected);

    ::testing::AssertionResult r = golden_frames_equal(a, b, "golden_selftest");
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("(2, 3): 5, expected 6"), std::string::npos)
        << r.message();
    EXPECT_EQ(read_start(actual, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(read_start(expected, 8), "\x89PNG\r\n\x1a\n");

    EXPECT_TRUE(golden_frames_equal(a, a, "golden_selftest"));
    EXPECT_TRUE(golden_matches(a, "golden_selftest", golden_checksum(a)));
    ::testing::AssertionResult m = golden_matches(a, "golden_selftest_pinned", 0x12345678u);
    EXPECT_FALSE(m);
    EXPECT_NE(std::string(m.message()).find("expected 0x12345678"), std::string::npos);
    b = a;
    // Byte 7 = 3 * 2 + 1: colour 2, channel 1. The pixels are equal again, so only the palette
    // differs.
    b.dac[7] = 1;
    EXPECT_NE(std::string(golden_frames_equal(a, b, "golden_selftest").message())
                  .find("colour 2 channel 1"),
              std::string::npos);
}

}  // namespace
