/*
 * Builds SMK videos in memory with the project's own writer and plays them through the decoder, so
 * each checks the other. The frame makers supply pixels and palettes, smk_build turns them into a
 * file, and smk_open_memory, smk_decode_frame and smk_next_frame step through it, decoding before
 * moving on. The decoder delivers its rows bottom first, so expected pictures are flipped before
 * they are compared. The later tests damage such files and check that they are refused or stepped
 * through in range, with nothing printed.
 */
#include "platform/smk_video.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/byte_order.h"
#include "tools/databuild/smk_writer.h"

namespace {

using databuild::SmkFrame;

// Makes 256 entries of three bytes, kept to six bits. Red rises by 1 an entry, green by 2 and blue
// by 3, so the channels cannot be swapped unnoticed: with shift 5, entry 10 is 15, 25, 35.
std::vector<uint8_t> ramp_palette(int shift) {
    std::vector<uint8_t> p(768);
    for (int i = 0; i < 768; ++i) p[i] = uint8_t((i / 3 * (i % 3 + 1) + shift) & 63);
    return p;
}

// Frames that use every block kind: a fill background, a two-colour stripe
// (mono), a many-colour patch (full), and from frame 1 on untouched blocks
// (skip). The background run of the first rows crosses the 59/128 boundary.
std::vector<SmkFrame> logo_frames(int width, int height, int count) {
    std::vector<SmkFrame> frames;
    for (int f = 0; f < count; ++f) {
        SmkFrame fr;
        fr.pixels.assign(size_t(width) * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The rows above 24 stay 0. At width 96 that is 6 rows of 24 blocks, a run of 144.
                uint8_t c = 0;
                // Pairs of 9s and 7s alternate, and the pattern moves by one pixel a frame, so the
                // stripe's blocks differ from those of the frame before.
                if (y >= 24 && y < 32) c = ((x + f) / 2) % 2 ? 7 : 9;  // mono
                // The patch is three blocks wide and moves one block right a frame, returning
                // after eight: in frame 3 it covers x 12 to 23. It ends at x 39 at the furthest,
                // clear of the fill that begins at 80.
                if (y >= 32 && x >= 4 * (f % 8) && x < 4 * (f % 8) + 12)
                    c = uint8_t(x * 7 + y + f);   // full
                if (y >= 36 && x >= 80) c = 200;  // fill
                fr.pixels[size_t(y) * width + x] = c;
            }
        // Frames other than 0 and 3 leave the palette empty, which means that the one before stays
        // in force.
        if (f == 0) fr.palette = ramp_palette(0);
        if (f == 3) fr.palette = ramp_palette(5);
        frames.push_back(fr);
    }
    return frames;
}

// Row y goes to row height - 1 - y: of 44 rows, row 0 becomes row 43.
std::vector<uint8_t> bottom_first(const std::vector<uint8_t>& top_first, int width, int height) {
    std::vector<uint8_t> out(top_first.size());
    for (int y = 0; y < height; ++y)
        std::copy(top_first.begin() + size_t(y) * width, top_first.begin() + size_t(y + 1) * width,
                  out.begin() + size_t(height - 1 - y) * width);
    return out;
}

// Needs at least one frame, and the first must carry a palette, since the expected one starts from
// it.
void expect_plays(const std::vector<SmkFrame>& frames, int width, int height) {
    const std::vector<uint8_t> file = databuild::smk_build(width, height, frames, 100);
    const char* why = nullptr;
    SmkVideo* v = smk_open_memory(file.data(), file.size(), &why);
    ASSERT_NE(v, nullptr) << why;
    EXPECT_EQ(smk_width(v), width);
    EXPECT_EQ(smk_height(v), height);
    EXPECT_EQ(smk_frame_count(v), int(frames.size()));
    std::vector<uint8_t> palette = frames[0].palette;
    std::vector<uint8_t> got(size_t(width) * height);
    // Twice round, so that frame 0 comes again after the last one.
    for (size_t k = 0; k < 2 * frames.size(); ++k) {
        const size_t f = k % frames.size();
        // The expected palette carries over frames that bring none. For the logo, frames 0 to 2
        // use the first, 3 to 15 the second, and the second round must go back to the first.
        if (!frames[f].palette.empty()) palette = frames[f].palette;
        if (f == 0) palette = frames[0].palette;
        EXPECT_EQ(smk_frame_index(v), int(f));
        // The buffer is not cleared between frames, and the whole picture is compared, skipped
        // blocks included.
        smk_decode_frame(v, got.data());
        EXPECT_EQ(got, bottom_first(frames[f].pixels, width, height)) << "frame " << f;
        EXPECT_EQ(std::vector<uint8_t>(smk_palette(v), smk_palette(v) + 768), palette)
            << "frame " << f;
        EXPECT_EQ(smk_palette_changed(v), f == 0 || !frames[f].palette.empty()) << "frame " << f;
        // Moving on from the last frame also succeeds and leads to frame 0.
        EXPECT_TRUE(smk_next_frame(v));
    }
    smk_close(v);
}

TEST(SmkVideo, WriterAndDecoderAgree) {
    {
        SmkFrame one;
        // One block of sixteen different colours is the smallest picture here.
        one.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        one.palette = ramp_palette(3);
        expect_plays({one}, 4, 4);
    }
    expect_plays(logo_frames(96, 44, 16), 96, 44);
    {
        SmkFrame big;
        big.pixels.resize(640 * 480);
        // Sixteen columns of 40 pixels by sixteen bands of 30 rows use each of the 256 colours
        // once; the last pixel is 15 + 240 = 255.
        for (size_t i = 0; i < big.pixels.size(); ++i)
            big.pixels[i] = uint8_t((i % 640) / 40 + (i / 640) / 30 * 16);
        big.palette = ramp_palette(1);
        expect_plays({big}, 640, 480);
    }
}

TEST(SmkVideo, RefusedFilesPrintNothing) {
    const std::vector<uint8_t> good = databuild::smk_build(96, 44, logo_frames(96, 44, 4), 100);
    std::vector<uint8_t> not_smk = good;
    not_smk[3] = '4';
    // The header and the two frame tables take 104 + 16 + 4 = 124 bytes, so this cut falls in what
    // follows them.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 200);
    std::vector<uint8_t> huge = good;
    huge[5] = 0x08, huge[9] = 0x08;  // 2048 x 2048
    const std::vector<uint8_t>* cases[] = {&not_smk, &truncated, &huge};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const auto* c : cases) EXPECT_EQ(smk_open_memory(c->data(), c->size(), nullptr), nullptr);
    EXPECT_EQ(smk_open("NOWHERE\\NOPE.SMK", nullptr), nullptr);

    // A damaged frame: frame 2's record claims a palette longer than itself.
    std::vector<uint8_t> damaged = good;
    // The 104-byte header is followed by four 4-byte frame sizes and then one type byte per frame.
    // Setting frame 2's type to 1 marks it as carrying a palette.
    const size_t types = 104 + 4 * 4;
    damaged[types + 2] = 1;
    uint32_t at = 104 + 4 * 4 + 4;
    const uint32_t trees = le_u32(&damaged[52]);
    at += trees;
    // The frame data starts after the type bytes and the trees, whose size is at header offset 52.
    // The low two bits of a frame size are flags and are masked off before frames 0 and 1 are
    // stepped over.
    for (int f = 0; f < 2; ++f) at += le_u32(&damaged[104 + 4 * f]) & ~3u;
    damaged[at] = 0xFF;
    SmkVideo* v = smk_open_memory(damaged.data(), damaged.size(), nullptr);
    std::vector<uint8_t> before(96 * 44), after(96 * 44);
    // A plain test stands here because a fatal assertion would return with the output still
    // captured; the assertion on v waits until both captures have ended.
    if (v) {
        EXPECT_TRUE(smk_next_frame(v));
        smk_decode_frame(v, before.data());
        // The failed step leaves frame 1 current. The step after it goes to frame 0 instead of
        // trying frame 2 again.
        EXPECT_FALSE(smk_next_frame(v));
        smk_decode_frame(v, after.data());
        EXPECT_EQ(after, before);  // the last good picture stays
        EXPECT_EQ(smk_frame_index(v), 1);
        EXPECT_TRUE(smk_next_frame(v));  // and the video starts again
        EXPECT_EQ(smk_frame_index(v), 0);
        smk_close(v);
    }
    // Nothing printed, the refused frame's decoding included.
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

// Every cut of a video and a fixed set of garbled copies: each is refused,
// or opens and steps through with frame indices in range, printing nothing
// (the sanitizer build watches the memory).
TEST(SmkVideo, CutAndGarbledFilesAreRefusedOrPlaySafely) {
    const std::vector<uint8_t> good = databuild::smk_build(96, 44, logo_frames(96, 44, 6), 100);
    std::vector<uint8_t> picture;
    int opened = 0;
    auto play = [&](const std::vector<uint8_t>& bytes) {
        SmkVideo* v = smk_open_memory(bytes.data(), bytes.size(), nullptr);
        if (!v) return;
        ++opened;
        // A garbled header may name another size within the limits.
        EXPECT_LE(smk_width(v), SMK_MAX_WIDTH);
        EXPECT_LE(smk_height(v), SMK_MAX_HEIGHT);
        // The buffer is sized from the opened video, not from 96 x 44, because a garbled size may
        // be larger and the decoder fills the size it reports.
        picture.assign(size_t(smk_width(v)) * smk_height(v), 0);
        // Fourteen steps go more than twice round six frames. A failed step is allowed here, so
        // the results are not checked, just the index.
        for (int step = 0; step < 14; ++step) {
            smk_decode_frame(v, picture.data());
            smk_next_frame(v);
            const int index = smk_frame_index(v);
            if (index < 0 || index >= smk_frame_count(v)) {
                ADD_FAILURE() << "frame index " << index;
                break;
            }
        }
        smk_close(v);
    };
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The cuts run from an empty buffer to one byte short of the whole file.
    for (size_t n = 0; n < good.size(); ++n)
        play(std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(n)));
    uint32_t seed = 12345;
    // The fixed seed gives the same copies in each run, so a failure can be repeated. The shift
    // drops the generator's low bits, which repeat after short periods.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int k = 0; k < 3000; ++k) {
        std::vector<uint8_t> bytes = good;
        // One to four bytes are changed, depending on k. The mask is 1 to 255, as a mask of 0
        // would leave the byte as it was.
        for (int j = 0; j <= k % 4; ++j) bytes[next() % bytes.size()] ^= uint8_t(1 + next() % 255);
        play(bytes);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Without this the test would also pass if every file were refused and no frame decoded.
    EXPECT_GT(opened, 0);
}

}  // namespace
