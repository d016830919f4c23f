// The art of the transit, configuration and database screens in the sample
// data: every picture and sound in library 1 within the library layer's read
// limit, decoding to its size; every video in the animation directory
// decoding with its size and frame count, the interface palette on frame 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "core/mfs.h"
#include "platform/byte_order.h"
#include "platform/gkit.h"
#include "platform/smk_video.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/databuild/library_art.h"
#include "tools/databuild/interface_writer.h"
#include "tools/databuild/menu_screens_writer.h"
#include "tools/databuild/sample.h"
#include "tools/databuild/transit_writer.h"

namespace {

// The map from entry name to expected size is filled first and checked in one call; sounds go in
// as 0 by 0 because they have no picture size. The videos follow, opened by path from the anim
// directory and not through the library.
TEST(ScreensArt, EveryPictureAndSoundDecodesWithinTheReadLimit) {
    TempDir dir;
    const int32_t lib = open_sample_library(dir.path());
    ASSERT_EQ(lib, 1);
    std::map<std::string, std::pair<int, int>> wanted = {
        {"trans.wav", {0, 0}},
        {"seldest.wav", {0, 0}},
        {"config.pcx", {640, 480}},
        {"dbasepic.pcx", {640, 480}},
    };
    char name[32];
    for (int id = 0; id < 4; ++id) {
        std::snprintf(name, sizeof name, "dockx%d.pcx", id);
        wanted[name] = {200, 120};
        for (int m = 0; m < 4; ++m) {
            // The loop variable m comes first in the name and the id second, so m = 3 with id = 0
            // gives dock30.pcx.
            std::snprintf(name, sizeof name, "dock%d%d.pcx", m, id);
            wanted[name] = {200, 120};
        }
        std::snprintf(name, sizeof name, "gcdbb%d.pcx", id);
        wanted[name] = {60, 30};
    }
    // formats and pages are parallel arrays: k picks a name pattern and how many pages it has.
    // Pages count from 1, so k = 0 gives c_1.pcx to c_17.pcx.
    const char* formats[5] = {"c_%d.pcx", "p_%d.pcx", "d_%d.pcx", "w_%d.pcx", "i_%d.pcx"};
    const int pages[5] = {17, 15, 13, 10, 33};
    for (int k = 0; k < 5; ++k) {
        for (int s = 0; s < 2; ++s) {
            std::snprintf(name, sizeof name, "dbbut%d%d.pcx", k, s);
            wanted[name] = {200, 44};
        }
        for (int p = 1; p <= pages[k]; ++p) {
            std::snprintf(name, sizeof name, formats[k], p);
            wanted[name] = {640, 480};
        }
    }
    // A map merges equal names, so the count proves that no two patterns made the same one: 2
    // sounds, 2 full screens, 4 ids with 5 dock pictures each, 4 gcdbb, 10 dbbut and 17 + 15 + 13
    // + 10 + 33 = 88 pages, 126 in all.
    EXPECT_EQ(wanted.size(), 2u + 2 + 20 + 4 + 10 + 88);
    expect_library_art(lib, wanted);
    mfs_reset();

    std::map<std::string, int> videos = {{"menutran.smk", 24}};
    // There is no bay video for k = 1, so this adds 3 times 4 names, not 16.
    for (int k : {0, 2, 3})
        for (int m = 0; m < 4; ++m) {
            std::snprintf(name, sizeof name, "bay%d%d.smk", k, m);
            videos[name] = 8;
        }
    for (int k = 0; k < 4; ++k) {
        std::snprintf(name, sizeof name, "room%d.smk", k);
        videos[name] = 8;
        std::snprintf(name, sizeof name, "loctran%d.smk", k);
        videos[name] = 16;
    }
    const std::vector<uint8_t> palette = databuild::interface_palette();
    for (const auto& [video_name, frames] : videos) {
        SCOPED_TRACE(video_name);
        SmkVideo* v = smk_open(("anim\\" + video_name).c_str(), nullptr);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(smk_width(v), 640);
        EXPECT_EQ(smk_height(v), 480);
        EXPECT_EQ(smk_frame_count(v), frames);
        // These palette checks must come before the first smk_next_frame, while frame 0 is still
        // the current one.
        EXPECT_TRUE(smk_palette_changed(v));
        EXPECT_EQ(std::vector<uint8_t>(smk_palette(v), smk_palette(v) + 768), palette);
        // Opening already stands on frame 0, so a video of 24 frames takes 23 successful steps.
        for (int f = 1; f < frames; ++f) EXPECT_TRUE(smk_next_frame(v)) << f;
        smk_close(v);
    }
}

}  // namespace
