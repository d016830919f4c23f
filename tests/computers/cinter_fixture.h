// The computer framework over the headless layer in 640x480x256, with a
// resource library of test pictures, fonts and sounds in a scratch
// directory.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_font.h"
#include "computers/cinter_hotspot.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_sound.h"
#include "computers/cinter_video.h"
#include "core/mfs.h"
#include "core/paths.h"
#include "platform/gkit.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "platform/video.h"
#include "player/setup_file.h"
#include "sound/sound.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/font_writer.h"
#include "tools/databuild/ini_writer.h"
#include "tools/databuild/library_writer.h"
#include "tools/databuild/pcx_writer.h"
#include "tools/databuild/sound_writer.h"

// The screen rectangle as a picture (top row first).
inline std::vector<uint8_t> screen_rect(int y, int x, int h, int w) {
    std::vector<uint8_t> out;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) out.push_back(plat_video_memory()[(y + r) * 640 + x + c]);
    return out;
}
// A picture's pixels top row first.
inline std::vector<uint8_t> picture_rows(const BitmapObject& p) {
    std::vector<uint8_t> out;
    for (int r = 0; r < p.height; ++r)
        for (int c = 0; c < p.width; ++c)
            out.push_back(p.pixels[size_t(p.height - 1 - r) * p.width + c]);
    return out;
}

class CinterTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        plat_reset_for_tests();
        gk_reset();
        ASSERT_TRUE(gk_mode_set(25));
        mfs_reset();
        dir.write("orbitane.ini", "[ORBITANE]\r\nhome=.\r\n");
        for (const char* d : {"ste", "anim", "pte", "pof", "save", "scripts", "pics"}) dir.mkdir(d);
        cinter_state = CinterState{};
        cinter_clock_reset();
        cinter_loop_reset();
        entries.push_back({"small11.fgf", databuild::fgf_small11()});
    }
    void TearDown() override {
        cinter_hotspot_free_lists(0, 1);
        cinter_loop_reset();
        cinter_font_free(&font);
        if (sound_started) sound_shutdown();
        lib_ids[LIB_SLOT_SOUNDS] = 0;
        mfs_reset();
        file_shutdown();
        std::memset(setup_options, 0, sizeof setup_options);
        plat_reset_for_tests();
        gk_reset();
    }

    // Writes the library of `entries` and opens it; loads small11.fgf as the
    // current font.
    void open_library() {
        dir.write("TEST.RES", databuild::library_build(entries, true));
        MfsSetLimits(512, 0);
        lib = MFS_INIT(0, "TEST.RES");
        ASSERT_GT(lib, 0);
        ASSERT_EQ(cinter_font_load("small11.fgf", lib, &font), 1);
        cinter_font_select(&font);
    }
    // The sound module up with the platform's digital device, so that the
    // tick counts and effects play; the test library stands in for the
    // sound library (after open_library).
    void start_sound() {
        lib_ids[LIB_SLOT_SOUNDS] = lib;
        dir.write("hmiset.cfg", databuild::profile_text({
                                    {"DIGITAL",
                                     {{"DeviceID", "0xE100"},
                                      {"DevicePort", "0x220"},
                                      {"DeviceDMA", "1"},
                                      {"DeviceIRQ", "7"}}},
                                    {"MIDI", {{"DeviceID", "0xE101"}, {"DevicePort", "0x330"}}},
                                }));
        setup_options[SETUP_SOUNDS] = 1;
        testing::internal::CaptureStdout();
        file_init();
        sound_init();
        testing::internal::GetCapturedStdout();
        sound_started = true;
    }

    static uint8_t at(int x, int y) { return plat_video_memory()[y * 640 + x]; }
    static void fill_screen(int x1, int x2, int y1, int y2, int colour) {
        gk_colour(colour);
        gk_fill_rect(x1, x2, y1, y2);
    }
    // A picture from rows given top row first.
    static BitmapObject picture(int width, const std::vector<uint8_t>& top_first) {
        BitmapObject p{};
        const int height = int(top_first.size()) / width;
        cinter_bitmap_create(&p, nullptr, height, width);
        for (int r = 0; r < height; ++r)
            std::memcpy(p.pixels + size_t(height - 1 - r) * width, top_first.data() + r * width,
                        size_t(width));
        return p;
    }
    // The pixel of picture row r (from the top), column c.
    static int pixel(const BitmapObject& p, int r, int c) {
        return p.pixels[size_t(p.height - 1 - r) * p.width + c];
    }

    TempDir dir;
    std::vector<databuild::LibraryEntry> entries;
    int32_t lib = 0;
    FontHandle font{};
    bool sound_started = false;
};
