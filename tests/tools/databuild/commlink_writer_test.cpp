// The commlink's pictures in the sample data: the four are in library 1
// within the read limit, decode at 640x480, keep the text panel plain for
// the log's lines and the arrows' place, and let colour 0 show the location
// background through outside their furniture.
#include "tools/databuild/commlink_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mfs.h"
#include "platform/gkit.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/sample.h"

namespace {

class CommlinkPictures : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        plat_reset_for_tests();
        gk_reset();
        ASSERT_TRUE(gk_mode_set(25));
    }
    void TearDown() override {
        mfs_reset();
        gk_reset();
    }
};

TEST_F(CommlinkPictures, PresentDecodedAndPlainWhereTheScreenDraws) {
    TempDir dir;
    ASSERT_TRUE(databuild::write_sample_data(dir.path()));
    mfs_reset();
    MfsSetLimits(128, 0);
    const int32_t lib = MFS_INIT(0, "ZRNLIB1A.RES");
    ASSERT_EQ(lib, 1);
    for (const char* name : {"1com_log.pcx", "1com_sta.pcx", "1com_clr.pcx", "1comdead.pcx"}) {
        SCOPED_TRACE(name);
        MfsEntry* entry = MfsFindEntry(lib, name);
        ASSERT_NE(entry, nullptr);
        EXPECT_LE(entry->size, MFS_MAX_READ);
        const uint8_t* bytes = static_cast<const uint8_t*>(DerefLink(lib, entry));
        ASSERT_NE(bytes, nullptr);
        int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
        ASSERT_EQ(gk_pcx_extents(bytes, size_t(entry->size), &x0, &x1, &y0, &y1), GK_PCX_OK);
        EXPECT_EQ(x1 - x0 + 1, 640);
        EXPECT_EQ(y1 - y0 + 1, 480);

        const std::vector<uint8_t> px = databuild::commlink_picture_pixels(name);
        ASSERT_EQ(px.size(), 640u * 480u);
        auto at = [&](int x, int y) { return px[size_t(y) * 640 + x]; };
        // One colour over the arrows' place and the middle of the log panel.
        const uint8_t plain = at(30, 100);
        EXPECT_NE(plain, 0);
        bool uniform = true;
        // The statistics columns cover the arrows' place.
        if (std::string(name) != "1com_sta.pcx")
            for (int y = 80; y <= 120; ++y)
                for (int x = 20; x <= 44; ++x) uniform &= at(x, y) == plain;
        // The statistics columns and the question's box are furniture.
        if (std::string(name) == "1com_log.pcx" || std::string(name) == "1comdead.pcx")
            for (int y = 130; y <= 420; ++y)
                for (int x = 60; x <= 590; ++x) uniform &= at(x, y) == plain;
        EXPECT_TRUE(uniform);
        EXPECT_EQ(at(5, 300), 0) << "the location background shows through";
        EXPECT_NE(at(100, 445), 0) << "the buttons' row";
    }
}

}  // namespace
