/*
 * Checks video playback over the screen, and the aligned allocator and timer stubs that go with
 * it. Small Smacker files are built with known colours, written to the test directory and opened
 * by a DOS-style path. The tests then wait on cinter_clock() before calling cinter_video_step(),
 * since a frame advances only when its delay has passed, and read single pixels to tell which
 * frame is showing.
 */
#include "computers/cinter_video.h"

#include "tests/computers/cinter_fixture.h"
#include "tools/databuild/smk_writer.h"

namespace {

using Video = CinterTest;

constexpr int W = 8, H = 4;

// Frame f: colour f + 1 with a hole of colour 0 in the top-left block.
std::vector<databuild::SmkFrame> frames(int count) {
    // Each frame's colour gives its number, so one pixel beside the hole identifies it. Only the
    // first frame carries a palette.
    std::vector<databuild::SmkFrame> out;
    for (int f = 0; f < count; ++f) {
        databuild::SmkFrame fr;
        fr.pixels.assign(W * H, uint8_t(f + 1));
        fr.pixels[0] = 0;
        if (f == 0) fr.palette.assign(768, 20);
        out.push_back(fr);
    }
    return out;
}

TEST_F(Video, OverlayShowsTheBackgroundThroughColourZero) {
    dir.write("anim/logo.smk", databuild::smk_build(W, H, frames(3), 100));
    fill_screen(0, 639, 0, 479, 5);
    SmackerPlayer p{};
    // The arguments 2 and 640 place the video by its right edge: 640 less the width of 8 puts the
    // left column at 632, and the rows start at 3. The 1 asks for the overlay, and the 2 is the
    // delay in clock units.
    ASSERT_EQ(cinter_video_open("ANIM\\LOGO.SMK", &p, 2, 640, 1, 2), 1);
    EXPECT_EQ(p.pixel_count, W * H);
    const int left = 640 - W, top = 3;  // rows top + 1 .. top + height
    std::vector<int> shown;
    for (int k = 0; k < 4; ++k) {
        const int32_t t = cinter_clock();
        while (cinter_clock() < t + 2) plat_sleep_ms(1);
        cinter_video_step(&p);
        shown.push_back(at(left + 1, top));
        EXPECT_EQ(at(left, top), 5);  // colour 0: the saved background
        EXPECT_EQ(at(left, top - 1), 5);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 1}));  // and round again

    // Paused: the frame stays, and the previous flag comes back.
    EXPECT_EQ(cinter_video_pause(&p, 1), 0);
    // 500 ms is several times the delay of two clock units, so a video that was not paused would
    // have moved on.
    for (int i = 0; i < 500; ++i) {
        plat_sleep_ms(1);
        cinter_video_step(&p);
    }
    EXPECT_EQ(at(left + 1, top), 1);
    EXPECT_EQ(cinter_video_pause(&p, 0), 1);
    // Frames advance only once the delay has passed.
    const int32_t t = cinter_clock();
    while (cinter_clock() < t + 2) plat_sleep_ms(1);
    cinter_video_step(&p);
    EXPECT_EQ(at(left + 1, top), 2);
    cinter_video_step(&p);
    plat_sleep_ms(1);
    cinter_video_step(&p);
    EXPECT_EQ(at(left + 1, top), 2);
    EXPECT_EQ(cinter_video_close(&p), 0);
    EXPECT_EQ(p.video, nullptr);
    // Stepping a closed player must be harmless, as its video pointer is now null.
    cinter_video_step(&p);  // closed: nothing
}

TEST_F(Video, OpaqueVideosAndRefusedFiles) {
    dir.write("anim/one.smk", databuild::smk_build(W, H, frames(1), 100));
    std::vector<uint8_t> bad = databuild::smk_build(W, H, frames(1), 100);
    // Spoils the first byte of the file's signature, so the open must be refused.
    bad[0] = 'X';
    dir.write("anim/bad.smk", bad);
    fill_screen(0, 639, 0, 479, 5);
    SmackerPlayer p{};
    ASSERT_EQ(cinter_video_open("anim\\one.smk", &p, 100, 200, 0, 1), 1);
    // Opening again closes the first video.
    ASSERT_EQ(cinter_video_open("anim\\one.smk", &p, 100, 200, 0, 1), 1);
    while (cinter_clock() < 1) plat_sleep_ms(1);
    cinter_video_step(&p);
    // The screen was filled with 5, so a 0 here shows that the hole was drawn and not skipped as
    // in the overlay.
    EXPECT_EQ(at(200 - W, 101), 0);  // opaque: colour 0 drawn
    EXPECT_EQ(at(200 - W + 1, 101), 1);
    // Column 200 is the first one past the video, whose columns are 192 to 199.
    EXPECT_EQ(at(200, 101), 5);
    for (const char* name : {"anim\\bad.smk", "anim\\none.smk"}) {
        // The player still holds the video opened above, so a refused open must also leave the old
        // pointers cleared.
        EXPECT_EQ(cinter_video_open(name, &p, 0, 100, 1, 2), 0);
        EXPECT_EQ(p.video, nullptr);
        EXPECT_EQ(p.frame, nullptr);
    }
}

TEST_F(Video, SmackerBlocksAreSixteenByteAligned) {
    for (uint32_t size : {1u, 15u, 16u, 17u, 1000u, 4096u}) {
        // The blocks are kept until all eight exist, so the check covers different addresses and
        // not one reused block.
        std::vector<void*> blocks;
        for (int i = 0; i < 8; ++i) {
            void* b = cinter_smacker_alloc(size);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
            std::memset(b, 0xAB, size);  // the whole size is usable
            blocks.push_back(b);
        }
        for (void* b : blocks) cinter_smacker_free(b);
    }
    // Sizes near the 32-bit limit must fail and not wrap: 0xFFFFFFF8 rounded up to a multiple of
    // 16 would become 0. A size of 0 also gives null.
    for (uint32_t size : {0u, 0xFFFFFFFFu, 0xFFFFFFF8u})
        EXPECT_EQ(cinter_smacker_alloc(size), nullptr);
    cinter_smacker_free(nullptr);
    cinter_video_timer_setup_stub();
    EXPECT_EQ(cinter_video_timer_read_stub(), 0u);
    cinter_video_timer_done_stub();
}

}  // namespace
