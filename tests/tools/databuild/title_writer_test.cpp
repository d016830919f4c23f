// The sample title picture: the game's fixed colours only, the eight bands
// where the title screen looks for clicks, and a PCX file that decodes back
// to the same picture.
#include "tools/databuild/title_writer.h"

#include <gtest/gtest.h>

#include "platform/gkit.h"
#include "platform/platform.h"

namespace {

constexpr uint8_t YELLOW = 14, WHITE = 15;

// Region palettes change only colours 160 to 255, so a picture that stays below 160 looks the same
// under each of them.
TEST(TitlePicture, FixedColoursOnly) {
    const std::vector<uint8_t> pixels = databuild::title_pixels();
    ASSERT_EQ(pixels.size(), size_t(640 * 480));
    for (size_t i = 0; i < pixels.size(); ++i)
        ASSERT_LT(pixels[i], 160) << "pixel " << i % 640 << "," << i / 640;
}

TEST(TitlePicture, EightLabelledBandsBetweenTheirBoundaries) {
    const std::vector<uint8_t> p = databuild::title_pixels();
    auto at = [&](int x, int y) { return p[size_t(y) * 640 + x]; };
    // The line colour is sampled from the picture, so the test fixes where the boundaries are but
    // not their colour.
    const uint8_t line = at(500, 262);
    // Eight bands need nine boundaries; the last is at 262 + 8 * 27 = 478, still inside the 480
    // rows.
    for (int band = 0; band <= 8; ++band) {
        const int y = 262 + band * 27;
        for (int x = 437; x < 632; ++x) ASSERT_EQ(at(x, y), line) << "boundary " << band;
    }
    for (int band = 0; band < 8; ++band) {
        const int top = 262 + band * 27;
        int letter = 0, label = 0;
        for (int y = top + 1; y < top + 27; ++y)
            for (int x = 437; x < 632; ++x) {
                // Each comparison adds 0 or 1, so these count pixels: yellow ones left of x = 470
                // for the letter, white ones from there on for the label.
                letter += at(x, y) == YELLOW && x < 470;
                label += at(x, y) == WHITE && x >= 470;
                ASSERT_NE(at(x, y), line) << "band " << band << " at " << x << "," << y;
            }
        EXPECT_GT(letter, 20) << "band " << band;
        EXPECT_GT(label, 60) << "band " << band;
    }
}

TEST(TitlePicture, PcxDecodesToThePicture) {
    ASSERT_TRUE(plat_init());
    const std::vector<uint8_t> file = databuild::title_picture();
    // The title uses no colour from 160 up, so a pixel the decoder leaves at 255 cannot pass for a
    // right one.
    std::vector<uint8_t> decoded(640 * 480, 255);
    // The buffer draws into the memory of decoded, which must therefore outlive it and is compared
    // after the release.
    const int buffer = gk_vb_define(decoded.data(), 640, 480);
    ASSERT_GT(buffer, 0);
    gk_vb_open(buffer);
    gk_move(0, 0);
    EXPECT_EQ(gk_pcx_decode(file.data(), file.size()), GK_PCX_OK);
    gk_vb_close();
    gk_vb_release(buffer);
    EXPECT_EQ(decoded, databuild::title_pixels());
}

}  // namespace
