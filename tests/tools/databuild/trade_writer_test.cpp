// The trade computer's pictures in the sample data: in library 1, within
// the library layer's read limit, and of the sizes its layout assumes (the
// Logistix's gauge and category pictures included).
#include "tools/databuild/trade_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mfs.h"
#include "platform/gkit.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/sample.h"

namespace {

TEST(TradeArt, EveryPictureTheTradeComputerLoadsHasItsSize) {
    TempDir dir;
    ASSERT_TRUE(databuild::write_sample_data(dir.path()));
    // The library state is global to the test program, so it is cleared before the limits are set
    // and again at the end.
    mfs_reset();
    MfsSetLimits(128, 0);
    const int32_t lib = MFS_INIT(0, "ZRNLIB1A.RES");
    ASSERT_GT(lib, 0);
    struct Picture {
        std::string name;
        int width, height;
    };
    std::vector<Picture> pictures = {{"trad01.pcx", 640, 480},
                                     {"trad02.pcx", 640, 480},
                                     {"slider05.pcx", 90, 11},
                                     {"slider06.pcx", 72, 5}};
    // This gives lxbut10 to lxbut81: the first digit runs from 1 to 8 and the second is 0 or 1, 16
    // pictures in all. The tcbut names below count their first digit from 0.
    for (int i = 1; i <= 8; ++i)
        for (int j = 0; j <= 1; ++j)
            pictures.push_back({"lxbut" + std::to_string(i) + std::to_string(j) + ".pcx", 180, 24});
    for (int b = 0; b < 3; ++b)
        for (int j = 0; j <= 1; ++j)
            pictures.push_back({"tcbut" + std::to_string(b) + std::to_string(j) + ".pcx", 40, 13});
    // A missing entry or image ends the test at once, since the checks after it would follow a
    // null pointer; a wrong size is only recorded, so the other pictures are still checked.
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        MfsEntry* entry = MfsFindEntry(lib, p.name.c_str());
        ASSERT_NE(entry, nullptr);
        EXPECT_LE(entry->size, uint32_t(MFS_MAX_READ));
        const uint8_t* image = static_cast<const uint8_t*>(DerefLink(lib, entry));
        ASSERT_NE(image, nullptr);
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        // The extents are inclusive, hence the + 1 below: columns 0 to 639 make a width of 640.
        ASSERT_EQ(gk_pcx_extents(image, entry->size, &x0, &x1, &y0, &y1), 0);
        EXPECT_EQ(x1 - x0 + 1, p.width);
        EXPECT_EQ(y1 - y0 + 1, p.height);
    }
    mfs_reset();
}

}  // namespace
