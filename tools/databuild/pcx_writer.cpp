#include "tools/databuild/pcx_writer.h"

#include <algorithm>

#include "platform/pcx_header.h"

namespace databuild {
namespace {

PcxHeader header(int width, int height, int bpp, int planes, int bytes_per_line, int x_min,
                 int y_min) {
    PcxHeader h{};
    h.manufacturer = PCX_MANUFACTURER;
    h.version = 5;
    h.encoding = PCX_RUN_LENGTH;
    h.bits_per_pixel = uint8_t(bpp);
    h.x_min = uint16_t(x_min);
    h.y_min = uint16_t(y_min);
    h.x_max = uint16_t(x_min + width - 1);
    h.y_max = uint16_t(y_min + height - 1);
    h.h_dpi = h.v_dpi = 72;
    h.planes = uint8_t(planes);
    h.bytes_per_line = uint16_t(bytes_per_line);
    h.palette_info = 1;
    return h;
}

std::vector<uint8_t> header_image(const PcxHeader& h) {
    std::vector<uint8_t> out(PCX_HEADER_SIZE);
    pcx_header_write(h, out.data());
    return out;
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
    std::vector<uint8_t> out = header_image(header(width, height, 8, 1, bpl, x_min, y_min));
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
    PcxHeader h = header(width, height, 1, 4, bpl, 0, 0);
    for (int i = 0; i < 48; ++i)
        h.palette16[i] = uint8_t((i < int(palette.size()) ? palette[i] : 0) << 2);
    std::vector<uint8_t> out = header_image(h);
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
