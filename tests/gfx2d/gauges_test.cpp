#include "gfx2d/gauges.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/gfx2d/draw_fixture.h"

namespace {

using Gauges = DrawTest;

TEST_F(Gauges, SegmentColoursFollowTheTwoPercentages) {
    struct Case {
        int32_t p1, p2;
        uint8_t want[4];
    } cases[] = {
        {0, 0, {64, 64, 64, 64}},
        {100, 100, {10, 10, 10, 10}},
        {50, 75, {10, 10, 95, 64}},
        {0, 100, {95, 95, 95, 95}},
        {25, 25, {10, 64, 64, 64}},
        {-10, 250, {95, 95, 95, 95}},  // out-of-range percentages stay in the record
    };
    // Four 3 x 2 segments side by side, then a pair past the record's end that
    // a full gauge must not reach.
    const int32_t gauge[] = {4, 3, 2, 10, 10, 20, 10, 30, 10, 40, 10, /* past the end */ 100, 100};
    for (const Case& c : cases) {
        restart(0);
        draw_bar_gauge(gauge, c.p1, c.p2);
        for (int s = 0; s < 4; ++s) {
            int x = gauge[3 + 2 * s], y = gauge[4 + 2 * s];
            for (int dy = 0; dy <= 2; ++dy)
                for (int dx = 0; dx <= 3; ++dx)
                    EXPECT_EQ(pixel_at(x + dx, y + dy), c.want[s])
                        << "p1 " << c.p1 << " p2 " << c.p2 << " segment " << s;
        }
        EXPECT_EQ(pixel_at(100, 100), DRAW_BACKGROUND) << "p1 " << c.p1 << " p2 " << c.p2;
    }
}

TEST_F(Gauges, TricolourBarSplitsItsWidth) {
    draw_tricolour_bar(10, 5, 30, 8, 25, 50);  // a = 5, b = 10
    for (int y = 5; y <= 8; ++y) {
        expect_span(10, 14, y, 10);
        expect_span(15, 19, y, 95);
        expect_span(20, 30, y, 64);
    }
    EXPECT_FRAMES_EQUAL(golden_from_back_buffer(), expected, "tricolour_bar");
}

TEST_F(Gauges, SevenSegmentDigits) {
    // Points on the centre line of each segment, in bit order.
    const int cx = 50, cy = 50, a = 5, b = 10;
    const std::pair<int, int> centre[7] = {
        {cx, cy - b},          // 0x01 top
        {cx + a, cy - b / 2},  // 0x02 upper right
        {cx + a, cy + b / 2},  // 0x04 lower right
        {cx, cy + b},          // 0x08 bottom
        {cx - a, cy + b / 2},  // 0x10 lower left
        {cx - a, cy - b / 2},  // 0x20 upper left
        {cx, cy},              // 0x40 middle
    };
    for (int digit = 0; digit <= 9; ++digit) {
        restart(0);
        draw_seven_segment(cx, cy, 2 * a, 2 * b, digit);
        for (int bit = 0; bit < 7; ++bit) {
            bool lit = seven_segment_masks[digit] & (1 << bit);
            EXPECT_EQ(pixel_at(centre[bit].first, centre[bit].second), lit ? 79 : 64)
                << "digit " << digit << " segment " << bit;
        }
    }
    EXPECT_EQ(seven_segment_masks[8], 0x7F);
    EXPECT_EQ(seven_segment_masks[1], 0x06);

    restart(0);
    for (int digit = 0; digit <= 9; ++digit)
        draw_seven_segment(20 + 28 * digit, 100, 14, 30, digit);
    EXPECT_GOLDEN(golden_from_back_buffer(), "seven_segment_digits", 0x6e228e24u);
}

}  // namespace
