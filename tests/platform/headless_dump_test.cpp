// The headless layer's refresh dumps: each dumped refresh shows what video
// memory held at that refresh, whether it was presented anew or unchanged,
// and also after a reset of the layer starts its counts again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/testsupport.h"
#include "tests/support/platform_png.h"

namespace fs = std::filesystem;

namespace {

// 200 polls are 200 ms of the virtual clock: 14 refreshes, the last dumped.
uint32_t colour_after_polls(const fs::path& dir, int refresh, int x, int y) {
    for (int i = 0; i < 200; ++i) plat_poll();
    char name[32];
    std::snprintf(name, sizeof name, "refresh-%06d.png", refresh);
    TestPicture p;
    EXPECT_TRUE(test_png_read((dir / name).string(), &p)) << name;
    return p.pixels.empty() ? 0xFFFFFFFFu : p.at(x, y);
}

void paint(int x, int colour) {
    const uint8_t rgb[3] = {63, 0, 0};
    plat_dac_write(colour, 1, rgb);
    plat_video_memory()[x] = uint8_t(colour);
}

TEST(HeadlessDump, EveryDumpShowsItsRefreshAndAResetStartsAfresh) {
    const fs::path dir = fs::current_path() / "headless_dump_frames";
    fs::remove_all(dir);
    setenv("ORBITANE_DUMP", dir.c_str(), 1);
    setenv("ORBITANE_DUMP_EVERY", "14", 1);
    ASSERT_TRUE(plat_init());
    ASSERT_EQ(plat_backend(), PLAT_HEADLESS);
    plat_reset_for_tests();

    // One present: a red pixel at column 5.
    ASSERT_TRUE(plat_video_mode_set(PLAT_MODE_320x200));
    paint(5, 7);
    EXPECT_EQ(colour_after_polls(dir, 14, 5, 0), 0xFF0000u);
    // Nothing changed: the next dump shows the same picture.
    EXPECT_EQ(colour_after_polls(dir, 28, 5, 0), 0xFF0000u);
    EXPECT_EQ(plat_video_present_count(), 1u);

    // After a reset the counts start again, one present as before, and the
    // dump shows the new picture, not the one kept from before the reset.
    plat_reset_for_tests();
    ASSERT_TRUE(plat_video_mode_set(PLAT_MODE_320x200));
    paint(9, 7);
    EXPECT_EQ(colour_after_polls(dir, 14, 9, 0), 0xFF0000u);
    EXPECT_EQ(plat_video_present_count(), 1u);
    EXPECT_EQ(colour_after_polls(dir, 28, 5, 0), 0u);
    // A changed pixel shows in the next dump.
    plat_video_memory()[9] = 0;
    EXPECT_EQ(colour_after_polls(dir, 42, 9, 0), 0u);

    plat_reset_for_tests();
    fs::remove_all(dir);
}

}  // namespace
