#include "gfx2d/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/debuglog.h"
#include "core/mfs.h"
#include "core/paths.h"
#include "gfx2d/palette.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "shell/gfx2d_hooks.h"
#include "tests/support/golden.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/library_writer.h"
#include "tools/databuild/overlay_writer.h"

// Beside the record, where the comparisons of the tests find them.
bool operator==(const OverlayRun& a, const OverlayRun& b) {
    return a.source == b.source && a.length == b.length && a.destination == b.destination;
}
std::ostream& operator<<(std::ostream& os, const OverlayRun& r) {
    return os << "{" << r.source << ", " << r.length << ", " << r.destination << "}";
}

namespace {

using Runs = std::vector<OverlayRun>;

OverlayRun bank(uint32_t n) {
    return {n, 0, 0};
}

Runs current_runs() {
    return Runs(overlay_runs, overlay_runs + overlay_run_count);
}

class Screen : public ::testing::Test {
   protected:
    void SetUp() override {
        plat_init();
        plat_reset_for_tests();
        palette_reset();
        log_level = 0;
        use(1);
    }
    void TearDown() override {
        hires = 0;
        init_graph_mode();
    }
    void use(int32_t resolution) {
        hires = resolution;
        init_graph_mode();
        enter_graph_mode();
    }
    // A picture of one colour with see-through stretches [from, to).
    std::vector<uint8_t> picture(uint8_t colour,
                                 const std::vector<std::pair<uint32_t, uint32_t>>& holes) {
        std::vector<uint8_t> p(size_t(screen_width) * size_t(screen_height), colour);
        for (auto [from, to] : holes) std::memset(p.data() + from, 0, to - from);
        return p;
    }
    void load(const std::vector<uint8_t>& pixels) {
        std::vector<uint8_t> file = databuild::overlay_build(screen_width, screen_height, pixels);
        gl_load_overlay_data(file.data(), file.size());
    }
};

TEST_F(Screen, GeometryAndRowTablesOfBothModes) {
    struct Case {
        int32_t hires, width, height, centre_x, centre_y;
    } cases[] = {{1, 640, 480, 320, 240}, {0, 320, 200, 160, 100}};
    for (const Case& c : cases) {
        hires = c.hires;
        init_graph_mode();
        EXPECT_EQ(screen_width, c.width);
        EXPECT_EQ(screen_height, c.height);
        EXPECT_EQ(row_stride, c.width);
        EXPECT_EQ(view_centre_x, c.centre_x);
        EXPECT_EQ(screen_centre_x, c.centre_x);
        EXPECT_EQ(view_centre_y, c.centre_y);
        EXPECT_EQ(screen_centre_y, c.centre_y);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(back_buffer) % 4, 0u);
        EXPECT_LE(back_buffer - screen_block, 3);
        EXPECT_EQ(background_buffer, back_buffer + 307840);
        // All 480 rows in both modes; those past the picture point further
        // into the block.
        for (int y : {0, 1, 199, 200, 479}) {
            EXPECT_EQ(row_table[y], back_buffer + y * c.width) << "row " << y;
            EXPECT_EQ(background_rows[y], background_buffer + y * c.width) << "row " << y;
        }
        EXPECT_LE(background_rows[479] + 640, screen_block + SCREEN_BLOCK_SIZE);
    }
    // The block is made once: a resolution change keeps it.
    uint8_t* block = screen_block;
    hires = 1;
    init_graph_mode();
    EXPECT_EQ(screen_block, block);
}

TEST_F(Screen, EnteringTheModeBlanksTheDacAndLeavingGoesToText) {
    EXPECT_EQ(plat_video_mode_get(), PLAT_MODE_640x480);
    EXPECT_EQ(graph_mode_on, 1);
    uint8_t dac[768];
    plat_dac_read(0, 256, dac);
    EXPECT_EQ(std::vector<uint8_t>(dac, dac + 768), std::vector<uint8_t>(768, 0));
    EXPECT_TRUE(plat_mouse_visible());
    use(0);
    EXPECT_EQ(plat_video_mode_get(), PLAT_MODE_320x200);
    leave_graph_mode();
    EXPECT_EQ(plat_video_mode_get(), PLAT_MODE_TEXT);
    EXPECT_EQ(graph_mode_on, 0);
    EXPECT_EQ(palette_region, nullptr);
}

TEST_F(Screen, OverlayRunsAreSplitAtTheBanks) {
    // 640x480: a hole across 65536, one ending exactly at 131072, one starting
    // exactly there, and one in bank 4 at the very end of the picture.
    load(picture(5, {{65000, 66001}, {130000, 131072}, {131073, 131100}, {307000, 307200}}));
    Runs want = {bank(0),
                 {65000, 536, 65000},
                 bank(1),
                 {65536, 465, 0},
                 {130000, 1072, 64464},  // ends at the bank end: not split
                 bank(2),
                 {131073, 27, 1},
                 bank(4),
                 {307000, 200, 44856}};
    EXPECT_EQ(current_runs(), want);
    EXPECT_EQ(back_buffer[64999], 5);
    EXPECT_EQ(back_buffer[65000], 0);
    // The background got the picture too.
    EXPECT_EQ(std::memcmp(background_buffer, back_buffer, 307200), 0);
}

TEST_F(Screen, OverlayWithoutSeeThroughPixelsIsOneBankRecord) {
    load(picture(7, {}));
    EXPECT_EQ(current_runs(), Runs{bank(0)});
}

TEST_F(Screen, NoOverlayMakesTheWholeScreenSeeThrough) {
    std::memset(back_buffer, 9, BACK_BUFFER_SIZE);
    gl_load_overlay(nullptr);
    Runs want = {bank(0), {0, 65536, 0},      bank(1), {65536, 65536, 0},
                 bank(2), {131072, 65536, 0}, bank(3), {196608, 65536, 0},
                 bank(4), {262144, 45056, 0}};
    EXPECT_EQ(current_runs(), want);
    for (size_t i = 0; i < BACK_BUFFER_SIZE; i += 4099) ASSERT_EQ(back_buffer[i], 9);

    use(0);
    gl_load_overlay(nullptr);
    EXPECT_EQ(current_runs(), (Runs{bank(0), {0, 64000, 0}}));
}

TEST_F(Screen, LowResolutionRunsNeverCrossABank) {
    use(0);
    load(picture(3, {{0, 10}, {63990, 64000}}));
    EXPECT_EQ(current_runs(), (Runs{bank(0), {0, 10, 0}, {63990, 10, 63990}}));
    present_frame();
    std::memset(back_buffer, 50, 64000);
    copy_span_list(overlay_run_count, overlay_runs, screen_memory, back_buffer);
    uint8_t* video = plat_video_memory();
    EXPECT_EQ(video[9], 50);
    EXPECT_EQ(video[10], 3);
    EXPECT_EQ(video[63989], 3);
    EXPECT_EQ(video[63999], 50);
    EXPECT_EQ(video[64000], 0);
}

TEST_F(Screen, TooManyRunsAreDroppedNotOverrun) {
    // 8000 see-through pixels, each alone: more runs than the scratch area
    // holds. The first ones are kept and the list stays well formed.
    std::vector<uint8_t> p(307200, 4);
    for (uint32_t i = 0; i < 8000; ++i) p[i * 30] = 0;
    load(p);
    ASSERT_GT(overlay_run_count, 1);
    ASSERT_LE(overlay_run_count, SCRATCH_RUN_CAPACITY);
    Runs runs = current_runs();
    EXPECT_EQ(runs[0], bank(0));
    EXPECT_EQ(runs[1], (OverlayRun{0, 1, 0}));
    uint32_t current_bank = 0;
    for (const OverlayRun& r : runs) {
        if (r.length == 0) {
            current_bank = r.source;
            continue;
        }
        EXPECT_EQ(r.source, current_bank * 65536 + r.destination);
        EXPECT_EQ(r.source % 30, 0u);
        EXPECT_LE(r.destination + r.length, 65536u);
    }
}

TEST_F(Screen, TruncatedOverlayStopsAtTheEndOfItsData) {
    std::vector<uint8_t> file = databuild::overlay_build(640, 480, picture(6, {{100, 200}}));
    std::memset(back_buffer, 1, BACK_BUFFER_SIZE);
    // Keep the header and the first packets only: up to the hole and a bit.
    std::vector<uint8_t> cut(file.begin(), file.begin() + 10);
    gl_load_overlay_data(cut.data(), cut.size());
    EXPECT_EQ(current_runs(), (Runs{bank(0), {100, 100, 100}}));
    EXPECT_EQ(back_buffer[99], 6);
    EXPECT_EQ(back_buffer[150], 0);
    EXPECT_EQ(back_buffer[5000], 1);  // never reached by the picture
}

// Damaged overlays with runs of no pixels: such a run adds no record, so the
// lists select no bank they were not split at and copy only the picture's
// see-through pixels, into a linear frame and onto the screen alike.
TEST_F(Screen, RunsOfNoPixelsAddNoRecord) {
    struct Case {
        std::vector<uint8_t> packets;
        Runs runs;
    } cases[] = {
        // 256 pixels of colour 7, a run of 0 see-through pixels, one opaque
        // and one see-through pixel.
        {{0x81, 0x00, 0x07, 0x80, 0x00, 0x00, 0x01, 0x07, 0x01, 0x00}, {bank(0), {257, 1, 257}}},
        // The empty run at pixel 1, then 256 see-through pixels.
        {{0x01, 0x05, 0x80, 0x00, 0x00, 0x81, 0x00, 0x00}, {bank(0), {1, 256, 1}}},
        // Empty literals and runs of either kind around one see-through pixel.
        {{0x00, 0x80, 0x00, 0x03, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00}, {bank(0), {0, 1, 0}}},
    };
    for (const Case& c : cases) {
        // A 320x200 picture's header, then the packets.
        const uint8_t header[4] = {0x40, 0x01, 0xC8, 0x00};
        std::vector<uint8_t> file(sizeof header + c.packets.size());
        std::copy(std::begin(header), std::end(header), file.begin());
        std::copy(c.packets.begin(), c.packets.end(), file.begin() + sizeof header);
        gl_load_overlay_data(file.data(), file.size());
        EXPECT_EQ(current_runs(), c.runs);

        std::memset(back_buffer, 200, BACK_BUFFER_SIZE);
        std::vector<uint8_t> frame(BACK_BUFFER_SIZE, 0xEE);
        uint8_t* video = plat_video_memory();
        std::memset(video, 0xEE, BACK_BUFFER_SIZE);
        copy_span_list(overlay_run_count, overlay_runs, frame.data(), back_buffer);
        copy_span_list(overlay_run_count, overlay_runs, screen_memory, back_buffer);
        std::vector<uint8_t> want(BACK_BUFFER_SIZE, 0xEE);
        for (const OverlayRun& r : c.runs)
            if (r.length) std::memset(want.data() + r.source, 200, r.length);
        EXPECT_EQ(frame, want);
        EXPECT_EQ(std::memcmp(video, want.data(), BACK_BUFFER_SIZE), 0);
    }
}

TEST_F(Screen, PresentAndSpanCopiesGoThroughTheBankWindow) {
    palette_load(nullptr, 0);  // no files here: the palette stays black
    for (int c = 0; c < 256; ++c) palette[c][0] = palette[c][1] = palette[c][2] = uint8_t(c / 4);
    palette_restore();
    load(picture(5, {{65000, 66001}, {200000, 200640}}));
    // The panel: a frame with a diagonal band.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (back_buffer[y * 640 + x] && (x + y) % 97 < 20) back_buffer[y * 640 + x] = 40;
    present_frame();
    GoldenFrame shown = golden_from_video();
    GoldenFrame drawn = golden_from_back_buffer();
    drawn.dac = shown.dac;
    EXPECT_FRAMES_EQUAL(shown, drawn, "present_frame_hires");

    // The next frame: the whole 3D view in colour 200, only the see-through
    // runs reach the screen.
    std::memset(back_buffer, 200, BACK_BUFFER_SIZE);
    copy_span_list(overlay_run_count, overlay_runs, screen_memory, back_buffer);
    GoldenFrame expected = shown;
    for (uint32_t i = 65000; i < 66001; ++i) expected.pixels[i] = 200;
    for (uint32_t i = 200000; i < 200640; ++i) expected.pixels[i] = 200;
    GoldenFrame after = golden_from_video();
    EXPECT_FRAMES_EQUAL(after, expected, "copy_span_list_hires");
    EXPECT_GOLDEN(after, "copy_span_list_hires", 0xe45e9405u);
}

// The hooks the game registers run on either side of the copy: the one
// before still sees the old screen, the one after the new. Without hooks the
// copy alone.
TEST_F(Screen, PresentHooksRunAroundTheCopy) {
    use(0);
    static std::vector<int> seen;  // video[0] as each hook finds it
    seen.clear();
    present_hooks_register([] { seen.push_back(plat_video_memory()[0]); },
                           [] { seen.push_back(plat_video_memory()[0] + 1000); });
    back_buffer[0] = 9;
    present_frame();
    EXPECT_EQ(seen, (std::vector<int>{0, 1009}));
    present_hooks_register(nullptr, nullptr);
    back_buffer[0] = 10;
    present_frame();
    EXPECT_EQ(plat_video_memory()[0], 10);
    EXPECT_EQ(seen.size(), 2u);
    register_2d_hooks();
}

TEST_F(Screen, LowResolutionPresentIsOneMove) {
    use(0);
    for (int i = 0; i < 64000; ++i) back_buffer[i] = uint8_t(i * 13 / 7);
    back_buffer[64000] = 77;  // past the picture: never shown
    present_frame();
    uint8_t* video = plat_video_memory();
    EXPECT_EQ(std::memcmp(video, back_buffer, 64000), 0);
    EXPECT_EQ(video[64000], 0);
    EXPECT_GOLDEN(golden_from_video(), "present_frame_lowres", 0x8e30e070u);
}

TEST_F(Screen, ChangedSpanCopyWritesOnlyDifferingGroups) {
    // Runs in one bank: an aligned one of 16 bytes and an unaligned one.
    Runs runs = {bank(0), {0, 16, 0}, {33, 14, 33}};
    std::memset(back_buffer, 1, 64);
    std::memset(background_buffer, 1, 64);
    background_buffer[5] = 2;   // group 4..7 differs
    background_buffer[41] = 2;  // group 40..43 of the second run differs
    std::vector<uint8_t> dst(64, 0xEE);
    copy_span_list_changed(int32_t(runs.size()), runs.data(), dst.data(), back_buffer);
    std::vector<uint8_t> want(64, 0xEE);
    for (int i = 4; i < 8; ++i) want[size_t(i)] = 1;    // the changed group
    for (int i = 33; i < 36; ++i) want[size_t(i)] = 1;  // unaligned head, always
    for (int i = 40; i < 44; ++i) want[size_t(i)] = 1;  // the changed group
    for (int i = 44; i < 47; ++i) want[size_t(i)] = 1;  // unaligned tail, always
    EXPECT_EQ(dst, want);
    EXPECT_EQ(background_buffer[5], 1);  // the background follows the screen
    EXPECT_EQ(background_buffer[41], 1);

    // The full copy writes everything.
    std::vector<uint8_t> all(64, 0xEE);
    copy_span_list(int32_t(runs.size()), runs.data(), all.data(), back_buffer);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(all[size_t(i)], (i < 16 || (i >= 33 && i < 47)) ? 1 : 0xEE) << i;
}

TEST_F(Screen, ChangedSpanCopyAcrossBanksOfTheScreen) {
    load(picture(5, {{65000, 66001}}));
    present_frame();
    gl_save_background();
    // Change a few pixels of the see-through run, on both sides of the split.
    for (uint32_t i : {65004u, 65532u, 65536u, 65999u}) back_buffer[i] = 99;
    copy_span_list_changed(overlay_run_count, overlay_runs, screen_memory, back_buffer);
    uint8_t* video = plat_video_memory();
    for (uint32_t i : {65004u, 65532u, 65536u, 65999u}) EXPECT_EQ(video[i], 99) << i;
    EXPECT_EQ(video[65005], 0);
    EXPECT_EQ(video[66001], 5);
}

TEST_F(Screen, ClearTouchesOnlyTheVisibleRows) {
    use(0);
    std::memset(back_buffer, 0xAA, BACK_BUFFER_SIZE);
    clear_back_buffer(3);
    EXPECT_EQ(back_buffer[0], 3);
    EXPECT_EQ(back_buffer[63999], 3);
    EXPECT_EQ(back_buffer[64000], 0xAA);
    use(1);
    background_buffer[0] = 0x55;
    clear_back_buffer(0x104);  // the low byte is the colour
    EXPECT_EQ(back_buffer[307199], 4);
    EXPECT_EQ(background_buffer[0], 0x55);
}

class ScreenFiles : public Screen {
   protected:
    void SetUp() override {
        Screen::SetUp();
        mfs_reset();
        dir.write("orbitane.ini", "[ORBITANE]\r\nhome=.\r\n");
        for (const char* d : {"ste", "anim", "pte", "pof", "save", "scripts", "pics"}) dir.mkdir(d);
    }
    void TearDown() override {
        mfs_reset();
        file_shutdown();
        lib_ids[1] = 0;
        Screen::TearDown();
    }
    TempDir dir;
};

TEST_F(ScreenFiles, OverlayFromTheSecondLibrary) {
    std::vector<uint8_t> pixels(307200, 8);
    std::memset(pixels.data() + 1000, 0, 24);
    dir.write("ZRNLIB2.RES",
              databuild::library_build({{"panel.caf", databuild::overlay_build(640, 480, pixels)}},
                                       true));
    file_init();
    MfsSetLimits(512, 0);
    lib_ids[1] = MFS_INIT(0, "ZRNLIB2.RES");
    ASSERT_GT(lib_ids[1], 0);
    gl_load_overlay("panel.caf");
    EXPECT_EQ(current_runs(), (Runs{bank(0), {1000, 24, 1000}}));
    EXPECT_EQ(back_buffer[999], 8);

    // A name the library does not hold: the whole screen, the picture kept.
    gl_load_overlay("nothere.caf");
    EXPECT_EQ(overlay_run_count, 10);
    EXPECT_EQ(back_buffer[999], 8);
}

}  // namespace
