// A back buffer ready for drawing tests: a mode, the whole screen as clip
// rectangle, a palette that tells colours apart in the failure pictures, and
// the shading tables.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include "gfx2d/clip.h"
#include "gfx2d/palette.h"
#include "gfx2d/poly.h"
#include "gfx2d/screen.h"
#include "tests/support/golden.h"

constexpr uint8_t DRAW_BACKGROUND = 0xEE;

inline void draw_setup(int32_t mode) {
    hires = mode;
    init_graph_mode();
    clip_reset();
    for (int c = 0; c < 256; ++c) {
        palette[c][0] = uint8_t(((c >> 5) & 7) * 9);
        palette[c][1] = uint8_t(((c >> 2) & 7) * 9);
        palette[c][2] = uint8_t((c & 3) * 21);
    }
    init_gmap();
    std::memset(back_buffer, DRAW_BACKGROUND, BACK_BUFFER_SIZE);
}

inline uint8_t pixel_at(int x, int y) {
    return row_table[y][x];
}

// Every pixel that is not the background.
inline std::set<std::pair<int, int>> drawn_pixels() {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (row_table[y][x] != DRAW_BACKGROUND) out.insert({x, y});
    return out;
}

class DrawTest : public ::testing::Test {
   protected:
    void SetUp() override {
        draw_setup(0);
        expected = golden_from_back_buffer();
    }
    void expect_pixel(int x, int y, uint8_t colour) {
        expected.pixels[size_t(y) * size_t(screen_width) + size_t(x)] = colour;
    }
    void expect_span(int x0, int x1, int y, uint8_t colour) {
        for (int x = x0; x <= x1; ++x) expect_pixel(x, y, colour);
    }
    void restart(int32_t mode) {
        draw_setup(mode);
        expected = golden_from_back_buffer();
    }
    GoldenFrame expected;
};
