/*
 * Checks the game's sine table from its computed values to its place in the sample data. The
 * values are compared with a floating-point sine, their byte form is loaded through the game's own
 * loader and compared again, and last the same bytes are searched for in a library file written to
 * disk.
 */
#include "tools/databuild/sintab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>

#include "core/fixed.h"
#include "tools/databuild/sample.h"

namespace {

TEST(Sintab, ShapeAndRounding) {
    std::vector<int32_t> t = databuild::sintab_values();
    ASSERT_EQ(t.size(), 513u);
    EXPECT_EQ(t[0], 0);
    // The sine of a right angle scaled by 2^31 would be 2^31 itself, one more than an int32_t
    // holds, so the last entry is the largest value that fits.
    EXPECT_EQ(t[512], 0x7FFFFFFF);
    EXPECT_EQ(t[256], 1518500250);  // 2^31 / sqrt 2 = 1518500249.99...
    for (int i = 1; i < 513; ++i) ASSERT_GT(t[i], t[i - 1]) << i;
    // Nearest to 2^31 sin(i pi / 1024): within one unit of a double check.
    for (int i = 0; i < 512; ++i) {
        // The loop stops before entry 512, whose clamped value is a whole unit off. Half a unit is
        // the most that rounding to nearest may differ; the extra 0.001 covers the error of the
        // double arithmetic.
        double exact = std::ldexp(std::sin(std::numbers::pi * i / 1024.0), 31);
        ASSERT_LE(std::fabs(t[i] - exact), 0.5 + 1e-3) << i;
    }
}

TEST(Sintab, EntryBytesLoadIntoTheGame) {
    std::vector<uint8_t> bytes = databuild::sintab_bytes();
    ASSERT_EQ(bytes.size(), SINTAB_BYTES);
    // Entry 512 starts at byte 512 * 4 = 2048 and ends at 2051.
    EXPECT_EQ(bytes[2048], 0xFF);  // little-endian 0x7FFFFFFF last
    EXPECT_EQ(bytes[2051], 0x7F);
    EXPECT_FALSE(sintab_load(bytes.data(), bytes.size() - 1));
    ASSERT_TRUE(sintab_load(bytes.data(), bytes.size()));
    std::vector<int32_t> t = databuild::sintab_values();
    for (int i = 0; i < 513; ++i) ASSERT_EQ(sintab[i], t[i]) << i;
}

TEST(Sintab, SampleDataHoldsTheEntryInTheFourthLibrary) {
    namespace fs = std::filesystem;
    // The random number keeps test runs at the same time out of each other's directory.
    fs::path dir =
        fs::temp_directory_path() / ("orbitane-sintab-" + std::to_string(std::random_device{}()));
    ASSERT_TRUE(databuild::write_sample_data(dir.string()));
    std::ifstream in(dir / "RAVADO4.ZID", std::ios::binary);
    std::vector<uint8_t> library((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    in.close();
    std::error_code ec;
    // With an error code, remove_all does not throw, so a failed cleanup does not fail the test.
    fs::remove_all(dir, ec);
    std::vector<uint8_t> entry = databuild::sintab_bytes();
    // A plain byte search finds the entry only if the library stores it unchanged and in one
    // piece.
    EXPECT_NE(std::search(library.begin(), library.end(), entry.begin(), entry.end()),
              library.end());
    const char name[] = "sintab";
    EXPECT_NE(std::search(library.begin(), library.end(), name, name + 6), library.end());
}

}  // namespace
