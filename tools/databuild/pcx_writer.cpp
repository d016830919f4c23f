/*
 * Turns pictures of one byte per pixel into PCX file images in memory. The 8-bit form goes
 * straight to the shared encoder, while the 16-colour form makes its own header and splits each
 * row into four bit planes.
 */
#include "tools/databuild/pcx_writer.h"

#include <algorithm>

#include "platform/pcx_header.h"

namespace databuild {

std::vector<uint8_t> pcx_build_8bit(int width, int height, const std::vector<uint8_t>& pixels,
                                    const std::vector<uint8_t>& palette, int x_min, int y_min) {
    return pcx_encode_8bit(width, height, pixels.data(), palette.data(), palette.size(), x_min,
                           y_min);
}

std::vector<uint8_t> pcx_build_16colour(int width, int height, const std::vector<uint8_t>& pixels,
                                        const std::vector<uint8_t>& palette) {
    // Bytes per plane row, rounded up to an even number: width 20 needs 3 and gets 4.
    int bpl = ((width + 7) / 8 + 1) & ~1;
    PcxHeader h = pcx_header_make(width, height, 1, 4, bpl, 0, 0);
    for (int i = 0; i < 48; ++i)
        h.palette16[i] = uint8_t((i < int(palette.size()) ? palette[i] : 0) << 2);
    std::vector<uint8_t> out(PCX_HEADER_SIZE);
    pcx_header_write(h, out.data());
    std::vector<uint8_t> line(size_t(bpl) * 4);
    for (int y = 0; y < height; ++y) {
        // Bits are only ORed in below, so the previous row must be cleared first.
        std::fill(line.begin(), line.end(), 0);
        for (int x = 0; x < width; ++x) {
            uint8_t p = pixels[size_t(y) * width + x];
            // The leftmost pixel of a byte is its top bit.
            for (int pl = 0; pl < 4; ++pl)
                if (p & (1 << pl)) line[size_t(pl) * bpl + x / 8] |= uint8_t(0x80 >> (x % 8));
        }
        for (int pl = 0; pl < 4; ++pl) pcx_encode_line(out, line.data() + size_t(pl) * bpl, bpl);
    }
    return out;
}

}  // namespace databuild
