/*
 * Drives one button through its life and then tests a plain rectangle. The button's two images
 * come from a buffer that is colour 11 on the left and 22 on the right, so a single screen pixel
 * tells which was pasted. A press pastes the second image and stops hits; a release brings back
 * the first and allows them again.
 */
#include "computers/screen_button.h"

#include "tests/computers/cinter_fixture.h"

namespace {

using Button = CinterTest;

TEST_F(Button, HitsCoverOneMoreColumnAndRowOnlyWhileActive) {
    std::vector<uint8_t> images(200 * 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) images[y * 200 + x] = x < 100 ? 11 : 22;
    const int vb = gk_vb_define(images.data(), 200, 100);
    ASSERT_GT(vb, 0);
    ScreenButton b;
    // The y given is the bottom row: the button covers columns 100 to 150 and rows 180 to 200,
    // both ends included.
    button_init(&b, vb, 100, 200, 50, 20);
    EXPECT_EQ(b.id, -1);
    EXPECT_EQ(b.active, 1);
    button_set_id(&b, 9);
    button_set_image1(&b, 0, 0);
    button_set_image2(&b, 100, 0);
    struct Case {
        int x, y;
        int32_t hit;
    } cases[] = {{100, 180, 9}, {150, 200, 9}, {125, 190, 9}, {151, 190, 0},
                 {120, 201, 0}, {99, 190, 0},  {120, 179, 0}};
    for (const Case& c : cases) EXPECT_EQ(button_hit(&b, c.x, c.y), c.hit) << c.x << "," << c.y;
    button_press(&b);
    EXPECT_EQ(at(100, 200), 22);
    EXPECT_EQ(at(150, 180), 22);
    EXPECT_EQ(at(151, 180), 0);
    for (const Case& c : cases) EXPECT_EQ(button_hit(&b, c.x, c.y), 0);
    button_release(&b);
    EXPECT_EQ(at(100, 200), 11);
    EXPECT_EQ(button_hit(&b, 100, 180), 9);
    // Released while active: nothing is pasted.
    fill_screen(100, 150, 180, 200, 3);
    button_release(&b);
    EXPECT_EQ(at(120, 190), 3);
    EXPECT_EQ(button_centre_x(&b), 125);
    EXPECT_EQ(button_centre_y(&b), 190);
    gk_vb_release(vb);

    ScreenRect r;
    rect_init(&r, 10, 20, 30, 40);
    EXPECT_EQ(r.enabled, 1);
    // The enabled field has no effect on the containment test, so a caller has to check it
    // separately.
    for (int16_t enabled : {int16_t(1), int16_t(0)}) {
        r.enabled = enabled;
        EXPECT_EQ(rect_contains(&r, 10, 20), -1);
        EXPECT_EQ(rect_contains(&r, 30, 40), -1);
        EXPECT_EQ(rect_contains(&r, 9, 30), 0);
        EXPECT_EQ(rect_contains(&r, 31, 30), 0);
        EXPECT_EQ(rect_contains(&r, 20, 19), 0);
        EXPECT_EQ(rect_contains(&r, 20, 41), 0);
    }
}

}  // namespace
