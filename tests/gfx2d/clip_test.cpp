#include "gfx2d/clip.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "gfx2d/screen.h"

namespace {

TEST(ClipLine, CohenSutherlandAgainstTheScreen) {
    clip_rect = {0, 319, 0, 199};
    struct Case {
        std::array<int32_t, 4> in;
        int32_t outside;
        std::array<int32_t, 4> out;  // checked only when a piece remains
    } cases[] = {
        {{-10, 5, 10, 5}, 0, {0, 5, 10, 5}},
        {{-20, 5, -10, 5}, 1, {}},
        {{10, 20, 300, 150}, 0, {10, 20, 300, 150}},  // inside: untouched, same order
        // Once the first point is inside the clipper swaps the points, so a
        // line clipped at its second end comes back reversed ...
        {{5, 5, 400, 5}, 0, {319, 5, 5, 5}},
        // ... and one clipped at its first end too, after the swap.
        {{400, 5, 5, 5}, 0, {319, 5, 5, 5}},
        {{5, -10, 5, 300}, 0, {5, 199, 5, 0}},
        // Below is tried before right, products in 64 bits, quotients
        // truncated toward zero.
        {{-10, -10, 330, 210}, 0, {313, 199, 5, 0}},
        // Outside in different directions, yet missing the corner.
        {{-10, 5, 5, -10}, 1, {}},
        {{400, 300, 500, 250}, 1, {}},
        {{INT32_MIN, 100, INT32_MAX, 100}, 0, {319, 100, 0, 100}},
        // Far off the screen the products outgrow 64 bits.
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 0, {199, 199, 0, 0}},
        {{INT32_MAX, INT32_MIN + 200, INT32_MIN + 200, INT32_MAX}, 0, {0, 199, 199, 0}},
        {{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX}, 1, {}},  // x + y = -1 misses
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.in[0] << ", " << c.in[1] << ")-(" << c.in[2]
                                        << ", " << c.in[3] << ")");
        ASSERT_EQ(clip_line(c.in[0], c.in[1], c.in[2], c.in[3]), c.outside);
        if (!c.outside) {
            std::array<int32_t, 4> got = {line_clip_out[0], line_clip_out[1], line_clip_out[2],
                                          line_clip_out[3]};
            EXPECT_EQ(got, c.out);
        }
    }
}

TEST(ClipLine, ClipsToASmallRectangle) {
    clip_rect = {100, 109, 50, 59};
    EXPECT_EQ(clip_line(90, 40, 120, 70), 0);
    EXPECT_EQ(line_clip_out[0], 109);
    EXPECT_EQ(line_clip_out[1], 59);
    EXPECT_EQ(line_clip_out[2], 100);
    EXPECT_EQ(line_clip_out[3], 50);
    EXPECT_EQ(clip_line(99, 60, 110, 60), 1);
}

TEST(ClipRect, ResetSaveRestore) {
    hires = 1;
    init_graph_mode();
    clip_reset();
    int32_t saved[4];
    clip_save(saved);
    EXPECT_EQ(saved[0], 0);
    EXPECT_EQ(saved[1], 639);
    EXPECT_EQ(saved[2], 0);
    EXPECT_EQ(saved[3], 479);
    clip_rect = {1, 2, 3, 4};
    clip_restore(saved);
    EXPECT_EQ(clip_rect.xmax, 639);
    EXPECT_EQ(clip_rect.ymax, 479);
    hires = 0;
    init_graph_mode();
    clip_reset();
    EXPECT_EQ(clip_rect.xmax, 319);
    EXPECT_EQ(clip_rect.ymax, 199);
}

}  // namespace
