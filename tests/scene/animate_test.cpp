// The texture store: the .CAF decoders, the frame an animated face shows,
// the frame lookups, object textures from their four sources, and freeing.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/debuglog.h"
#include "core/mfs.h"
#include "core/paths.h"
#include "core/switches.h"
#include "gfx2d/palette.h"
#include "gfx2d/poly.h"
#include "gfx2d/rle.h"
#include "gfx2d/screen.h"
#include "gfx2d/texture.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "scene/anim_entries.h"
#include "scene/anim_texture.h"
#include "scene/draw_grp.h"
#include "scene/model_face.h"
#include "scene/texture_cache.h"
#include "scene/view.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/library_writer.h"
#include "tools/databuild/overlay_writer.h"
#include "tools/databuild/pcx_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// ---------------------------------------------------------------- decoders

// A run of colour 0, a run of 5, and a literal holding a 0, over a
// destination of 9s.
const Bytes packets = {0x80, 3, 0, 0x80, 2, 5, 3, 7, 0, 6};

TEST(AnimDecoders, ColourZeroInEachMode) {
    init_gmap();
    Bytes opaque(7, 9), transparent(7, 9), shaded(7, 9), level32(7, 9);
    rle_decode(opaque.data(), opaque.data() + 7, packets.data(), packets.data() + packets.size());
    rle_decode_transparent(transparent.data(), transparent.data() + 7, packets.data(),
                           packets.data() + packets.size());
    anim_unpack_shaded(shaded.data(), shaded.data() + 7, packets.data(),
                       packets.data() + packets.size(), 10);
    anim_unpack_shaded(level32.data(), level32.data() + 7, packets.data(),
                       packets.data() + packets.size(), 32);
    EXPECT_EQ(opaque, (Bytes{0, 0, 0, 5, 5, 7, 0}));
    EXPECT_EQ(transparent, (Bytes{9, 9, 9, 5, 5, 7, 9}));
    EXPECT_EQ(shaded,
              (Bytes{9, 9, 9, shade_table[10][5], shade_table[10][5], shade_table[10][7], 9}));
    EXPECT_EQ(level32, transparent);
}

TEST(AnimDecoders, ShadedDecodeStopsAtEitherEnd) {
    init_gmap();
    // A run past the end of the destination is cut there.
    Bytes dest(4, 1);
    Bytes run = {0x80, 100, 20};
    anim_unpack_shaded(dest.data(), dest.data() + 3, run.data(), run.data() + run.size(), 0);
    EXPECT_EQ(dest, (Bytes{shade_table[0][20], shade_table[0][20], shade_table[0][20], 1}));
    // A stream cut inside a run packet writes nothing more; a cut literal
    // keeps the bytes that are there.
    Bytes cut = {2, 30, 31, 0x80};
    Bytes out(5, 1);
    anim_unpack_shaded(out.data(), out.data() + 5, cut.data(), cut.data() + cut.size(), 0);
    EXPECT_EQ(out, (Bytes{shade_table[0][30], shade_table[0][31], 1, 1, 1}));
    Bytes literal = {4, 40, 41};
    out.assign(5, 1);
    anim_unpack_shaded(out.data(), out.data() + 5, literal.data(), literal.data() + 3, 0);
    EXPECT_EQ(out[0], shade_table[0][40]);
    EXPECT_EQ(out[1], shade_table[0][41]);
    EXPECT_EQ(out[2], 1);
}

// ---------------------------------------------------------------- libraries

// A frame picture whose first pixel tells the frame apart.
Bytes frame_picture(int width, int height, uint8_t mark) {
    Bytes pixels(size_t(width) * height, 1);
    pixels[0] = mark;
    return databuild::overlay_build(width, height, pixels);
}

Bytes pcx(int width, int height, uint8_t fill, int version = 5) {
    Bytes pixels(size_t(width) * height, fill);
    Bytes p = databuild::pcx_build_8bit(width, height, pixels, Bytes(768, 8));
    p[1] = uint8_t(version);
    return p;
}

class Animate : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        plat_reset_for_tests();
        mfs_reset();
        scratch_bitmap_alloc();
        init_gmap();
        dir.write("orbitane.ini", "[ORBITANE]\r\nhome=.\r\n");
        log_file = nullptr;
        log_level = 0;
        defer_anim_frames = 0;
        test_object = nullptr;
        unsetenv("OBJTEX");
    }
    void TearDown() override {
        anim_free_all();
        log_file = nullptr;
        log_level = 0;
        defer_anim_frames = 0;
        test_object = nullptr;
        unsetenv("OBJTEX");
        mfs_reset();
        file_shutdown();
        for (int32_t& id : lib_ids) id = 0;
        plat_reset_for_tests();
    }
    void open_libraries() {
        dir.write("ZRNLIB2.RES", databuild::library_build(frames, true));
        dir.write("ZRNLIB3.RES", databuild::library_build(textures, true));
        dir.write("ZRNLIB1A.RES", databuild::library_build(frontend, true));
        testing::internal::CaptureStdout();
        file_init();
        testing::internal::GetCapturedStdout();
        MfsSetLimits(512, 0);
        lib_ids[LIB_SLOT_FRONTEND] = MFS_INIT(0, "ZRNLIB1A.RES");
        lib_ids[LIB_SLOT_PICTURES] = MFS_INIT(0, "ZRNLIB2.RES");
        lib_ids[LIB_SLOT_TEXTURES] = MFS_INIT(0, "ZRNLIB3.RES");
        ASSERT_GT(lib_ids[LIB_SLOT_TEXTURES], 0);
    }
    std::string capture_log(FILE* log) {
        std::rewind(log);
        std::string text;
        char line[256];
        while (std::fgets(line, sizeof line, log)) text += line;
        return text;
    }
    TempDir dir;
    std::vector<databuild::LibraryEntry> frames{{"none.dat", Bytes{0}}};
    std::vector<databuild::LibraryEntry> textures{{"none.dat", Bytes{0}}};
    std::vector<databuild::LibraryEntry> frontend{{"none.dat", Bytes{0}}};
};

// The frames of "iod" (index 0, frames 0 to 15) and "cntrl" (44, 0 to 2),
// each marked with its number.
void add_frames(std::vector<databuild::LibraryEntry>& frames) {
    for (int f = 0; f <= 15; ++f) {
        char name[16];
        std::snprintf(name, sizeof name, "iod%02d.CAF", f);
        frames.push_back({name, frame_picture(64, 64, uint8_t(100 + f))});
    }
    for (int f = 0; f <= 2; ++f) {
        char name[16];
        std::snprintf(name, sizeof name, "cntrl%02d.CAF", f);
        frames.push_back({name, frame_picture(32, 16, uint8_t(200 + f))});
    }
}

constexpr int IOD = 0, CNTRL = 44;

int shown(int index, int mode, int start, uint32_t frame_clock, int object_clock) {
    const uint8_t* p = anim_face_frame(index, mode, start, frame_clock, object_clock);
    return p ? p[0] : -1;
}

TEST_F(Animate, FrameChoice) {
    add_frames(frames);
    open_libraries();
    anim_load_entries();
    ASSERT_STREQ(anim_entries[IOD].stem, "iod");
    ASSERT_STREQ(anim_entries[CNTRL].stem, "cntrl");
    ASSERT_STREQ(anim_entries[45].stem, "random");
    struct Case {
        int index, mode, start;
        uint32_t frame_clock;
        int object_clock;
        int expected;  // the frame's mark, -1 for nothing shown
    } cases[] = {
        {IOD, -1, 0, 0, -128, 100},
        {IOD, -1, 0, 14, -128, 114},
        {IOD, -1, 0, 15, -128, 100},  // modulo last - first: frame 15 never loops in
        {IOD, -1, 0, 0xFFFFFFFF, -128, 100 + int(0xFFFFFFFFu % 15)},
        {IOD, 0, 0, 0, -128, -1},  // play once on an intact object
        {IOD, 0, 5, 0, 4, -1},     // not started
        {IOD, 0, 5, 0, 5, 100},    // first frame at the start step
        {IOD, 0, 5, 0, 20, 115},   // last frame
        {IOD, 0, 5, 0, 21, -1},    // over
        {IOD, 3, -10, 0, -5, 105},
        {CNTRL, -1, 0, 7, -128, 201},
        {46, -1, 0, 0, 0, -1},  // outside the table
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.index, c.mode, c.start, c.frame_clock, c.object_clock), c.expected)
            << c.index << " " << c.mode << " " << c.start << " " << c.frame_clock << " "
            << c.object_clock;

    // The shared record follows the frame size, its rows in the scratch
    // bitmap.
    ASSERT_EQ(shown(CNTRL, -1, 0, 0, -128), 200);
    EXPECT_EQ(anim_texture.width, 32);
    EXPECT_EQ(anim_texture.height, 16);
    EXPECT_EQ(anim_texture.size_mask, 511u);
    EXPECT_EQ(anim_texture.width_log2, 5);
    EXPECT_EQ(anim_texture.flags, 0u);
    EXPECT_EQ(anim_texture.rows[3], scratch_bitmap + 96);
    ASSERT_EQ(shown(IOD, -1, 0, 0, -128), 100);
    EXPECT_EQ(anim_texture.width, 64);
    EXPECT_EQ(anim_texture.rows[3], scratch_bitmap + 192);

    // One frame between first and last: always frame 0; none: nothing.
    int16_t saved = anim_entries[CNTRL].last;
    anim_entries[CNTRL].last = 1;
    EXPECT_EQ(shown(CNTRL, -1, 0, 5, -128), 200);
    anim_entries[CNTRL].last = 0;
    EXPECT_EQ(shown(CNTRL, -1, 0, 5, -128), -1);
    anim_entries[CNTRL].last = saved;
}

TEST_F(Animate, FrameLookupsEagerOrDeferredAndKept) {
    add_frames(frames);
    open_libraries();
    anim_load_entries();
    ASSERT_NE(anim_entries[IOD].links, nullptr);
    EXPECT_NE(anim_entries[IOD].links[3], nullptr);
    EXPECT_EQ(anim_entries[1].links[0], nullptr);  // shield has no frames here
    EXPECT_EQ(shown(1, -1, 0, 0, -128), -1);
    anim_free_all();

    defer_anim_frames = 1;
    anim_load_entries();
    EXPECT_EQ(anim_entries[IOD].links[3], nullptr);
    EXPECT_EQ(shown(IOD, -1, 0, 3, -128), 103);
    MfsEntry* found = anim_entries[IOD].links[3];
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(shown(IOD, -1, 0, 3, -128), 103);
    EXPECT_EQ(anim_entries[IOD].links[3], found);
}

TEST_F(Animate, UnpackEntryBoundsAndModes) {
    frames.push_back({"big.CAF", frame_picture(256, 256, 3)});
    frames.push_back({"small.CAF", frame_picture(2, 2, 0)});
    frames.push_back({"cut.CAF", Bytes{2, 0}});
    open_libraries();
    int32_t lib = lib_ids[LIB_SLOT_PICTURES];
    int16_t w = 0, h = 0;
    // Larger than the scratch bitmap, or than the caller's buffer: refused.
    EXPECT_EQ(anim_unpack_entry(nullptr, lib, MfsFindEntry(lib, "big.CAF"), &w, &h, 0, 0), nullptr);
    EXPECT_EQ(w, 256);
    Bytes mine(4, 9);
    EXPECT_EQ(anim_unpack_entry(mine.data(), lib, MfsFindEntry(lib, "small.CAF"), &w, &h, 1, 3),
              nullptr);
    // Transparent only into the caller's buffer.
    EXPECT_EQ(anim_unpack_entry(mine.data(), lib, MfsFindEntry(lib, "small.CAF"), &w, &h, 1, 4),
              mine.data());
    EXPECT_EQ(mine, (Bytes{9, 1, 1, 1}));
    scratch_bitmap[0] = 9;
    EXPECT_EQ(anim_unpack_entry(nullptr, lib, MfsFindEntry(lib, "small.CAF"), &w, &h, 1, 0),
              scratch_bitmap);
    EXPECT_EQ(scratch_bitmap[0], 0);
    EXPECT_EQ(anim_unpack_entry(nullptr, lib, MfsFindEntry(lib, "cut.CAF"), &w, &h, 0, 0), nullptr);
    EXPECT_EQ(anim_unpack_entry(nullptr, lib, nullptr, &w, &h, 0, 0), nullptr);
}

// ---------------------------------------------------------------- textures

TEST_F(Animate, TextureSourcesInOrder) {
    textures.push_back({"A.PCX", pcx(4, 2, 11)});
    textures.push_back({"B.PCX", pcx(4, 2, 21)});
    frontend.push_back({"B.PCX", pcx(4, 2, 22)});
    frontend.push_back({"C.PCX", pcx(4, 2, 32)});
    dir.write("objtex/C.PCX", pcx(4, 2, 34));
    dir.write("D.PCX", pcx(4, 2, 43));
    dir.write("objtex/D.PCX", pcx(4, 2, 44));
    dir.write("objtex/E.PCX", pcx(4, 2, 54));
    open_libraries();
    setenv("OBJTEX", "objtex", 1);
    struct Case {
        const char* name;
        int texel;
    } cases[] = {{"A.PCX", 11}, {"B.PCX", 21}, {"C.PCX", 32}, {"D.PCX", 43}, {"E.PCX", 54}};
    for (const Case& c : cases) {
        Texture* t = texture_load(c.name, 0);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->rows[0][0], c.texel) << c.name;
        EXPECT_EQ(texture_list, t);  // newest first
    }
    EXPECT_EQ(texture_load("F.PCX", 0), nullptr);
    // Another letter case is the same texture, not a second load.
    Texture* a = texture_load("A.PCX", 0);
    EXPECT_EQ(texture_load("a.pcx", 0), a);
    int n = 0;
    for (Texture* t = texture_list; t; t = t->next) ++n;
    EXPECT_EQ(n, 5);
    // Without OBJTEX that source is skipped.
    unsetenv("OBJTEX");
    EXPECT_EQ(texture_load("objtex_only_E.PCX", 0), nullptr);
}

TEST_F(Animate, TextureRecordAndLogLines) {
    Bytes one_hole(6 * 3, 7);  // rows of even length: no padding
    one_hole[10] = 0;
    textures.push_back({"HOLE.PCX", databuild::pcx_build_8bit(6, 3, one_hole, Bytes(768, 8))});
    // One pixel a row, and no padding between rows (the writer pads rows to
    // an even length, and the decode does not skip padding).
    Bytes thin_pcx = pcx(1, 4, 5);
    thin_pcx.resize(128);
    for (int i = 0; i < 4; ++i) thin_pcx.push_back(5);
    textures.push_back({"THIN.PCX", thin_pcx});
    textures.push_back({"WIDE.PCX", pcx(66, 2, 5)});
    open_libraries();
    FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    log_file = log;
    log_level = 1;
    Texture* hole = texture_load("HOLE.PCX", 0);
    Texture* thin = texture_load("THIN.PCX", 0);
    Texture* wide = texture_load("WIDE.PCX", 0);
    ASSERT_TRUE(hole && thin && wide);
    EXPECT_EQ(hole->flags & TEXTURE_OPAQUE, 0u);
    EXPECT_EQ(thin->flags & TEXTURE_OPAQUE, TEXTURE_OPAQUE);
    EXPECT_EQ(hole->width_log2, 3);
    EXPECT_EQ(thin->width_log2, 1);  // never 0
    EXPECT_EQ(wide->width_log2, 7);
    EXPECT_EQ(hole->size_mask, 17u);
    EXPECT_EQ(hole->rows[2], hole->rows[0] + 12);
    EXPECT_STREQ(hole->name, "HOLE.PCX");
    anim_free_all();
    EXPECT_EQ(texture_list, nullptr);
    EXPECT_EQ(capture_log(log),
              "Transparent texture: HOLE.PCX (6,3)loaded\n"
              "Opaque texture: THIN.PCX (1,4)loaded\n"
              "Opaque texture: WIDE.PCX (66,2)loaded\n"
              "Total bitmaps loaded: 154 bytes\n"
              "Freeing texture WIDE.PCX\n"
              "Freeing texture THIN.PCX\n"
              "Freeing texture HOLE.PCX\n");
    std::fclose(log);
    log_file = nullptr;
}

TEST_F(Animate, PcxPicturesAndRefusals) {
    // A picture with a palette: version 5 stores 8-bit values, which become
    // 6-bit ones.
    Bytes pal(768);
    for (size_t i = 0; i < pal.size(); ++i) pal[i] = uint8_t(i % 64);
    Bytes good = databuild::pcx_build_8bit(4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, pal);
    PcxImage image{};
    ASSERT_EQ(pcx_decode(good.data(), good.size(), &image, 1), 1);
    EXPECT_EQ(pcx_image_width(image), 4);
    EXPECT_EQ(pcx_image_height(image), 2);
    EXPECT_EQ(Bytes(image.pixels, image.pixels + 8), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(palette[1][2], 5);
    std::free(image.pixels);

    Bytes inverted = good;
    inverted[8] = 0, inverted[9] = 0, inverted[4] = 5;  // Xmax below Xmin
    Bytes short_palette(good.begin(), good.begin() + 128 + 700);
    Bytes header_only(good.begin(), good.begin() + 100);
    EXPECT_EQ(pcx_decode(inverted.data(), inverted.size(), &image, 0), 0);
    EXPECT_EQ(pcx_decode(header_only.data(), header_only.size(), &image, 0), 0);
    EXPECT_EQ(pcx_decode(short_palette.data(), short_palette.size(), &image, 1), 0);
    // Without the palette the same bytes decode, the last run cut at the
    // last pixel.
    Bytes run = Bytes(good.begin(), good.begin() + 128);
    for (uint8_t b : {0xCB, 7}) run.push_back(b);  // 11 pixels for 8
    ASSERT_EQ(pcx_decode(run.data(), run.size(), &image, 0), 1);
    EXPECT_EQ(Bytes(image.pixels, image.pixels + 8), Bytes(8, 7));
    std::free(image.pixels);
    EXPECT_EQ(pcx_load_file("NOFILE.PCX", &image, 0), 0);
}

TEST_F(Animate, ReadOnlyDataStillLoads) {
    dir.write("RO.PCX", pcx(2, 2, 9));
    open_libraries();
    ASSERT_EQ(chmod(dir.host("RO.PCX").c_str(), 0444), 0);
    Texture* t = texture_load("RO.PCX", 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows[0][3], 9);
}

TEST_F(Animate, TestObjectModeNeedsItsTextures) {
    dir.write("objtex/HERE.PCX", pcx(2, 2, 9));
    open_libraries();
    setenv("OBJTEX", "objtex", 1);
    test_object = "TESTOBJ.3D";
    EXPECT_NE(texture_load("HERE.PCX", 0), nullptr);
    EXPECT_EXIT(texture_load("GONE.PCX", 0), ::testing::ExitedWithCode(1),
                "Missing texture: objtex\\\\GONE.PCX\n");
}

}  // namespace

namespace {

TEST_F(Animate, AnimatedFaceThroughItsMaterial) {
    add_frames(frames);
    open_libraries();
    anim_load_entries();
    ModelFace face{};
    face.colour = 0;  // iod
    face.normal[FACE_ANIM_THIRD] = 1;
    face.normal[FACE_ANIM_PLAY_MODE] = -1;
    face.normal[FACE_ANIM_START_STEP] = 0;
    FaceMaterial m = face_material(face);
    anim_frame_clock = 4;
    const uint8_t* p = anim_frame_texture(&m);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 104);
    // Played once on an object being destroyed: its step picks the frame.
    face.normal[FACE_ANIM_PLAY_MODE] = 0;
    face.normal[FACE_ANIM_START_STEP] = 2;
    anim_object_clock = 5;
    p = anim_frame_texture(&m);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 103);
    anim_object_clock = -128;
    EXPECT_EQ(anim_frame_texture(&m), nullptr);
    FaceMaterial bare{MATERIAL_ANIMATED, 0};
    EXPECT_EQ(anim_frame_texture(&bare), nullptr);
    anim_frame_clock = 0;
}

// The renderer's fill of a face: an animated one shows its current frame as
// a sprite over its square (nothing without a frame), any other goes to the
// filler's plain fills.
TEST_F(Animate, FaceFillDrawsAnAnimatedFaceAsItsFrame) {
    add_frames(frames);
    open_libraries();
    anim_load_entries();
    hires = 0;
    init_graph_mode();
    ScreenVertex v[4] = {};
    const int corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        v[i].x = int16_t((40 + 7 * corner[i][0]) * 16);
        v[i].y = int16_t((10 + 7 * corner[i][1]) * 16);
        v[i].u = (63 * corner[i][0]) << 16;
        v[i].v = (63 * corner[i][1]) << 16;
        v[i].depth = 1000;
        v[i].shade = 64;
    }
    auto ring = [&](std::array<ScreenVertex*, 5>& r) {
        for (int i = 0; i < 4; ++i) r[size_t(i)] = &v[i];
        return r.data();
    };
    auto at = [](int x, int y) { return int(row_table[y][x]); };
    ModelFace face{};
    face.flags = FACE_ANIMATED;
    face.normal[FACE_ANIM_PLAY_MODE] = -1;
    FaceMaterial m = face_material(face);
    anim_frame_clock = 4;
    std::array<ScreenVertex*, 5> r{};
    clear_back_buffer(0);
    face_poly_draw(ring(r), 4, 64, &m, 3);
    EXPECT_EQ(at(40, 10), 104);  // the frame's marked first texel
    EXPECT_EQ(at(46, 16), 1);
    EXPECT_EQ(at(48, 18), 0);
    // Played once and no object being destroyed: no frame, nothing drawn.
    face.normal[FACE_ANIM_PLAY_MODE] = 0;
    anim_object_clock = -128;
    clear_back_buffer(0);
    face_poly_draw(ring(r), 4, 64, &m, 3);
    EXPECT_EQ(at(40, 10), 0);
    EXPECT_EQ(at(44, 14), 0);
    // A face without the flag: a flat fill of its colour.
    FaceMaterial flat{0, 50 << 16};
    face_poly_draw(ring(r), 4, 64, &flat, 3);
    EXPECT_EQ(at(44, 14), shade_table[32][50]);
    anim_frame_clock = 0;
}

}  // namespace
