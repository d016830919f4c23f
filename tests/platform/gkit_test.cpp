/*
 * Checks the gk_ drawing calls by drawing and then reading the result back, mostly as bytes of the
 * 640-wide video memory and, for the mouse pointer, from a composed frame. The calls share state
 * that lasts between them, such as current position, colour, selected font and justification, so
 * the order of calls within a test matters. Opening a virtual buffer sends drawing to the caller's
 * bytes until it is closed. Pictures and fonts are built in memory by the databuild writers. The
 * closing test combines shapes, images, text and blocks in one frame and compares it with a fixed
 * checksum.
 */
#include "platform/gkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/input.h"
#include "platform/layer.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "platform/video.h"
#include "tools/databuild/font_writer.h"
#include "tools/databuild/pcx_writer.h"

namespace {

// Gives each test a reset layer in mode 25. An ASSERT that fails in SetUp keeps the test body from
// running, so video memory is not read when the layer or the mode could not be started.
class Gkit : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        plat_reset_for_tests();
        gk_reset();
        ASSERT_TRUE(gk_mode_set(25));
    }
    // Video memory holds one byte per pixel, row after row from the top, so (10, 20) is byte 20 *
    // 640 + 10 = 12810. There is no range check: callers keep x in 0..639 and y in 0..479.
    static int at(int x, int y) { return plat_video_memory()[y * 640 + x]; }
};

TEST_F(Gkit, ModesAndExtents) {
    EXPECT_EQ(gk_mode_get(), 25);
    // The extents are the last valid coordinates, not the sizes.
    EXPECT_EQ(gk_max_x(), 639);
    EXPECT_EQ(gk_max_y(), 479);
    EXPECT_TRUE(gk_mode_test(18));
    EXPECT_FALSE(gk_mode_test(7));
    EXPECT_EQ(gk_svga_init(0), 1);
    EXPECT_EQ(gk_svga_init(18), 18);
}

TEST_F(Gkit, ShapesUseInclusiveBoundsAndClip) {
    gk_colour(9);
    // The bounds come as first x, last x, first y, last y, both ends included: columns 10 to 12 of
    // rows 20 and 21, six pixels. (13, 21) and (12, 22) lie just outside.
    gk_fill_rect(10, 12, 20, 21);
    EXPECT_EQ(at(10, 20), 9);
    EXPECT_EQ(at(12, 21), 9);
    EXPECT_EQ(at(13, 21), 0);
    EXPECT_EQ(at(12, 22), 0);
    gk_fill_rect(630, 700, 470, 500);  // partly off screen: clipped, no fault
    EXPECT_EQ(at(639, 479), 9);
    gk_colour(4);
    // A box is only an outline: its corners take colour 4, while (102, 101) inside keeps 0.
    gk_box(100, 104, 100, 103);
    EXPECT_EQ(at(100, 100), 4);
    EXPECT_EQ(at(104, 103), 4);
    EXPECT_EQ(at(102, 101), 0);
    gk_move(0, 0);
    // The line starts where gk_move left the position and carries the position to its own end,
    // which is why gk_get_x then gives 5.
    gk_line_to(5, 5);
    EXPECT_EQ(at(3, 3), 4);
    EXPECT_EQ(gk_get_x(), 5);
    EXPECT_EQ(gk_pixel(3, 3), 4);
    // Outside the screen gk_pixel answers 0; a plain index for (-1, 3) would land on the last
    // pixel of row 2.
    EXPECT_EQ(gk_pixel(-1, 3), 0);
}

TEST_F(Gkit, ImagesAreBottomRowFirstAtTheLowerLeftCorner) {
    // 3 x 2 image: stored row 0 is the bottom row.
    const uint8_t image[6] = {1, 0, 2, 3, 4, 5};
    for (int c = 0; c < 6; ++c) plat_video_memory()[c] = 0;
    // Rows 50 and 51 are filled with 7, a value the image lacks, so a colour 0 that was written
    // can be told from one that was skipped.
    std::memset(plat_video_memory() + 50 * 640, 7, 640 * 2);
    gk_move(10, 51);
    // Stored row 0 goes to y 51 and row 1 to the line above it, so image[3], the first byte of row
    // 1, lands at (10, 50).
    gk_draw_image(image, 3, 2, false);
    EXPECT_EQ(at(10, 51), 1);
    EXPECT_EQ(at(11, 51), 0);  // opaque: colour 0 written
    EXPECT_EQ(at(12, 51), 2);
    EXPECT_EQ(at(10, 50), 3);
    EXPECT_EQ(at(12, 50), 5);

    std::memset(plat_video_memory() + 50 * 640, 7, 640 * 2);
    // No gk_move is needed here or for the calls below: drawing an image leaves the current
    // position at (10, 51).
    gk_draw_image(image, 3, 2, true);
    EXPECT_EQ(at(11, 51), 7);  // transparent: colour 0 skipped

    uint8_t back[6];
    // This opaque draw puts the 0 back at (11, 51), where the transparent one left 7; without it
    // the bytes read back would differ from the image.
    gk_draw_image(image, 3, 2, false);
    gk_read_image(back, 3, 2);
    EXPECT_EQ(0, std::memcmp(back, image, 6));
    // The rows change places inside the same buffer, so a second call restores the first order.
    gk_reverse_rows(back, 3, 2);
    const uint8_t top_first[6] = {3, 4, 5, 1, 0, 2};
    EXPECT_EQ(0, std::memcmp(back, top_first, 6));
    gk_reverse_rows(back, 3, 2);
    EXPECT_EQ(0, std::memcmp(back, image, 6));
}

TEST_F(Gkit, SaveAndRestoreBlock) {
    gk_colour(3);
    gk_fill_rect(0, 9, 0, 9);
    gk_colour(5);
    gk_point(4, 4);
    // Inclusive bounds 0 to 9 both ways make 10 x 10 = 100 bytes, and the caller provides the
    // room.
    std::vector<uint8_t> saved(100);
    gk_save_block(saved.data(), 0, 9, 0, 9);
    gk_clear();
    EXPECT_EQ(at(4, 4), 0);
    gk_restore_block(saved.data(), 0, 9, 0, 9);
    EXPECT_EQ(at(4, 4), 5);
    EXPECT_EQ(at(9, 9), 3);
    EXPECT_EQ(at(10, 9), 0);
}

TEST_F(Gkit, VirtualBufferDrawAndPaste) {
    std::vector<uint8_t> pixels(8 * 4, 0);
    // The buffer draws into the bytes of this vector, so the vector must not be resized or
    // destroyed while the buffer is in use. A handle above 0 means success.
    int vb = gk_vb_define(pixels.data(), 8, 4);
    ASSERT_GT(vb, 0);
    gk_vb_open(vb);
    gk_colour(6);
    gk_fill_rect(1, 2, 0, 0);  // top row of the buffer
    gk_point(7, 3);
    gk_vb_close();
    EXPECT_EQ(pixels[1], 6);
    // Row 0 of a virtual buffer is its top row, unlike a stored image: (7, 3) is byte 3 * 8 + 7 =
    // 31, the last one.
    EXPECT_EQ(pixels[3 * 8 + 7], 6);
    EXPECT_EQ(at(1, 0), 0);  // nothing reached the screen
    // Paste the whole buffer with its lower-left corner at (100, 203).
    gk_vb_paste(vb, 0, 7, 0, 3, 100, 203);
    // Four rows ending at y 203 begin at 203 - 3 = 200, so buffer pixel (1, 0) arrives at (101,
    // 200) and (7, 3) at (107, 203).
    EXPECT_EQ(at(101, 200), 6);
    EXPECT_EQ(at(107, 203), 6);
    EXPECT_EQ(at(100, 200), 0);
    gk_vb_release(vb);
    // Had this paste worked, buffer pixel (1, 0) with colour 6 would now be at (1, 0) on the
    // screen.
    gk_vb_paste(vb, 0, 7, 0, 3, 0, 3);  // released: nothing happens
    EXPECT_EQ(at(1, 0), 0);
}

TEST_F(Gkit, PcxEightBitAndFourPlane) {
    std::vector<uint8_t> pixels(5 * 3);
    // The values run up to 14 * 17 = 238. Those from 204 on have both top bits set, which PCX uses
    // to mark a run, so they must be stored as runs even when they occur once.
    for (int i = 0; i < 15; ++i) pixels[i] = uint8_t(i * 17);
    std::vector<uint8_t> palette(768, 0);
    // The last two arguments place the picture's origin at (2, 4). The extents are inclusive, so x
    // ends at 2 + 5 - 1 = 6 and y at 4 + 3 - 1 = 6.
    auto pcx = databuild::pcx_build_8bit(5, 3, pixels, palette, 2, 4);
    int x1, x2, y1, y2;
    ASSERT_EQ(gk_pcx_extents(pcx.data(), pcx.size(), &x1, &x2, &y1, &y2), GK_PCX_OK);
    EXPECT_EQ(x1, 2);
    EXPECT_EQ(x2, 6);
    EXPECT_EQ(y1, 4);
    EXPECT_EQ(y2, 6);
    // Decoding must leave the DAC as it was, although the file carries a palette; a caller who
    // wants those colours has to load them separately.
    uint8_t dac_before[768];
    gk_dac_read(0, 256, dac_before);
    gk_move(20, 30);
    ASSERT_EQ(gk_pcx_decode(pcx.data(), pcx.size()), GK_PCX_OK);
    // The current position is the top-left corner for a PCX, not the lower-left as for
    // gk_draw_image, and the origin (2, 4) in the header is not added.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(at(20 + x, 30 + y), pixels[y * 5 + x]);
    uint8_t dac_after[768];
    gk_dac_read(0, 256, dac_after);
    EXPECT_EQ(0, std::memcmp(dac_before, dac_after, 768));

    // Eleven pixels need 2 bytes in each of the four planes, with 5 bits left over, so this covers
    // a width that does not end on a byte. Values 0 to 15 use every combination of the planes.
    std::vector<uint8_t> p16(11 * 2);
    for (int i = 0; i < 22; ++i) p16[i] = uint8_t(i % 16);
    auto pcx16 = databuild::pcx_build_16colour(11, 2, p16, std::vector<uint8_t>(48, 1));
    gk_move(0, 100);
    ASSERT_EQ(gk_pcx_decode(pcx16.data(), pcx16.size()), GK_PCX_OK);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 11; ++x) EXPECT_EQ(at(x, 100 + y), p16[y * 11 + x]);
}

TEST_F(Gkit, DamagedPcxIsRefused) {
    std::vector<uint8_t> pixels(64 * 8, 9);
    auto pcx = databuild::pcx_build_8bit(64, 8, pixels, std::vector<uint8_t>(768, 0));
    EXPECT_EQ(gk_pcx_decode(pcx.data(), 100), GK_PCX_NOT_PCX);  // shorter than a header
    // The header takes 128 bytes, leaving 12. Those hold at most six runs of 63, or 378 pixels,
    // short of the 64 x 8 = 512 needed.
    EXPECT_EQ(gk_pcx_decode(pcx.data(), 140), GK_PCX_DAMAGED);  // data cut short
    std::vector<uint8_t> bad = pcx;
    bad[128] = 0xFF;  // a run of 63 where the line has fewer bytes left overall
    // Three data bytes remain: the run of 63 and one more byte, at most 64 of the 512 pixels.
    bad.resize(131);
    EXPECT_EQ(gk_pcx_decode(bad.data(), bad.size()), GK_PCX_DAMAGED);
    // Header numbers are 16 bits, low byte first: x min at offset 4, x max at 8. This makes them 5
    // and 0.
    std::vector<uint8_t> inverted = pcx;
    inverted[8] = 0;  // x max below x min
    inverted[9] = 0;
    inverted[4] = 5;
    EXPECT_EQ(gk_pcx_decode(inverted.data(), inverted.size()), GK_PCX_DAMAGED);
    std::vector<uint8_t> odd = pcx;
    odd[3] = 4;  // 4 bits per pixel in one plane: not a kind the screens use
    EXPECT_EQ(gk_pcx_decode(odd.data(), odd.size()), GK_PCX_UNSUPPORTED);
    // Extents far beyond what the data could fill are refused up front, not
    // allocated for.
    std::vector<uint8_t> huge = pcx;
    for (size_t at : {size_t(8), size_t(10), size_t(66)}) huge[at] = huge[at + 1] = 0xFF;
    // With both minima 0 and y max 0xFFFF, the header claims 65536 rows of 65535 columns, about 4
    // GiB, from a file of a few hundred bytes or so.
    huge[4] = huge[5] = huge[6] = huge[7] = 0;
    huge[8] = 0xFE;  // 65535 columns, as many bytes a line
    EXPECT_EQ(gk_pcx_decode(huge.data(), huge.size()), GK_PCX_DAMAGED);
}

// The writer puts each palette where a reader of the picture looks: the
// 16-colour one at offset 16 (48 bytes), the 256-colour one in the last 768
// bytes after 0x0C; both as 8-bit values (the DAC value times 4).
TEST_F(Gkit, PcxPalettesWhereReadersLook) {
    std::vector<uint8_t> pal256(768), pal16(48);
    // The mask keeps the values within 0..63, the range of a DAC component.
    for (int i = 0; i < 768; ++i) pal256[i] = uint8_t((i * 5) & 63);
    for (int i = 0; i < 48; ++i) pal16[i] = uint8_t(63 - i);
    auto pcx8 = databuild::pcx_build_8bit(3, 2, std::vector<uint8_t>(6, 1), pal256);
    auto pcx4 = databuild::pcx_build_16colour(3, 2, std::vector<uint8_t>(6, 1), pal16);
    EXPECT_EQ(pcx8[3] * pcx8[65], 8);  // bits per pixel x planes
    EXPECT_EQ(pcx4[3] * pcx4[65], 4);
    // This must stop the test on failure: in a shorter file the unsigned subtractions below would
    // wrap round to huge indexes.
    ASSERT_GT(pcx8.size(), 128u + 769u);
    EXPECT_EQ(pcx8[pcx8.size() - 769], 0x0C);
    // The shift undoes the times 4: 63 is stored as 252, and 252 >> 2 is 63.
    for (int i = 0; i < 768; ++i) EXPECT_EQ(pcx8[pcx8.size() - 768 + i] >> 2, pal256[i]) << i;
    for (int i = 0; i < 48; ++i) EXPECT_EQ(pcx4[16 + i] >> 2, pal16[i]) << i;
}

TEST_F(Gkit, RetraceWaitBeforeEachDacWrite) {
    const uint8_t rgb[3] = {1, 2, 3};
    uint32_t before = plat_video_refresh_count();
    gk_dac_write(7, 1, rgb);
    EXPECT_EQ(plat_video_refresh_count(), before);  // off: no wait
    gk_retrace_wait(true);
    gk_dac_write(7, 1, rgb);
    gk_dac_write(7, 1, rgb);
    // At least two, not exactly two: each write waits for a refresh, but further refreshes may
    // pass meanwhile.
    EXPECT_GE(plat_video_refresh_count(), before + 2);
    uint8_t back[3];
    gk_dac_read(7, 1, back);
    EXPECT_EQ(0, std::memcmp(back, rgb, 3));
}

// Mode set re-initialises the mouse to the whole screen; a pointer defined
// from byte masks shows its own palette colour, one from word masks white.
TEST_F(Gkit, MousePointerAndLimits) {
    gk_mouse_limits(0, 9, 0, 9);
    gk_mouse_move(300, 300);
    int x, y, b;
    gk_mouse_state(&x, &y, &b);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 9);
    // Setting the mode that is already in force still drops the 0..9 limits, or the move to (600,
    // 400) would again end at (9, 9).
    ASSERT_TRUE(gk_mode_set(25));
    gk_mouse_move(600, 400);
    gk_mouse_state(&x, &y, &b);
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 400);
    EXPECT_EQ(b, 0);

    uint8_t dac[768] = {};
    dac[246 * 3] = 63;  // colour 246 red, 15 white
    dac[15 * 3] = dac[15 * 3 + 1] = dac[15 * 3 + 2] = 63;
    gk_dac_write(0, 256, dac);
    uint8_t screen[256], cursor[256];
    // A screen byte of 0xFF with a cursor byte of 0 leaves the picture as it is, so only the one
    // cell changed below is visible.
    std::memset(screen, 0xFF, sizeof screen);
    std::memset(cursor, 0, sizeof cursor);
    screen[2 * 16 + 3] = 0;  // row 2, column 3: cleared, then the pointer colour
    cursor[2 * 16 + 3] = 246;
    gk_mouse_pointer_bytes(screen, cursor, 1, 0);
    gk_mouse_move(100, 50);
    gk_mouse_show(true);
    std::vector<uint32_t> frame(640 * 480);
    plat_core_compose(frame.data(), true);
    EXPECT_EQ(frame[52 * 640 + 102], 0xFF0000u);  // (100 - 1 + 3, 50 + 2)
    EXPECT_EQ(frame[52 * 640 + 103], 0u);
    uint16_t words_screen[16], words_cursor[16] = {};
    for (uint16_t& w : words_screen) w = 0xFFFF;
    // The top bit is the left-most column: the clear bit in 0x7FFF blanks that pixel and the set
    // bit in 0x8000 gives it colour 15, made white above.
    words_screen[0] = 0x7FFF;  // left-most column of the top row
    words_cursor[0] = 0x8000;
    // The new shape replaces the one from byte masks while the pointer stays shown at (100, 50).
    gk_mouse_pointer(words_screen, words_cursor, 0, 0);
    plat_core_compose(frame.data(), true);
    EXPECT_EQ(frame[50 * 640 + 100], 0xFFFFFFu);
    gk_mouse_show(false);
    plat_core_compose(frame.data(), true);
    EXPECT_EQ(frame[50 * 640 + 100], 0u);
}

TEST_F(Gkit, FontSlotsAndMetrics) {
    std::vector<uint8_t> font = databuild::fgf_small11();
    std::vector<int> slots;
    for (int i = 0; i < 32; ++i) slots.push_back(gk_font_register(font.data(), font.size()));
    EXPECT_EQ(slots.front(), 1);
    EXPECT_EQ(slots.back(), 32);
    EXPECT_EQ(gk_font_register(font.data(), font.size()), 0);  // the 33rd is refused
    gk_font_release(5);
    EXPECT_EQ(gk_font_register(font.data(), font.size()), 5);  // lowest free slot
    const uint8_t junk[12] = {'X'};
    // Slot 6 is freed first so that the 0 shows the data was refused, not that the table was full.
    // The slot stays free for the cut font below.
    gk_font_release(6);
    EXPECT_EQ(gk_font_register(junk, sizeof junk), 0);
    std::vector<uint8_t> cut(font.begin(), font.begin() + 100);
    EXPECT_EQ(gk_font_register(cut.data(), cut.size()), 0);

    gk_font_select(1);
    EXPECT_EQ(gk_text_height("Ab", 2), 11);
    // Advances are width + 1: A is 4 wide, b is 4 wide.
    EXPECT_EQ(gk_text_width("Ab", 2), 10);
    // The length argument decides how much is measured, not the end of the string. The gap after
    // the last letter counts: 4 + 1 = 5.
    EXPECT_EQ(gk_text_width("Ab", 1), 5);
}

TEST_F(Gkit, TextJustification) {
    std::vector<uint8_t> font = databuild::fgf_small11();
    gk_font_select(gk_font_register(font.data(), font.size()));
    gk_colour(15);
    // The cell is 4 x 11. Bottom gives a top of 100 - 11 + 1 = 90, centre gives 200 - 4 / 2 = 198
    // and 100 - 11 / 2 = 95, and right gives 200 - 4 = 196.
    struct Case {
        int h, v;
        int left, top;  // where "I" lands when drawn at (200, 100)
    } cases[] = {
        {-1, -1, 200, 90},  // left, bottom: the bottom row on y
        {-1, 1, 200, 100},  // top
        {0, 0, 198, 95},    // centre: width 4, height 11
        {1, 1, 196, 100},   // right: ends at x
    };
    for (const Case& c : cases) {
        // The cases overlap on the screen, so text left from one could satisfy the checks of the
        // next.
        gk_clear();
        gk_justify(c.h, c.v);
        gk_move(200, 100);
        gk_text("I", 1);
        // "I" of the base design: row 1 of the cell is "###".
        EXPECT_EQ(at(c.left, c.top + 1), 15) << c.h << "," << c.v;
        EXPECT_EQ(at(c.left + 2, c.top + 1), 15) << c.h << "," << c.v;
        // Row 0 of the cell is empty, so a letter drawn one line too high fails here.
        EXPECT_EQ(at(c.left, c.top), 0) << c.h << "," << c.v;
    }
    int h, v;
    gk_get_justify(&h, &v);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(v, 1);
}

TEST_F(Gkit, TextIntoAVirtualBuffer) {
    std::vector<uint8_t> font = databuild::fgf_small11();
    gk_font_select(gk_font_register(font.data(), font.size()));
    std::vector<uint8_t> pixels(20 * 12, 0);
    int vb = gk_vb_define(pixels.data(), 20, 12);
    gk_vb_open(vb);
    gk_colour(2);
    gk_justify(-1, 1);
    gk_move(1, 0);
    gk_text("I", 1);
    gk_vb_close();
    // With left and top justification at (1, 0) the cell starts there, and its row 1 puts the
    // first "#" at (1, 1).
    EXPECT_EQ(pixels[1 * 20 + 1], 2);
    EXPECT_EQ(at(1, 1), 0);
}

}  // namespace

#include "tests/support/golden.h"

namespace {

// One frame that uses every drawing role together, pinned by checksum; on a
// mismatch the picture is written under <build>/golden/ for a person to look.
TEST_F(Gkit, CompositeFrameGolden) {
    uint8_t dac[768];
    // Masking keeps each component in 0..63: entry 10 becomes (70 & 63, 130 & 63, 30) = (6, 2,
    // 30).
    for (int i = 0; i < 256; ++i) {
        dac[i * 3] = uint8_t((i * 7) & 63);
        dac[i * 3 + 1] = uint8_t((i * 13) & 63);
        dac[i * 3 + 2] = uint8_t((i * 3) & 63);
    }
    gk_dac_write(0, 256, dac);
    gk_colour(20);
    gk_fill_rect(10, 200, 10, 100);
    gk_colour(40);
    gk_box(5, 205, 5, 105);
    gk_move(0, 479);
    gk_line_to(639, 0);
    std::vector<uint8_t> image(32 * 16);
    // Every fifth pixel is 0 and the rest are 60 to 91, so both the opaque and the transparent
    // draw meet colour 0.
    for (int i = 0; i < 32 * 16; ++i) image[i] = uint8_t((i % 5) ? 60 + i % 32 : 0);
    gk_move(300, 120);
    gk_draw_image(image.data(), 32, 16, false);
    gk_move(340, 120);
    gk_draw_image(image.data(), 32, 16, true);
    std::vector<uint8_t> pixels(40 * 20);
    // Runs of seven equal bytes do not divide a 40-pixel line evenly, so some of them cross a line
    // end.
    for (int i = 0; i < 40 * 20; ++i) pixels[i] = uint8_t(i / 7);
    auto pcx = databuild::pcx_build_8bit(40, 20, pixels, std::vector<uint8_t>(768, 0));
    gk_move(400, 200);
    ASSERT_EQ(gk_pcx_decode(pcx.data(), pcx.size()), GK_PCX_OK);
    std::vector<uint8_t> p16(24 * 10);
    for (int i = 0; i < 24 * 10; ++i) p16[i] = uint8_t(i % 16);
    auto pcx16 = databuild::pcx_build_16colour(24, 10, p16, std::vector<uint8_t>(48, 0));
    gk_move(460, 200);
    ASSERT_EQ(gk_pcx_decode(pcx16.data(), pcx16.size()), GK_PCX_OK);
    std::vector<uint8_t> vbuf(64 * 32, 0);
    int vb = gk_vb_define(vbuf.data(), 64, 32);
    std::vector<uint8_t> small = databuild::fgf_small11(), bold = databuild::fgf_cognac10(),
                         wide = databuild::fgf_crystl14();
    int s1 = gk_font_register(small.data(), small.size());
    int s2 = gk_font_register(bold.data(), bold.size());
    int s3 = gk_font_register(wide.data(), wide.size());
    gk_vb_open(vb);
    gk_colour(90);
    gk_fill_rect(0, 63, 0, 31);
    gk_colour(15);
    gk_font_select(s1);
    gk_justify(-1, 1);
    gk_move(2, 2);
    gk_text("Virtual", 7);
    // Closing comes before the paste so that drawing goes to the screen again. The 32 rows then
    // cover y 269 to 300.
    gk_vb_close();
    gk_vb_paste(vb, 0, 63, 0, 31, 20, 300);
    struct {
        int slot, h, v, y;
        const char* text;
    } lines[] = {
        {s1, -1, 1, 330, "small11 left top"},
        {s2, 0, 0, 360, "cognac10 centred"},
        {s3, 1, -1, 400, "crystl14 right bottom"},
    };
    for (const auto& l : lines) {
        gk_font_select(l.slot);
        gk_justify(l.h, l.v);
        gk_move(320, l.y);
        // The colours follow from y: 330 gives 230, 360 gives 210 and 400 gives 200.
        gk_colour(200 + l.y % 50);
        gk_text(l.text, int(std::strlen(l.text)));
    }
    std::vector<uint8_t> block(50 * 50);
    gk_save_block(block.data(), 0, 49, 0, 49);
    // The target may differ from the source, but it must have the same size: 580 to 629 and 420 to
    // 469 are again 50 x 50.
    gk_restore_block(block.data(), 580, 629, 420, 469);
    // The checksum depends on everything drawn above, so changing any visible step or the order of
    // overlapping ones calls for a new value.
    EXPECT_GOLDEN(golden_from_video(), "gkit_composite", 0xc776ea4fu);
}

}  // namespace
