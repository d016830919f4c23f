/*
 * Captures 8-bit pictures with their palettes and checks them against a pinned checksum or a
 * second frame. Both capture paths end in golden_from_rows, which packs the rows tightly, so later
 * steps can index pixels by width alone. Comparison works on colour indices and raw palette bytes;
 * RGB appears only when a mismatch is drawn as a PNG. Those pictures are an aid to the reader:
 * whether they could be written does not alter the test result.
 */
#include "tests/support/golden.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "core/crc32.h"
#include "gfx2d/palette.h"
#include "gfx2d/screen.h"
#include "platform/video.h"

namespace {

// Repeats the top two of the six bits at the bottom so the full range is reached: 63 gives 252 | 3
// = 255, 32 gives 128 | 2 = 130, and 0 stays 0.
uint8_t widen(uint8_t six_bit) {
    uint8_t v = six_bit & 0x3F;
    return uint8_t((v << 2) | (v >> 4));
}

std::string hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", v);
    return text;
}

}  // namespace

uint32_t golden_checksum(const GoldenFrame& frame) {
    uint32_t crc = crc32_update(0, frame.pixels.data(), frame.pixels.size());
    // The pixel sum seeds this one, giving a single running CRC; pinned values depend on the
    // order.
    return crc32_update(crc, frame.dac.data(), frame.dac.size());
}

GoldenFrame golden_from_rows(const uint8_t* pixels, int width, int height, int stride,
                             const uint8_t* dac) {
    GoldenFrame f;
    f.width = width;
    f.height = height;
    f.pixels.resize(size_t(width) * size_t(height));
    // Drops the padding past the width of a row: with width 320 and stride 384, pixel (5, 2) is
    // read at 773 and stored at 645.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            f.pixels[size_t(y) * width + x] = pixels[size_t(y) * stride + x];
    f.dac.assign(768, 0);
    if (dac) f.dac.assign(dac, dac + 768);
    return f;
}

GoldenFrame golden_from_back_buffer() {
    return golden_from_rows(back_buffer, screen_width, screen_height, row_stride, &palette[0][0]);
}

GoldenFrame golden_from_video() {
    uint8_t dac[768];
    // 256 colours of three bytes fill the buffer exactly.
    plat_dac_read(0, 256, dac);
    return golden_from_rows(plat_video_memory(), plat_video_width(), plat_video_height(),
                            plat_video_width(), dac);
}

std::string golden_output_path(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(ORBITANE_BIN_DIR).parent_path() / "golden";
    std::error_code ec;
    // With the error code a failed creation does not throw; the fopen in golden_write_png then
    // fails and it returns false.
    std::filesystem::create_directories(dir, ec);
    return (dir / (name + ".png")).string();
}

bool golden_write_png(const GoldenFrame& frame, const std::string& host_path) {
    if (frame.width <= 0 || frame.height <= 0) return false;
    FILE* f = std::fopen(host_path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, which then returns non-zero, so a
    // failure in the calls below gets the same cleanup as a failed allocation.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(frame.width), png_uint_32(frame.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(frame.width) * 3);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            uint8_t c = frame.pixels[size_t(y) * frame.width + x];
            // Without a full 768-byte palette the index itself goes into all three channels,
            // giving a grey picture.
            for (int k = 0; k < 3; ++k)
                row[size_t(x) * 3 + k] = frame.dac.size() == 768 ? widen(frame.dac[c * 3 + k]) : c;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a write error may first show here.
    return std::fclose(f) == 0;
}

::testing::AssertionResult golden_matches(const GoldenFrame& frame, const std::string& name,
                                          uint32_t expected) {
    uint32_t found = golden_checksum(frame);
    if (found == expected) return ::testing::AssertionSuccess();
    std::string path = golden_output_path(name + ".actual");
    golden_write_png(frame, path);
    return ::testing::AssertionFailure()
           << "golden frame " << name << ": checksum " << hex(found) << ", expected "
           << hex(expected) << " (picture: " << path << ")";
}

::testing::AssertionResult golden_frames_equal(const GoldenFrame& actual,
                                               const GoldenFrame& expected,
                                               const std::string& name) {
    std::ostringstream why;
    // Size is settled first because the pixel report below divides by the width: offset 645 at
    // width 320 is (5, 2).
    if (actual.width != expected.width || actual.height != expected.height) {
        why << "size " << actual.width << "x" << actual.height << ", expected " << expected.width
            << "x" << expected.height;
    } else if (actual.pixels != expected.pixels) {
        for (size_t i = 0; i < actual.pixels.size(); ++i) {
            if (actual.pixels[i] != expected.pixels[i]) {
                why << "first different pixel at (" << i % size_t(actual.width) << ", "
                    << i / size_t(actual.width) << "): " << int(actual.pixels[i]) << ", expected "
                    << int(expected.pixels[i]);
                break;
            }
        }
    } else if (actual.dac != expected.dac) {
        // Reached only when size and pixels agree. Offset 100 is colour 33, channel 1 (green); the
        // values are reported in raw palette units.
        for (size_t i = 0; i < actual.dac.size() && i < expected.dac.size(); ++i) {
            if (actual.dac[i] != expected.dac[i]) {
                why << "palette differs at colour " << i / 3 << " channel " << i % 3 << ": "
                    << int(actual.dac[i]) << ", expected " << int(expected.dac[i]);
                break;
            }
        }
        if (actual.dac.size() != expected.dac.size()) why << "palette sizes differ";
    } else {
        return ::testing::AssertionSuccess();
    }
    std::string a = golden_output_path(name + ".actual"),
                e = golden_output_path(name + ".expected");
    golden_write_png(actual, a);
    golden_write_png(expected, e);
    return ::testing::AssertionFailure()
           << "frame " << name << ": " << why.str() << " (pictures: " << a << ", " << e << ")";
}
