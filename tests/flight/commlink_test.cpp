// The talking heads on the data builder's faces: start-up keeps the
// officers' faces, the bridge draws them with their lines, and the left
// display's face comes with static and its two bars.
#include "flight/commlink.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/mfs.h"
#include "core/paths.h"
#include "flight/crew_messages.h"
#include "gfx2d/palette.h"
#include "gfx2d/poly.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "tests/gfx2d/draw_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/sample.h"

namespace {

class Commlink : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(databuild::write_sample_data(dir.path()));
        testing::internal::CaptureStdout();
        file_init();
        testing::internal::GetCapturedStdout();
        MfsSetLimits(512, 0);
        lib_frontend = lib_ids[LIB_SLOT_FRONTEND] = MFS_INIT(0, "ZRNLIB1A.RES");
        ASSERT_GT(lib_frontend, 0);
        draw_setup(1);
        scratch_bitmap_alloc();
        commlink_init();
    }
    void TearDown() override {
        crew_message_flush();
        mfs_reset();
        file_shutdown();
        for (int32_t& id : lib_ids) id = 0;
        lib_frontend = 0;
        plat_reset_for_tests();
    }
    int count_colour(int x0, int y0, int x1, int y1, uint8_t colour) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += pixel_at(x, y) == colour;
        return n;
    }
    TempDir dir;
};

// Officer 3's face (colour 108) fills its box at 448, 27; its line is drawn
// right-aligned at 447, 27 in colour 15.
TEST_F(Commlink, OfficerFaceAndLine) {
    officer_face_text(3, "CHANNEL OPEN");
    EXPECT_GT(count_colour(448, 27, 495, 82, 108), 1000);
    EXPECT_EQ(count_colour(448, 27, 495, 82, 104), 0);  // not another officer's
    EXPECT_GT(count_colour(300, 27, 447, 40, 15), 10);
    EXPECT_GOLDEN(golden_from_back_buffer(), "officer_face_text", 0xcfa57761u);
}

TEST_F(Commlink, FaceWithStaticAndBars) {
    EXPECT_EQ(face_draw(100, 300, 100, 250, 1, 0, 1), 0);  // nothing set
    MfsEntry* ce = MfsFindEntry(lib_frontend, "CE.CAF");
    ASSERT_NE(ce, nullptr);
    face_set(ce, 0, 0, -1, -1);
    EXPECT_EQ(face_draw(100, 300, 100, 250, 1, 0, 1), 1);
    const int clean = count_colour(100, 100, 300, 250, 100);
    EXPECT_GT(clean, 5000);
    EXPECT_EQ(count_colour(100, 100, 300, 250, 7), 0);     // no bars without values
    EXPECT_EQ(face_draw(100, 300, 100, 250, 1, 0, 1), 0);  // drawn once per face_set

    // Start-up's interference words: any pattern with bits in the low four.
    for (int i = 0; i < 97; ++i) noise_table[i] = int16_t((i * 7919) & 0x7FFF);
    for (int c = 0; c < 256; ++c) darken_remap[c] = uint8_t(c);
    draw_setup(1);
    face_set(ce, 1, 7, 30, 60);
    EXPECT_EQ(face_draw(100, 300, 100, 250, 1, 0, 1), 1);
    EXPECT_LT(count_colour(100, 100, 300, 250, 100), clean);  // static
    EXPECT_GT(count_colour(100, 100, 300, 250, 7), 20);       // the bars
    EXPECT_GOLDEN(golden_from_back_buffer(), "face_draw_static_bars", 0x8fc557d1u);
}

}  // namespace
