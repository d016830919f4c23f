#include "tools/databuild/pcx_writer.h"

#include <algorithm>

namespace databuild {
namespace {

void put16(std::vector<uint8_t>& out, size_t at, int v) {
    out[at] = uint8_t(v & 0xFF);
    out[at + 1] = uint8_t((v >> 8) & 0xFF);
}

std::vector<uint8_t> header(int width, int height, int bpp, int planes, int bytes_per_line,
                            int x_min, int y_min) {
    std::vector<uint8_t> h(128, 0);
    h[0] = 0x0A;
    h[1] = 5;
    h[2] = 1;
    h[3] = uint8_t(bpp);
    put16(h, 4, x_min);
    put16(h, 6, y_min);
    put16(h, 8, x_min + width - 1);
    put16(h, 10, y_min + height - 1);
    put16(h, 12, 72);
    put16(h, 14, 72);
    h[65] = uint8_t(planes);
    put16(h, 66, bytes_per_line);
    put16(h, 68, 1);
    return h;
}

// Run-length encodes one scan line; runs never cross the line's end.
void encode_line(std::vector<uint8_t>& out, const uint8_t* line, int length) {
    for (int i = 0; i < length;) {
        int run = 1;
        while (i + run < length && run < 63 && line[i + run] == line[i]) ++run;
        if (run > 1 || (line[i] & 0xC0) == 0xC0) out.push_back(uint8_t(0xC0 | run));
        out.push_back(line[i]);
        i += run;
    }
}

}  // namespace

std::vector<uint8_t> pcx_build_8bit(int width, int height, const std::vector<uint8_t>& pixels,
                                    const std::vector<uint8_t>& palette, int x_min, int y_min) {
    int bpl = width + (width & 1);
    std::vector<uint8_t> out = header(width, height, 8, 1, bpl, x_min, y_min);
    std::vector<uint8_t> line(bpl, 0);
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels.begin() + size_t(y) * width, width, line.begin());
        encode_line(out, line.data(), bpl);
    }
    out.push_back(0x0C);
    for (int i = 0; i < 768; ++i)
        out.push_back(uint8_t((i < int(palette.size()) ? palette[i] : 0) << 2));
    return out;
}

std::vector<uint8_t> pcx_build_16colour(int width, int height, const std::vector<uint8_t>& pixels,
                                        const std::vector<uint8_t>& palette) {
    int bpl = ((width + 7) / 8 + 1) & ~1;
    std::vector<uint8_t> out = header(width, height, 1, 4, bpl, 0, 0);
    for (int i = 0; i < 48; ++i)
        out[16 + i] = uint8_t((i < int(palette.size()) ? palette[i] : 0) << 2);
    std::vector<uint8_t> line(size_t(bpl) * 4);
    for (int y = 0; y < height; ++y) {
        std::fill(line.begin(), line.end(), 0);
        for (int x = 0; x < width; ++x) {
            uint8_t p = pixels[size_t(y) * width + x];
            for (int pl = 0; pl < 4; ++pl)
                if (p & (1 << pl)) line[size_t(pl) * bpl + x / 8] |= uint8_t(0x80 >> (x % 8));
        }
        for (int pl = 0; pl < 4; ++pl) encode_line(out, line.data() + size_t(pl) * bpl, bpl);
    }
    return out;
}

}  // namespace databuild
