// The profiler's bar display, drawn over the view with fill_rect and
// draw_text.
#include "flight/profiler_draw.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/fixed.h"
#include "core/profiler.h"
#include "gfx2d/clip.h"
#include "gfx2d/palette.h"
#include "gfx2d/screen.h"
#include "tests/support/golden.h"

namespace {

constexpr uint8_t BACKGROUND = 0xEE;

// Loads a palette whose entries pack red, green and blue in 3, 3 and 2 bits, scaled so that full
// intensity is 63 in each channel: index 0xEE gives 63, 27, 42. Clearing every counter before five
// are set keeps 40 the largest value, which the expected bar lengths divide by.
void setup(int32_t mode) {
    hires = mode;
    init_graph_mode();
    clip_reset();
    for (int c = 0; c < 256; ++c) {
        palette[c][0] = uint8_t(((c >> 5) & 7) * 9);
        palette[c][1] = uint8_t(((c >> 2) & 7) * 9);
        palette[c][2] = uint8_t((c & 3) * 21);
    }
    std::memset(back_buffer, BACKGROUND, BACK_BUFFER_SIZE);
    for (int32_t& c : profile_counters) c = 0;
    profile_counters[RENDER_STAGE_OTHER] = 10;
    profile_counters[RENDER_STAGE_TMAP] = 20;
    profile_counters[RENDER_STAGE_FILLS] = 40;  // the largest: a full-width bar
    profile_counters[RENDER_STAGE_TEXT] = 7;
    profile_counters[RENDER_STAGE_PTE] = 3;
}

TEST(ProfilerDraw, BarsScaleToTheLargestStageInBothModes) {
    struct Case {
        int32_t mode;
        int row_step, bar_height;
        uint32_t golden;
        const char* name;
    } cases[] = {
        {0, 6, 4, 0x37d214bcu, "profile_draw_lowres"},
        {1, 12, 8, 0x2d1eabb0u, "profile_draw_hires"},
    };
    for (const Case& c : cases) {
        setup(c.mode);
        profile_paused = 0;
        profile_draw();
        EXPECT_EQ(profile_paused, 0) << "counting resumes after the draw";
        // Bars longer than their labels, so their ends show.
        for (int stage :
             {int(RENDER_STAGE_OTHER), int(RENDER_STAGE_TMAP), int(RENDER_STAGE_FILLS)}) {
            int y = stage * c.row_step + c.bar_height;  // the bar's last row
            // A stage with half the largest count, 20 of 40, must end about halfway across the
            // screen.
            int end = fix_muldiv(screen_width - 1, profile_counters[stage], 40);
            EXPECT_EQ(row_table[y][end], 2) << c.name << " stage " << stage;
            // The bar for the count of 40 ends at screen_width - 1, so there is no pixel to its
            // right and the background check has to be skipped.
            if (end + 1 < screen_width) {
                EXPECT_EQ(row_table[y][end + 1], BACKGROUND) << c.name << " stage " << stage;
            }
        }
        EXPECT_GOLDEN(golden_from_back_buffer(), c.name, c.golden);
    }
}

TEST(ProfilerDraw, NothingCountedDrawsNothing) {
    setup(0);
    // Undoes the counts from setup. With the largest count at zero there is nothing to scale by,
    // and not even a label may touch the screen.
    for (int32_t& c : profile_counters) c = 0;
    profile_draw();
    for (size_t i = 0; i < size_t(screen_width) * size_t(screen_height); ++i)
        ASSERT_EQ(back_buffer[i], BACKGROUND) << i;
}

}  // namespace
