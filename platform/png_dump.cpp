// Pictures as PNG files (frame dumps of the headless backend, test pictures).
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/layer.h"
#include "platform/testsupport.h"
#include "platform/video.h"

// Null pointers and empty sizes are refused before any file is touched. Every later failure
// removes the temporary file, so an existing target stays as it was.
bool plat_png_write(const char* host_path, const uint32_t* xrgb, int width, int height) {
    if (!host_path || !xrgb || width <= 0 || height <= 0) return false;
    // Written beside the target and renamed, so a reader never sees half a file.
    std::string temp = std::string(host_path) + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(temp.c_str());
        return false;
    }
    // Built before setjmp, so that a jump back from libpng skips no construction and the vector is
    // still freed on the error return.
    std::vector<png_byte> row(size_t(width) * 3);
    // With no error callbacks given, libpng reports a failure in any call below by jumping here,
    // where the condition is then nonzero.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(temp.c_str());
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint32_t* src = xrgb + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            // The top byte of each pixel is dropped: 0x00123456 is written as 12 34 56.
            row[size_t(x) * 3] = png_byte(src[x] >> 16);
            row[size_t(x) * 3 + 1] = png_byte(src[x] >> 8);
            row[size_t(x) * 3 + 2] = png_byte(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    bool ok = std::fflush(f) == 0;
    // A full disk may show only when buffered data is written out, so both results count. fclose
    // stands first so that the file is closed even after a failed flush.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), host_path) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// The buffer holds one 32-bit pixel per position of the current video size, and plat_core_compose
// must fill it before it is written.
bool plat_dump_png(const char* host_path) {
    std::vector<uint32_t> picture(size_t(plat_video_width()) * plat_video_height());
    plat_core_compose(picture.data(), false);
    return plat_png_write(host_path, picture.data(), plat_video_width(), plat_video_height());
}
