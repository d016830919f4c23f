/*
 * Reads a packet stream and expands it into pixels. rle_next_packet does the parsing and moves src
 * forward; the decode template loops over it, and the two public decoders differ only in its
 * Transparent flag.
 */
#include "gfx2d/rle.h"

#include <cstring>

bool rle_next_packet(const uint8_t*& src, const uint8_t* src_end, RlePacket* packet) {
    if (src >= src_end) return false;
    uint8_t c = src[0];
    if (c & 0x80) {
        // Moving src to the end makes later calls return false too, instead of rereading the
        // broken packet.
        if (src_end - src < 3) {
            src = src_end;
            return false;
        }
        packet->run = 1;
        // Bytes 0x81, 0x02, 0x05 give 1 * 256 + 2 = 258 pixels of colour 5.
        packet->count = int32_t(c & 0x7F) * 256 + src[1];
        packet->colour = src[2];
        packet->literal = nullptr;
        src += 3;
        return true;
    }
    ++src;
    int32_t available = int32_t(src_end - src);
    packet->run = 0;
    packet->count = c < available ? c : available;
    packet->colour = 0;
    // Points into the source itself, so the packet is usable only while that data lives.
    packet->literal = src;
    src += packet->count;
    return true;
}

namespace {

// Both decoders: the packets cut at the end of the destination and of the
// source; Transparent leaves colour 0 unwritten.
template <bool Transparent>
const uint8_t* decode(uint8_t* dst, uint8_t* dst_end, const uint8_t* src, const uint8_t* src_end) {
    RlePacket packet;
    while (dst < dst_end && rle_next_packet(src, src_end, &packet)) {
        int32_t room = int32_t(dst_end - dst);
        // Only the pixels are cut to the room left; src has already passed the whole packet.
        int32_t n = packet.count < room ? packet.count : room;
        if (packet.run) {
            if (!Transparent || packet.colour != 0) std::memset(dst, packet.colour, size_t(n));
        } else if (!Transparent) {
            if (n > 0) std::memcpy(dst, packet.literal, size_t(n));
        } else {
            for (int32_t i = 0; i < n; ++i)
                if (packet.literal[i] != 0) dst[i] = packet.literal[i];
        }
        dst += n;
    }
    return src;
}

}  // namespace

const uint8_t* rle_decode(uint8_t* dst, uint8_t* dst_end, const uint8_t* src,
                          const uint8_t* src_end) {
    return decode<false>(dst, dst_end, src, src_end);
}

const uint8_t* rle_decode_transparent(uint8_t* dst, uint8_t* dst_end, const uint8_t* src,
                                      const uint8_t* src_end) {
    return decode<true>(dst, dst_end, src, src_end);
}
