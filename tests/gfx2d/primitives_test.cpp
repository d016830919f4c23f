#include "gfx2d/primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "tests/gfx2d/draw_fixture.h"

namespace {

using Primitives = DrawTest;

TEST_F(Primitives, HorizontalSpansInEitherOrder) {
    draw_hline(5, 9, 3, 20);
    draw_hline(9, 5, 4, 21);
    draw_hline(7, 7, 6, 22);
    draw_hline(-5, 400, 10, 23);  // off-screen ends stay on the screen
    expect_span(5, 9, 3, 20);
    expect_span(5, 9, 4, 21);
    expect_pixel(7, 6, 22);
    expect_span(0, 319, 10, 23);
    draw_hline_halftone(0, 3, 0, 30);
    draw_hline_halftone(3, 0, 1, 31);
    expect_pixel(0, 0, 30);
    expect_pixel(2, 0, 30);
    expect_pixel(1, 1, 31);
    expect_pixel(3, 1, 31);
    draw_hline(0, 5, -1, 40);  // rows off the screen draw nothing
    draw_hline(0, 5, 200, 40);
    EXPECT_FRAMES_EQUAL(golden_from_back_buffer(), expected, "hline");
}

// A line is right when it has one pixel per step of its longer axis, each
// within half a pixel of the true line, both ends included.
void expect_digital_line(int x0, int y0, int x1, int y1, const char* what) {
    auto pixels = drawn_pixels();
    int dx = x1 - x0, dy = y1 - y0;
    bool x_major = std::abs(dx) >= std::abs(dy);
    int major = x_major ? std::abs(dx) : std::abs(dy);
    EXPECT_EQ(int(pixels.size()), major + 1) << what;
    EXPECT_TRUE(pixels.count({x0, y0})) << what;
    EXPECT_TRUE(pixels.count({x1, y1})) << what;
    std::map<int, int> across;
    for (auto [x, y] : pixels) {
        int along = x_major ? x : y;
        across[along]++;
        if (major == 0) continue;
        double t = x_major ? double(x - x0) / dx : double(y - y0) / dy;
        double exact = x_major ? y0 + t * dy : x0 + t * dx;
        double got = x_major ? y : x;
        EXPECT_LE(std::fabs(got - exact), 0.5) << what << " pixel " << x << "," << y;
    }
    for (auto [along, n] : across) EXPECT_EQ(n, 1) << what << " at " << along;
}

TEST_F(Primitives, LinesAreDigitalStraightLinesInBothModes) {
    struct Case {
        int x0, y0, x1, y1;
    } cases[] = {
        {10, 10, 40, 17}, {40, 17, 10, 10}, {5, 50, 9, 90}, {60, 5, 20, 30},   {0, 0, 199, 199},
        {30, 30, 31, 60}, {3, 8, 12, 8},    {7, 3, 7, 19},  {100, 40, 90, 41}, {50, 50, 50, 50},
    };
    for (int mode : {0, 1})
        for (const Case& c : cases) {
            restart(mode);
            draw_line(c.x0, c.y0, c.x1, c.y1, 44, 0);
            std::string what = "mode " + std::to_string(mode) + " line " + std::to_string(c.x0) +
                               "," + std::to_string(c.y0) + " " + std::to_string(c.x1) + "," +
                               std::to_string(c.y1);
            expect_digital_line(c.x0, c.y0, c.x1, c.y1, what.c_str());
            for (auto p : drawn_pixels()) EXPECT_EQ(pixel_at(p.first, p.second), 44) << what;
        }
}

// A fan of lines in every direction, pinned per mode: the 640 x 480 walk
// starts at the upper end, the 320 x 200 one works in from both ends, and
// they settle half-way pixels differently.
TEST_F(Primitives, LineFanInBothModes) {
    struct Case {
        int32_t mode;
        uint32_t golden;
        const char* name;
    } cases[] = {{0, 0xa1b8e3d8u, "line_fan_lowres"}, {1, 0x85d56e9fu, "line_fan_hires"}};
    for (const Case& c : cases) {
        restart(c.mode);
        for (int k = 0; k < 24; ++k) {
            int dx = (k % 6) * 9 - 22, dy = (k / 6) * 13 - 20;
            draw_line(100, 100, 100 + 3 * dx, 100 + 3 * dy, 16 + k, 0);
        }
        EXPECT_GOLDEN(golden_from_back_buffer(), c.name, c.golden);
    }
}

TEST_F(Primitives, ClippedLinesStayInsideTheClipRectangle) {
    clip_rect = {20, 60, 10, 40};
    draw_line(0, 0, 100, 50, 9, 1);
    draw_line(0, 100, 5, 120, 9, 1);  // wholly outside
    auto pixels = drawn_pixels();
    EXPECT_FALSE(pixels.empty());
    for (auto [x, y] : pixels) {
        EXPECT_GE(x, 20);
        EXPECT_LE(x, 60);
        EXPECT_GE(y, 10);
        EXPECT_LE(y, 40);
    }
    // Unclipped lines leaving the screen drop the pixels off it.
    restart(0);
    draw_line(-50, -20, 400, 300, 9, 0);
    EXPECT_FALSE(drawn_pixels().empty());
}

TEST_F(Primitives, TexturedLineStartsAtTheUpperEnd) {
    uint8_t pattern[64];
    for (int i = 0; i < 64; ++i) pattern[i] = uint8_t(100 + i);
    draw_line_textured(10, 20, 13, 10, pattern, 0);  // upper end is the second
    EXPECT_EQ(pixel_at(13, 10), 100);
    EXPECT_EQ(pixel_at(10, 20), 110);
    draw_line_textured(40, 5, 30, 5, pattern, 0);  // horizontal: the first end
    EXPECT_EQ(pixel_at(40, 5), 100);
    EXPECT_EQ(pixel_at(35, 5), 105);
    EXPECT_EQ(pixel_at(30, 5), 110);
    draw_line_textured(60, 30, 60, 25, pattern, 0);
    EXPECT_EQ(pixel_at(60, 25), 100);
    EXPECT_EQ(pixel_at(60, 30), 105);
    // Clipped: the pattern starts at the end left after clipping.
    clip_rect = {0, 319, 50, 199};
    draw_line_textured(80, 40, 80, 60, pattern, 1);
    EXPECT_EQ(pixel_at(80, 50), 100);
    EXPECT_EQ(pixel_at(80, 60), 110);
    EXPECT_EQ(pixel_at(80, 49), DRAW_BACKGROUND);
}

TEST_F(Primitives, RectanglesBracketsAndFilledBoxes) {
    draw_rect(2, 3, 6, 8, 50, 0);
    expect_span(2, 6, 3, 50);
    expect_span(2, 6, 8, 50);
    for (int y = 3; y <= 8; ++y) {
        expect_pixel(2, y, 50);
        expect_pixel(6, y, 50);
    }
    // Width 10: ticks of one pixel; width 64: two.
    draw_corner_brackets(20, 10, 30, 14, 51, 0);
    draw_corner_brackets(40, 20, 104, 25, 52, 0);
    for (int y = 10; y <= 14; ++y) {
        expect_pixel(20, y, 51);
        expect_pixel(30, y, 51);
    }
    for (int y : {10, 14}) {
        expect_pixel(21, y, 51);
        expect_pixel(29, y, 51);
    }
    for (int y = 20; y <= 25; ++y) {
        expect_pixel(40, y, 52);
        expect_pixel(104, y, 52);
    }
    for (int y : {20, 25}) {
        expect_span(40, 42, y, 52);
        expect_span(102, 104, y, 52);
    }
    fill_rect(10, 40, 14, 42, 53, 0);
    fill_rect(12, 44, 10, 45, 54, 0);  // ends in either order
    fill_rect(0, 50, 5, 49, 55, 0);    // y0 > y1: nothing
    for (int y = 40; y <= 42; ++y) expect_span(10, 14, y, 53);
    for (int y = 44; y <= 45; ++y) expect_span(10, 12, y, 54);
    clip_rect = {100, 104, 60, 61};
    fill_rect(90, 55, 200, 70, 56, 1);
    for (int y = 60; y <= 61; ++y) expect_span(100, 104, y, 56);
    clip_reset();
    fill_rect(310, 195, 400, 300, 57, 0);  // unclipped, cut at the screen
    for (int y = 195; y <= 199; ++y) expect_span(310, 319, y, 57);
    EXPECT_FRAMES_EQUAL(golden_from_back_buffer(), expected, "rects");
}

TEST_F(Primitives, CirclesAndDiscs) {
    draw_circle(50, 50, 0, 60);
    EXPECT_EQ(drawn_pixels(), (std::set<std::pair<int, int>>{{50, 50}}));
    draw_circle(10, 10, -3, 60);  // negative radius: nothing
    fill_circle(10, 10, -3, 60);
    EXPECT_EQ(drawn_pixels().size(), 1u);

    restart(0);
    draw_circle(100, 100, 20, 61);
    auto outline = drawn_pixels();
    for (auto [x, y] : outline) {
        double r = std::hypot(x - 100, y - 100);
        EXPECT_NEAR(r, 20.0, 1.0) << x << "," << y;
        EXPECT_TRUE(outline.count({200 - x, y}) && outline.count({x, 200 - y}) &&
                    outline.count({100 + (y - 100), 100 + (x - 100)}))
            << "not symmetric at " << x << "," << y;
    }
    EXPECT_GOLDEN(golden_from_back_buffer(), "circle_r20", 0x391024eeu);

    // The disc covers its outline and has no holes.
    fill_circle(100, 100, 20, 62);
    for (auto [x, y] : outline) EXPECT_EQ(pixel_at(x, y), 62) << x << "," << y;
    for (int y = 80; y <= 120; ++y) {
        int first = -1, last = -1, count = 0;
        for (int x = 70; x <= 130; ++x)
            if (pixel_at(x, y) == 62) {
                if (first < 0) first = x;
                last = x;
                ++count;
            }
        EXPECT_EQ(count, last - first + 1) << "row " << y;
    }

    // Half-tone: the same disc on the even pixels only.
    restart(0);
    fill_circle(100, 100, 20, 62);
    auto full = drawn_pixels();
    restart(0);
    fill_circle(100, 100, 20, 62 | FILL_HALFTONE);
    std::set<std::pair<int, int>> even;
    for (auto [x, y] : full)
        if ((x + y) % 2 == 0) even.insert({x, y});
    EXPECT_EQ(drawn_pixels(), even);
}

TEST_F(Primitives, CirclesClipPerPixelAndPerSpan) {
    clip_rect = {0, 105, 0, 95};
    draw_circle(100, 100, 20, 61);
    for (auto [x, y] : drawn_pixels()) {
        EXPECT_LE(x, 105);
        EXPECT_LE(y, 95);
    }
    restart(0);
    draw_circle(100, 100, 20, 61);
    auto whole = drawn_pixels();
    restart(0);
    clip_rect = {0, 105, 0, 95};
    draw_circle(100, 100, 20, 61);
    std::set<std::pair<int, int>> inside;
    for (auto p : whole)
        if (p.first <= 105 && p.second <= 95) inside.insert(p);
    EXPECT_EQ(drawn_pixels(), inside);

    restart(0);
    clip_rect = {95, 319, 0, 199};
    fill_circle(100, 100, 10, 62);
    for (auto [x, y] : drawn_pixels()) EXPECT_GE(x, 95);
    EXPECT_EQ(pixel_at(95, 100), 62);
    // A disc over the screen corner keeps to the screen.
    restart(0);
    fill_circle(0, 0, 30, 62);
    draw_circle(319, 199, 30, 63);
    EXPECT_EQ(pixel_at(0, 0), 62);
}

TEST_F(Primitives, WideEllipseIsTwiceAsWideAsHigh) {
    draw_ellipse_wide(160, 100, 20, 70);
    auto pixels = drawn_pixels();
    int xmin = 999, xmax = -1, ymin = 999, ymax = -1;
    for (auto [x, y] : pixels) {
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
        double e = std::pow((x - 160) / 40.0, 2) + std::pow((y - 100) / 20.0, 2);
        EXPECT_NEAR(e, 1.0, 0.12) << x << "," << y;
    }
    EXPECT_EQ(xmin, 120);
    EXPECT_EQ(xmax, 200);
    EXPECT_EQ(ymin, 80);
    EXPECT_EQ(ymax, 120);
    EXPECT_GOLDEN(golden_from_back_buffer(), "ellipse_wide", 0x7f458a0du);
}

TEST_F(Primitives, FilledPolygonFromRowColumnPairs) {
    // The caller's way to clear a box: four corners and the first again,
    // row first.
    const int32_t box[] = {10, 20, 10, 30, 15, 30, 15, 20, 10, 20};
    fill_polygon_xy(5, 40, box);
    for (int y = 10; y <= 15; ++y) expect_span(20, 30, y, 40);
    EXPECT_FRAMES_EQUAL(golden_from_back_buffer(), expected, "polygon_xy_box");
    // Colours 1..15 are entry 32 of their ramp; 16 and above unchanged.
    const int32_t tri[] = {50, 50, 50, 60, 55, 55};
    fill_polygon_xy(3, 3, tri);
    EXPECT_EQ(pixel_at(55, 50), ramp_table[3][32]);
    fill_polygon_xy(7, 40, box);  // too many points: nothing
}

TEST_F(Primitives, OneBitMasks) {
    uint32_t mask[] = {3, 0xFFFFFFFFu, 0x80000001u, 0x00F00000u};
    // At x = -8 only bits 23..0 show, at columns 0..23.
    draw_mask32(-8, 0, 80, mask, 0);
    expect_span(0, 23, 0, 80);
    expect_pixel(23, 1, 80);
    expect_span(0, 3, 2, 80);
    // At the right edge the low bits go.
    draw_mask32(300, 10, 81, mask, 0);
    expect_span(300, 319, 10, 81);
    expect_pixel(300, 11, 81);
    expect_span(308, 311, 12, 81);
    // Rows above the screen are skipped, rows below it end the mask.
    draw_mask32(100, -2, 82, mask, 0);
    expect_span(108, 111, 0, 82);
    draw_mask32(100, 198, 83, mask, 0);
    expect_span(100, 131, 198, 83);
    expect_pixel(100, 199, 83);
    expect_pixel(131, 199, 83);
    draw_mask32(-32, 50, 84, mask, 0);  // wholly off the screen
    draw_mask32(320, 50, 84, mask, 0);
    EXPECT_FRAMES_EQUAL(golden_from_back_buffer(), expected, "mask32");

    restart(0);
    uint32_t small[] = {1, 0xA0000000u};
    draw_mask32(10, 20, 85, small, 1);
    for (int y : {20, 21}) {
        expect_span(10, 11, y, 85);
        expect_span(14, 15, y, 85);
    }
    EXPECT_FRAMES_EQUAL(golden_from_back_buffer(), expected, "mask32_doubled");
}

}  // namespace
