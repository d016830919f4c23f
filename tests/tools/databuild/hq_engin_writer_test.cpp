// The builder's engineering pictures and markers: the button picture's
// images lie apart and inside it, and every system's marker, leader and
// boxes lie inside the picture area.
#include "tools/databuild/hq_engin_writer.h"

#include <gtest/gtest.h>

#include "core/record_image.h"
#include "player/idx_tables.h"
#include "tools/databuild/idx_writer.h"

namespace {

TEST(HqEnginWriter, ButtonImagesLieApartInsideThePicture) {
    const std::vector<databuild::HqImage> images = databuild::hq_button_images();
    // EXIT twice and the disabled image; per column the group and the deck
    // twice, IC three times, SC twice, ATV three times.
    ASSERT_EQ(images.size(), 3u + 4u * 12u);
    const int* t = databuild::hq_title_strip;
    for (size_t i = 0; i < images.size(); ++i) {
        const auto& a = images[i];
        EXPECT_LE(a.x + 64, 573) << a.label;
        EXPECT_LE(a.y + 26, 401) << a.label;
        const bool off_title = a.x + 64 < t[0] || a.x > t[2] || a.y + 26 < t[1] || a.y > t[3];
        EXPECT_TRUE(off_title) << a.label << " over the title strip";
        for (size_t j = i + 1; j < images.size(); ++j) {
            const auto& b = images[j];
            const bool apart = a.x + 64 < b.x || b.x + 64 < a.x || a.y + 26 < b.y || b.y + 26 < a.y;
            EXPECT_TRUE(apart) << a.label << " (" << a.x << ", " << a.y << ") and " << b.label
                               << " (" << b.x << ", " << b.y << ")";
        }
    }
}

TEST(HqEnginWriter, MarkersLieInsideThePictureArea) {
    const std::vector<uint8_t> table = databuild::idx_systems();
    int without_icon = 0;
    auto inside = [](int x, int y) { return x >= 7 && x <= 328 && y >= 8 && y <= 236; };
    for (int t = 0; t < SYSTEMS_RECORDS; ++t) {
        SystemRecord s{};
        image_read(system_record_layout, &s, table.data() + size_t(t) * SYSTEMS_RECORD_SIZE);
        if (s.icon_x == 0) {
            ++without_icon;
            continue;
        }
        EXPECT_TRUE(inside(s.icon_x, s.icon_y) && inside(s.icon_x + 16, s.icon_y + 16)) << t;
        EXPECT_TRUE(inside(s.leader[0], s.leader[1]) && inside(s.leader[2], s.leader[3])) << t;
        if (s.leader_end[0]) {
            EXPECT_TRUE(inside(s.leader_end[0], s.leader_end[1])) << t;
        }
        EXPECT_TRUE(inside(s.label_box[0], s.label_box[1]) &&
                    inside(s.label_box[2], s.label_box[3]))
            << t;
        if (s.second_box[0]) {
            EXPECT_TRUE(inside(s.second_box[0], s.second_box[1]) &&
                        inside(s.second_box[2], s.second_box[3]))
                << t;
        }
    }
    EXPECT_GT(without_icon, 0) << "some systems are picked by their row only";
}

}  // namespace
