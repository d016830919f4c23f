#include "tools/databuild/palette_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int brightness(const std::vector<uint8_t>& p, int c) {
    return p[size_t(c) * 3] + p[size_t(c) * 3 + 1] + p[size_t(c) * 3 + 2];
}

// The DAC keeps 6 bits: a value over 63 would show as another colour. The
// shading tables take every block from dark to bright, and the text colours
// must stand out from black.
TEST(PaletteWriter, SixBitColoursInDarkToBrightBlocks) {
    for (const std::string& name :
         {std::string("DEFAULT"), std::string("DESERT"), std::string("GLACIER")}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> p =
            name == "DEFAULT" ? databuild::default_palette() : databuild::region_palette(name);
        ASSERT_EQ(p.size(), 768u);
        for (size_t i = 0; i < p.size(); ++i) ASSERT_LE(p[i], 63) << "byte " << i;
        struct Block {
            int first, count;
        } blocks[] = {{16, 48}, {64, 16}, {80, 16}, {96, 8}, {104, 8}};
        for (Block b : blocks)
            for (int c = b.first + 1; c < b.first + b.count; ++c)
                EXPECT_GE(brightness(p, c), brightness(p, c - 1)) << "colour " << c;
        for (int first = 112; first < 256; first += 16)
            for (int c = first + 1; c < first + 16; ++c)
                EXPECT_GE(brightness(p, c), brightness(p, c - 1)) << "colour " << c;
        // Greys are grey.
        for (int c = 64; c < 96; ++c) {
            EXPECT_EQ(p[size_t(c) * 3], p[size_t(c) * 3 + 1]);
            EXPECT_EQ(p[size_t(c) * 3], p[size_t(c) * 3 + 2]);
        }
        EXPECT_EQ(brightness(p, 0), 0);
        for (int c : {4, 7, 14, 15, 68, 111}) EXPECT_GE(brightness(p, c), 40) << "colour " << c;
    }
    // Region palettes differ from the default only in 160-255.
    std::vector<uint8_t> d = databuild::default_palette(), r = databuild::region_palette("DESERT");
    EXPECT_EQ(std::vector<uint8_t>(d.begin(), d.begin() + 480),
              std::vector<uint8_t>(r.begin(), r.begin() + 480));
    EXPECT_NE(std::vector<uint8_t>(d.begin() + 480, d.end()),
              std::vector<uint8_t>(r.begin() + 480, r.end()));
    EXPECT_TRUE(databuild::region_palette("NOSUCH").empty());
}

}  // namespace
