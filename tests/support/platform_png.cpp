/*
 * Decodes a PNG file into one packed RGB word per pixel, and hashes such a picture so that a test
 * can pin it.
 */
#include "tests/support/platform_png.h"

#include <png.h>

#include <cstdio>

bool test_png_read(const std::string& path, TestPicture* picture) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    // Brings palette, low-depth grey, 16-bit and alpha images to three 8-bit channels, which the x
    // * 3 indexing below relies on. png_read_update_info must come after these requests so that
    // the row size reflects them.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    const int w = int(png_get_image_width(png, info)), h = int(png_get_image_height(png, info));
    std::vector<png_byte> row(png_get_rowbytes(png, info));
    // From here on a decoding error returns false with the picture already changed and perhaps
    // partly filled.
    picture->width = w;
    picture->height = h;
    picture->pixels.assign(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (int x = 0; x < w; ++x)
            picture->pixels[size_t(y) * w + x] =
                uint32_t(row[x * 3]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3 + 2];
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

uint32_t test_picture_checksum(const TestPicture& picture) {
    uint32_t h = 2166136261u;
    // Blue goes in first: 0x00112233 feeds 0x33, 0x22, 0x11. An empty picture yields the starting
    // value.
    for (uint32_t rgb : picture.pixels)
        for (int shift = 0; shift < 24; shift += 8) h = (h ^ ((rgb >> shift) & 0xFF)) * 16777619u;
    return h;
}
