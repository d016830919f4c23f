/*
 * The tests build small pictures from byte lists, run the bitmap routines on them and compare the
 * result pixel by pixel. Expected values are written top row first, while a BitmapObject stores
 * its bottom row first, so reads go through the fixture's pixel(), which flips the row. Files
 * reach the PCX loader through a library: a test pushes entries, then calls open_library, and
 * names added later would not be in it. Routines take row before column, but at() and fill_screen
 * take x before y.
 */
#include "computers/cinter_bitmap.h"

#include "tests/computers/cinter_fixture.h"
#include "tests/support/golden.h"

namespace {

// Builds n colours of three bytes each, masked to 0..63, the range of a 6-bit palette component.
// With step 7, byte 10 is 70 & 63 = 6.
std::vector<uint8_t> ramp(int n, int step) {
    std::vector<uint8_t> v(size_t(n) * 3);
    for (size_t i = 0; i < v.size(); ++i) v[i] = uint8_t((i * step) & 63);
    return v;
}

using Bitmap = CinterTest;

TEST_F(Bitmap, PcxPicturesLoadBottomRowFirstWithTheirPalettes) {
    const std::vector<uint8_t> pixels8 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // 8 x 2 pixels hold each of the sixteen 4-bit values once, so a lost or swapped bit plane
    // would show.
    const std::vector<uint8_t> pixels4 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};
    // The entry names differ in letter case from the names loaded below, which makes the lookup
    // prove that it ignores case.
    entries.push_back({"EIGHT.PCX", databuild::pcx_build_8bit(5, 3, pixels8, ramp(256, 5))});
    entries.push_back({"four.pcx", databuild::pcx_build_16colour(8, 2, pixels4, ramp(16, 7))});
    open_library();
    struct Case {
        const char* name;
        int width, height;
        const std::vector<uint8_t>* pixels;
        std::vector<uint8_t> palette;
    } cases[] = {{"eight.pcx", 5, 3, &pixels8, ramp(256, 5)},
                 {"FOUR.PCX", 8, 2, &pixels4, ramp(16, 7)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapObject p{};
        uint8_t palette[768] = {};
        cinter_bitmap_load_pcx(lib, c.name, &p, palette);
        ASSERT_NE(p.pixels, nullptr);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.key_colour, 0);
        for (int r = 0; r < c.height; ++r)
            for (int col = 0; col < c.width; ++col)
                EXPECT_EQ(pixel(p, r, col), (*c.pixels)[size_t(r) * c.width + col]);
        // Only the colours the format carries are compared: 768 bytes for the 8-bit picture, 48
        // for the 16-colour one.
        EXPECT_EQ(std::vector<uint8_t>(palette, palette + c.palette.size()), c.palette);
        cinter_bitmap_free(&p);
        EXPECT_EQ(p.pixels, nullptr);
        EXPECT_EQ(p.width, 0);
    }
}

TEST_F(Bitmap, PaletteOfShortOrOtherFilesIsNotWritten) {
    std::vector<uint8_t> pcx =
        databuild::pcx_build_8bit(4, 1, {1, 2, 3, 4}, std::vector<uint8_t>(768, 9));
    uint8_t palette[768];
    std::memset(palette, 0xEE, sizeof palette);
    // The smallest length that could hold a palette is the 128-byte header, one marker byte and
    // 768 palette bytes, 897 in total. This passes 896 although the buffer is longer, so the
    // refusal rests on the length argument.
    EXPECT_EQ(cinter_pcx_palette(pcx.data(), 128 + 768, palette), 0);  // one byte short
    EXPECT_EQ(cinter_pcx_palette(pcx.data(), 100, palette), 0);
    // Byte 3 of a PCX header is the bits per pixel. The call then returns 1 yet leaves the buffer
    // as it was, so a result of 1 does not mean that a palette was written.
    pcx[3] = 1;  // a 1-bit picture
    EXPECT_EQ(cinter_pcx_palette(pcx.data(), int32_t(pcx.size()), palette), 1);
    EXPECT_EQ(palette[0], 0xEE);
}

TEST_F(Bitmap, MissingPictureEndsTheProgram) {
    open_library();
    BitmapObject p{};
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run. The
    // library is opened before it because the child starts from the parent's state.
    EXPECT_EXIT(cinter_bitmap_load_pcx(lib, "NOPE.PCX", &p, nullptr), ::testing::ExitedWithCode(1),
                "FATAL ERROR, FRONTEND: Could not find NOPE.PCX\n");
}

TEST_F(Bitmap, DamagedPicturesStayEmpty) {
    std::vector<uint8_t> good = databuild::pcx_build_8bit(16, 16, std::vector<uint8_t>(256, 7),
                                                          std::vector<uint8_t>(768, 1));
    std::vector<uint8_t> not_pcx = good;
    not_pcx[0] = 'X';
    // Keeps the 128-byte header and two bytes of picture data, far too few for 16 x 16 pixels.
    std::vector<uint8_t> cut(good.begin(), good.begin() + 130);
    std::vector<uint8_t> inverted = good;
    // Bytes 4-5 and 8-9 are x min and x max, low byte first. With 5 and 0 the width would come to
    // 0 - 5 + 1 = -4.
    inverted[8] = 0, inverted[9] = 0, inverted[4] = 5;  // x max below x min
    entries.push_back({"notpcx.pcx", not_pcx});
    entries.push_back({"cut.pcx", cut});
    entries.push_back({"inverted.pcx", inverted});
    open_library();
    for (const char* name : {"notpcx.pcx", "cut.pcx", "inverted.pcx"}) {
        SCOPED_TRACE(name);
        BitmapObject p{};
        cinter_bitmap_load_pcx(lib, name, &p, nullptr);
        EXPECT_EQ(p.pixels, nullptr);
        EXPECT_EQ(p.width, 0);
        EXPECT_EQ(p.height, 0);
    }
    EXPECT_EQ(at(0, 0), 0);  // nothing decoded onto the screen
}

TEST_F(Bitmap, CopyClipsAsTheTableSays) {
    // Source 4 x 4: value = 10 x row + column + 1 (rows from the top).
    std::vector<uint8_t> rows;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) rows.push_back(uint8_t(10 * r + c + 1));
    BitmapObject src = picture(4, rows);
    // A negative source start is read as 0 with the counts unchanged: from row -2, column -1, the
    // 2 x 3 copy still delivers 1 2 3 and 11 12 13. A negative destination shortens the count but
    // does not advance the source: 4 rows sent to row -3 leave one, and it is source row 0, not
    // row 3.
    struct Case {
        const char* what;
        int sr, sc, rows, cols, dr, dc;
        std::vector<uint8_t> expect;  // destination 3 x 5, top row first
    } cases[] = {
        {"plain", 1, 1, 2, 2, 0, 1, {0, 12, 13, 0, 0, 0, 22, 23, 0, 0, 0, 0, 0, 0, 0}},
        {"negative source", -2, -1, 2, 3, 1, 0, {0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 11, 12, 13, 0, 0}},
        {"destination row -3", 0, 0, 4, 2, -3, 0, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"destination column -1", 0, 0, 1, 3, 0, -1, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"cut at the right and bottom",
         0,
         0,
         4,
         4,
         1,
         3,
         {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 11, 12}},
        {"destination beyond", 0, 0, 2, 2, 3, 0, std::vector<uint8_t>(15, 0)},
        {"no rows", 0, 0, 0, 2, 0, 0, std::vector<uint8_t>(15, 0)},
        {"no columns", 0, 0, 2, 0, 0, 0, std::vector<uint8_t>(15, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh zeroed destination for each case, so pixels left by one case cannot satisfy the
        // next.
        BitmapObject dst = picture(5, std::vector<uint8_t>(15, 0));
        cinter_bitmap_copy(&dst, &src, c.sr, c.sc, c.rows, c.cols, c.dr, c.dc, 0);
        std::vector<uint8_t> got;
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 5; ++col) got.push_back(uint8_t(pixel(dst, r, col)));
        EXPECT_EQ(got, c.expect);
        cinter_bitmap_free(&dst);
    }
    // Transparent copies leave the destination where the source has 0.
    BitmapObject holes = picture(2, {0, 5, 6, 0});
    BitmapObject dst = picture(2, {9, 9, 9, 9});
    // The last argument 1 asks for a transparent copy: 5 and 6 are written, and the two zeros keep
    // the 9 below them.
    cinter_bitmap_copy(&dst, &holes, 0, 0, 2, 2, 0, 0, 1);
    EXPECT_EQ(pixel(dst, 0, 0), 9);
    EXPECT_EQ(pixel(dst, 0, 1), 5);
    EXPECT_EQ(pixel(dst, 1, 1), 9);
    cinter_bitmap_free(&dst);
    cinter_bitmap_free(&holes);
    cinter_bitmap_free(&src);
}

TEST_F(Bitmap, CreateCropAndCaptureRefuseWhatTheyCannotHold) {
    BitmapObject p{};
    // The pairs are height, then width. 70000 x 70000 is 4,900,000,000 bytes, more than 32 bits
    // can count, so an unchecked product would wrap to a smaller size.
    for (auto [h, w] : {std::pair{0, 5}, {5, -1}, {70000, 70000}}) {
        cinter_bitmap_create(&p, nullptr, h, w);
        EXPECT_EQ(p.pixels, nullptr);
        EXPECT_EQ(cinter_bitmap_crop(&p, &p, 0, 0, h, w), 0);
    }
    // A crop reaching past the source keeps only what is inside.
    BitmapObject src = picture(3, {1, 2, 3, 4, 5, 6});
    BitmapObject crop{};
    // The crop keeps the size asked for, 4 x 4, though only 5 and 6 of the source lie inside it;
    // the remainder reads as 0.
    EXPECT_EQ(cinter_bitmap_crop(&src, &crop, 1, 1, 4, 4), 1);
    EXPECT_EQ(crop.width, 4);
    EXPECT_EQ(pixel(crop, 0, 0), 5);
    EXPECT_EQ(pixel(crop, 0, 1), 6);
    EXPECT_EQ(pixel(crop, 0, 2), 0);
    EXPECT_EQ(pixel(crop, 1, 0), 0);
    cinter_bitmap_free(&crop);

    // Capturing 20 x 10 into a 100-byte buffer is refused.
    BitmapObject small = picture(10, std::vector<uint8_t>(100, 3));
    // The last argument is the capacity of the buffer already held. 10 x 20 needs 200 bytes, and
    // the refusal must leave the old size and pixels intact.
    EXPECT_EQ(cinter_bitmap_capture(&small, 0, 0, 10, 20, 100), 0);
    EXPECT_EQ(small.width, 10);
    EXPECT_EQ(pixel(small, 0, 0), 3);
    EXPECT_EQ(cinter_bitmap_capture(nullptr, 0, 0, 2, 2, 0), 0);
    BitmapObject none{};
    EXPECT_EQ(cinter_bitmap_capture(&none, 0, 0, 2, 2, 4), 0);  // nothing to reuse
    fill_screen(100, 101, 50, 50, 8);
    fill_screen(100, 101, 51, 51, 9);
    // Rows 50 and 51 have different colours, so reading 8 above 9 proves that the capture keeps
    // the screen's row order.
    EXPECT_EQ(cinter_bitmap_capture(&small, 50, 100, 2, 2, 100), 1);
    EXPECT_EQ(pixel(small, 0, 0), 8);
    EXPECT_EQ(pixel(small, 1, 1), 9);
    cinter_bitmap_free(&small);
    cinter_bitmap_free(&src);
}

TEST_F(Bitmap, BlitsDrawAtTheTopLeftOpaqueOrTransparent) {
    uint8_t dac[768];
    for (int i = 0; i < 768; ++i) dac[i] = uint8_t((i * 7) & 63);
    gk_dac_write(0, 256, dac);
    std::vector<uint8_t> rows(12 * 8);
    // Every fifth byte is 0, a hole in transparent draws. As 12 is not a multiple of 5, the holes
    // shift from row to row. The other values are 20..26, so the screen's 3 cannot be mistaken for
    // a picture pixel.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = i % 5 ? uint8_t(20 + i % 7) : 0;
    BitmapObject p = picture(12, rows);
    fill_screen(0, 639, 0, 479, 3);
    gk_move(7, 7);
    cinter_bitmap_blit(&p, 40, 100, 0);
    cinter_bitmap_blit(&p, 40, 200, 1);
    // Source row -3 is taken as row 0. The 30 columns asked for from column 2 are cut to the 10
    // that the 12-wide picture still has.
    cinter_bitmap_blit_part(&p, -3, 2, 4, 30, 60, 300, 1);
    cinter_bitmap_blit_recoloured(&p, 80, 100, 20, 250, 1);
    EXPECT_EQ(gk_get_x(), 7);  // the cursor is kept
    EXPECT_EQ(at(100, 40), rows[0]);
    EXPECT_EQ(at(200, 40), 3);  // colour 0 shows the screen
    EXPECT_EQ(at(201, 40), rows[1]);
    EXPECT_EQ(at(300, 60), rows[2]);     // part: source row 0, column 2
    EXPECT_EQ(at(310, 60), 3);           // only 10 columns from column 2
    EXPECT_EQ(pixel(p, 0, 1), rows[1]);  // recolouring leaves the picture
    EXPECT_GOLDEN(golden_from_video(), "cinter_blits", 0x1541e7b3u);
    cinter_bitmap_free(&p);
}

}  // namespace
