/*
 * Encodes pixels as run and literal packets and puts a size header before them. The encoder sees
 * one flat sequence, so a run may continue across the end of a row.
 */
#include "tools/databuild/overlay_writer.h"

#include <cstddef>

#include "tools/databuild/byte_out.h"

namespace databuild {

std::vector<uint8_t> rle_encode(const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out;
    size_t n = pixels.size();
    size_t i = 0;
    // Pixels from literal_start up to i are scanned but not yet written; they must be flushed
    // before a run packet to keep the order.
    size_t literal_start = 0;
    auto flush_literal = [&](size_t end) {
        while (literal_start < end) {
            size_t count = end - literal_start < 127 ? end - literal_start : 127;
            out.push_back(uint8_t(count));
            out.insert(out.end(), pixels.begin() + long(literal_start),
                       pixels.begin() + long(literal_start + count));
            literal_start += count;
        }
    };
    while (i < n) {
        size_t j = i + 1;
        while (j < n && pixels[j] == pixels[i] && j - i < 32767) ++j;
        // A run packet costs three bytes, so a pair is no longer as a literal.
        if (j - i >= 3) {
            flush_literal(i);
            size_t count = j - i;
            // A run of 300 is 0x12C, written as 0x81, 0x2C and the colour.
            out.push_back(uint8_t(0x80 | (count >> 8)));
            out.push_back(uint8_t(count & 0xFF));
            out.push_back(pixels[i]);
            literal_start = j;
        }
        // Shorter stretches stay in the pending literal.
        i = j;
    }
    flush_literal(n);
    return out;
}

std::vector<uint8_t> overlay_build(int width, int height, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out;
    put16(out, uint16_t(width));
    put16(out, uint16_t(height));
    std::vector<uint8_t> packets = rle_encode(pixels);
    out.insert(out.end(), packets.begin(), packets.end());
    return out;
}

}  // namespace databuild
