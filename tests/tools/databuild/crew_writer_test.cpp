// The crew computers' art in the sample data: every picture and the sound
// the roster and the tactical computer load are in library 1, decode, keep
// within the library layer's read limit and have their sizes; the screen
// pictures leave the icon-bar corner to the background, and the pictures
// used as hot spots have no hole inside their outline.
#include "tools/databuild/crew_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <vector>

#include "core/mfs.h"
#include "platform/byte_order.h"
#include "platform/gkit.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/sample.h"

namespace {

// The expected names and sizes are first gathered in one map, then every entry goes through the
// same checks, so a new picture needs only a line in the map.
TEST(CrewArt, EveryPictureAndTheSoundDecodeWithinTheReadLimit) {
    TempDir dir;
    ASSERT_TRUE(databuild::write_sample_data(dir.path()));
    // The reset comes before MFS_INIT so that no library opened earlier can take the id 1 expected
    // below.
    mfs_reset();
    MfsSetLimits(128, 0);
    const int32_t lib = MFS_INIT(0, "ZRNLIB1A.RES");
    ASSERT_EQ(lib, 1);
    // Size 0, 0 marks the sound, which has no picture extents and leaves the loop below by its own
    // branch.
    std::map<std::string, std::pair<int, int>> wanted = {{"1ros_on.pcx", {640, 480}},
                                                         {"dispsnd.wav", {0, 0}}};
    char name[32];
    for (int k = 0; k <= 4; ++k) {
        std::snprintf(name, sizeof name, "tac%d.pcx", k);
        wanted[name] = {640, 480};
    }
    // The last digit is s, so each button comes as two pictures of equal size: rom80.pcx and
    // rom81.pcx are both 160 by 24.
    for (int s = 0; s < 2; ++s) {
        for (int c = 0; c < 9; ++c) {
            std::snprintf(name, sizeof name, "rom%d%d.pcx", c, s);
            wanted[name] = {160, 24};
        }
        for (int b = 0; b < 4; ++b) {
            std::snprintf(name, sizeof name, "tmb%d%d.pcx", b, s);
            wanted[name] = {110, 28};
        }
    }
    for (const auto& [entry_name, size] : wanted) {
        SCOPED_TRACE(entry_name);
        MfsEntry* entry = MfsFindEntry(lib, entry_name.c_str());
        ASSERT_NE(entry, nullptr);
        EXPECT_LE(entry->size, MFS_MAX_READ);
        const uint8_t* bytes = static_cast<const uint8_t*>(DerefLink(lib, entry));
        ASSERT_NE(bytes, nullptr);
        if (!size.first) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 4), "RIFF");
            EXPECT_EQ(le_u32(bytes + 40), uint32_t(entry->size)) << "data length + 44";
            continue;
        }
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        ASSERT_EQ(gk_pcx_extents(bytes, size_t(entry->size), &x0, &x1, &y0, &y1), GK_PCX_OK);
        // The extents are inclusive, hence the + 1: columns 0 to 639 make a width of 640.
        EXPECT_EQ(x1 - x0 + 1, size.first);
        EXPECT_EQ(y1 - y0 + 1, size.second);
    }
    mfs_reset();
}

// This test asks the builder for the pixels directly, so it needs neither the sample data nor an
// open library.
TEST(CrewArt, ScreensLeaveTheCornerAndSpotsHaveNoHoles) {
    int w = 0, h = 0;
    for (const char* name :
         {"1ros_on.pcx", "tac0.pcx", "tac1.pcx", "tac2.pcx", "tac3.pcx", "tac4.pcx"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> px = databuild::crew_picture_pixels(name, &w, &h);
        ASSERT_EQ(px.size(), size_t(640 * 480));
        for (int y = 0; y <= 50; ++y)
            for (int x = 530; x < 640; ++x) ASSERT_EQ(px[size_t(y) * 640 + x], 0);
        // The roster screen is not held to the menu band; the tac pictures must fill it without a
        // gap.
        if (std::string(name) == "1ros_on.pcx") continue;
        for (int y = 436; y <= 465; ++y)  // the menu band
            for (int x = 14; x <= 201; ++x) ASSERT_NE(px[size_t(y) * 640 + x], 0) << x << "," << y;
    }
    char name[16];
    // One counter runs over both sets: k 0 to 8 are the rom pictures and 9 to 12 the tmb ones, so
    // k = 11 with s = 1 gives tmb21.pcx.
    for (int k = 0; k < 13; ++k)
        for (int s = 0; s < 2; ++s) {
            if (k < 9)
                std::snprintf(name, sizeof name, "rom%d%d.pcx", k, s);
            else
                std::snprintf(name, sizeof name, "tmb%d%d.pcx", k - 9, s);
            const std::vector<uint8_t> px = databuild::crew_picture_pixels(name, &w, &h);
            // Checked first, because the loop over the pixels would pass an empty picture without
            // testing anything.
            ASSERT_FALSE(px.empty()) << name;
            for (uint8_t c : px) ASSERT_NE(c, 0) << name;
        }
}

}  // namespace
