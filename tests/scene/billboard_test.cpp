#include "scene/billboard.h"

#include <gtest/gtest.h>

#include <set>

#include "core/random.h"
#include "gfx2d/screen.h"
#include "scene/model_face.h"
#include "scene/stages.h"
#include "scene/view.h"
#include "tests/gfx2d/draw_fixture.h"
#include "tests/scene/scene_fixture.h"

using namespace scene_test;

namespace {

constexpr int32_t ONE = 0x40000000;

class Billboards : public ::testing::Test {
   protected:
    void SetUp() override {
        draw_setup(0);
        view_centre_x = view_scale_x = 160;
        view_centre_y = view_scale_y = 100;
        camera_position = {0, 0, 0};
    }
    TestGroup t;
};

TEST_F(Billboards, SquareHalfSizeFromRegionAndModelGroups) {
    // Points past the group's vertices are fine while inside the buffer.
    ModelFace& f = t.add_face(FACE_ANIMATED, {100, 101, 102, 103, 100}, {0, 0, 0}, 5);
    f.header_vector = {10, 20, 1000};
    struct Case {
        int32_t unscaled;
        int32_t half;
    };
    for (const Case c : {Case{0, 160}, Case{1, 5}}) {
        ASSERT_EQ(billboard_square(vertex_buffer, &f, c.unscaled), 5);
        const int32_t expect[4][2] = {{10 - c.half, 20 + c.half},
                                      {10 + c.half, 20 + c.half},
                                      {10 + c.half, 20 - c.half},
                                      {10 - c.half, 20 - c.half}};
        for (int i = 0; i < 4; ++i) {
            const ScreenVertex& v = vertex_buffer[100 + i];
            EXPECT_EQ(v.cam_x, expect[i][0]) << c.unscaled << " " << i;
            EXPECT_EQ(v.cam_y, expect[i][1]) << c.unscaled << " " << i;
            EXPECT_EQ(v.depth, 1000);
            EXPECT_EQ(v.cam_scaled_y, v.cam_y * 160 / 100);  // outcoded
            EXPECT_EQ(v.vertex_flags, VERTEX_USED);
        }
    }
    f.points[2] = VERTEX_BUFFER_SIZE;
    EXPECT_EQ(billboard_square(vertex_buffer, &f, 0), 0);
}

TEST_F(Billboards, SpriteCornersSpanAlongRightAndUp) {
    // The centre 1000 ahead along x; n = x, r = z x n = y, u = n x r = z.
    ModelFace& f = t.add_face(FACE_TEXTURED, {0, 1, 2, 3, 0}, {1000, 0, 0}, 32);
    f.header_vector = {0, 0, 1000};
    ASSERT_EQ(sprite_square(vertex_buffer, &f, view_along_x()), 5);
    // 36 units out (32 x 36 / 32); the view product keeps multiples of 4
    // and the unit vectors fall a little short of 1.0.
    const int32_t expect[4][2] = {{-36, -36}, {36, -36}, {36, 36}, {-36, 36}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(vertex_buffer[i].cam_x, expect[i][0], 4) << i;
        EXPECT_NEAR(vertex_buffer[i].cam_y, expect[i][1], 4) << i;
        EXPECT_EQ(vertex_buffer[i].depth, 1000);
    }
    // The eye straight below the centre: the square collapses to a point.
    f.position = {0, 0, 1000};
    f.header_vector = {0, 1000, 0};
    ASSERT_EQ(sprite_square(vertex_buffer, &f, view_along_x()), 5);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(vertex_buffer[i].cam_x, vertex_buffer[0].cam_x);
        EXPECT_EQ(vertex_buffer[i].cam_y, vertex_buffer[0].cam_y);
    }
}

std::set<uint8_t> colours_drawn() {
    std::set<uint8_t> out;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (row_table[y][x] != DRAW_BACKGROUND) out.insert(row_table[y][x]);
    return out;
}

TEST_F(Billboards, BeamBehindTheEyeDrawsNothing) {
    t.set_vertices({});
    draw_beam_3d(vertex_buffer, &t.group, view_along_x(), {-100, 0, 0}, {-500, 10, 10}, 50, 0);
    EXPECT_TRUE(drawn_pixels().empty());
}

TEST_F(Billboards, CrossingBeamIsCutAtTheNearPlane) {
    t.set_vertices({{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}});
    // From behind the eye to 1600 ahead, 160 to the side: beam records are
    // 1/16 of the camera values, and the cut lands at depth 8.
    draw_beam_3d(vertex_buffer, &t.group, view_along_x(), {-1600, 0, 0}, {1600, 160, 0}, 50, 0);
    EXPECT_EQ(vertex_buffer[2].depth, -100);  // record n: -1600 / 16
    EXPECT_EQ(vertex_buffer[3].depth, 100);
    EXPECT_EQ(vertex_buffer[3].cam_x, 10);
    // The cut, in the first spare (n + 5): 108 / 200 of the way.
    EXPECT_EQ(vertex_buffer[7].depth, 8);
    EXPECT_EQ(vertex_buffer[7].cam_x, 10 * 108 / 200);
    // Drawn from the cut (5 x 2560 / 8 + 2560 = 4160, pixel 260) to the far
    // end (10 x 2560 / 100 + 2560 = 2816, pixel 176) on the centre row.
    EXPECT_EQ(colours_drawn(), (std::set<uint8_t>{50}));
    EXPECT_EQ(pixel_at(260, 100), 50);
    EXPECT_EQ(pixel_at(176, 100), 50);
    EXPECT_EQ(drawn_pixels().size(), size_t(260 - 176 + 1));
}

TEST_F(Billboards, RandomBeamUsesColours102To111AndOneNumberPerColumn) {
    t.set_vertices({});
    game_srand(77);
    draw_beam_3d(vertex_buffer, &t.group, view_along_x(), {1000, -300, -50}, {1000, 300, 50}, 5, 1);
    const std::set<uint8_t> seen = colours_drawn();
    ASSERT_FALSE(seen.empty());
    for (uint8_t c : seen) {
        EXPECT_GE(c, 102);
        EXPECT_LE(c, 111);
    }
    // The pattern took screen-width numbers from the shared sequence.
    game_srand(77);
    for (int i = 0; i < screen_width; ++i) game_rand();
    const int32_t next = game_rand();
    game_srand(77);
    draw_beam_3d(vertex_buffer, &t.group, view_along_x(), {1000, -300, -50}, {1000, 300, 50}, 5, 1);
    EXPECT_EQ(game_rand(), next);
}

}  // namespace
