#include "gfx2d/blit.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "core/profiler.h"
#include "gfx2d/screen.h"
#include "tests/support/golden.h"

namespace {

// A 4 x 4 bitmap: colour 10 * row + column + 1, with holes (colour 0) on the
// diagonal.
struct Bitmap {
    uint8_t pixels[4][4];
    const uint8_t* rows[4];
    Bitmap() {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) pixels[y][x] = x == y ? 0 : uint8_t(10 * y + x + 1);
            rows[y] = pixels[y];
        }
    }
};

constexpr uint8_t BACKGROUND = 0xEE;

class Blit : public ::testing::Test {
   protected:
    void SetUp() override {
        hires = 0;
        init_graph_mode();
        std::memset(back_buffer, BACKGROUND, BACK_BUFFER_SIZE);
        expected = golden_from_back_buffer();
    }
    void expect_pixel(int x, int y, uint8_t colour) {
        expected.pixels[size_t(y) * 320 + size_t(x)] = colour;
    }
    // What the blit must give: destination pixel (x, y) of the rectangle
    // shows source (column_of(x), row_of(y)) unless it is 0.
    template <class Col, class Row>
    void expect_rect(int left, int right, int top, int bottom, Col column_of, Row row_of) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                if (x < 0 || x >= 320 || y < 0 || y >= 200) continue;
                uint8_t c = bitmap.pixels[row_of(y)][column_of(x)];
                if (c) expect_pixel(x, y, c);
            }
    }
    Bitmap bitmap;
    GoldenFrame expected;
};

TEST_F(Blit, OneToOneKeepsColourZeroTransparent) {
    blit_scaled(20, 23, 10, 13, 0, 3, 0, 3, bitmap.rows);
    expect_rect(
        10, 13, 20, 23, [](int x) { return x - 10; }, [](int y) { return y - 20; });
    EXPECT_FRAMES_EQUAL(golden_from_back_buffer(), expected, "blit_one_to_one");
}

TEST_F(Blit, DoubledAndMirrored) {
    // 8 x 8 from 4 x 4: every source pixel twice each way.
    blit_scaled(50, 57, 100, 107, 0, 3, 0, 3, bitmap.rows);
    expect_rect(
        100, 107, 50, 57, [](int x) { return (x - 100) / 2; }, [](int y) { return (y - 50) / 2; });
    // Mirrored left to right and top to bottom.
    blit_scaled(0, 3, 200, 203, 3, 0, 3, 0, bitmap.rows);
    expect_rect(
        200, 203, 0, 3, [](int x) { return 203 - x; }, [](int y) { return 3 - y; });
    // Shrunk to 2 x 2: the corner columns and rows.
    blit_scaled(100, 101, 300, 301, 0, 3, 0, 3, bitmap.rows);
    expect_rect(
        300, 301, 100, 101, [](int x) { return (x - 300) * 3; },
        [](int y) { return (y - 100) * 3; });
    EXPECT_FRAMES_EQUAL(golden_from_back_buffer(), expected, "blit_scaled");
    EXPECT_GOLDEN(golden_from_back_buffer(), "blit_scaled", 0x975713e5u);
}

TEST_F(Blit, SinglePixel) {
    blit_scaled(7, 7, 9, 9, 2, 2, 1, 1, bitmap.rows);  // source (1, 2): colour 22
    expect_pixel(9, 7, 22);
    blit_scaled(8, 8, 9, 9, 1, 1, 1, 1, bitmap.rows);  // source (1, 1) is 0: nothing
    EXPECT_FRAMES_EQUAL(golden_from_back_buffer(), expected, "blit_single_pixel");
}

TEST_F(Blit, NothingOutsideTheScreenOrForAnInvertedRectangle) {
    struct Case {
        int32_t top, bottom, left, right;
    } nothing[] = {{10, 13, 13, 10},
                   {13, 10, 10, 13},
                   {10, 10, 11, 10},
                   {0, 2000, 0, 3},
                   {INT32_MAX - 2, INT32_MAX, 0, 3},
                   {-100, -97, 0, 3},
                   {0, 3, 400, 403},
                   {INT32_MIN, INT32_MIN + 3, INT32_MIN, INT32_MIN + 3}};
    for (const Case& c : nothing)
        blit_scaled(c.top, c.bottom, c.left, c.right, 0, 3, 0, 3, bitmap.rows);
    // Half off the top-left corner and half off the bottom-right corner: the
    // source still maps over the whole rectangle.
    blit_scaled(-2, 1, -2, 1, 0, 3, 0, 3, bitmap.rows);
    expect_rect(
        -2, 1, -2, 1, [](int x) { return x + 2; }, [](int y) { return y + 2; });
    blit_scaled(198, 201, 318, 321, 0, 3, 0, 3, bitmap.rows);
    expect_rect(
        318, 321, 198, 201, [](int x) { return x - 318; }, [](int y) { return y - 198; });
    EXPECT_FRAMES_EQUAL(golden_from_back_buffer(), expected, "blit_clipped");
    // Rows past the picture stay as they were.
    EXPECT_EQ(back_buffer[320 * 200], BACKGROUND);
}

TEST_F(Blit, RestoresTheRenderStage) {
    render_stage = RENDER_STAGE_FILLM;
    blit_scaled(0, 3, 0, 3, 0, 3, 0, 3, bitmap.rows);
    EXPECT_EQ(render_stage, RENDER_STAGE_FILLM);
    render_stage = RENDER_STAGE_OTHER;
}

}  // namespace
