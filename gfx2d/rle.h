// Decoders of the run-length picture format of the animated textures and
// the cockpit overlays: one picture, left to right and top to bottom, with
// no row structure, as a sequence of packets:
//   c with bit 7 set: a run of ((c & 0x7F) x 256 + next byte) pixels of the
//                     colour in the third byte (3 bytes);
//   c with bit 7 clear: a literal of c colour bytes that follow (1 + c bytes).
#pragma once
#include <cstdint>

// Decodes packets from [src, src_end) into [dst, dst_end). A packet that
// would run past dst_end is cut there; decoding also stops at the end of the
// source, so a truncated picture can never read past its data. A count of 0
// writes nothing. Returns the source position after the last packet read.
const uint8_t* rle_decode(uint8_t* dst, uint8_t* dst_end, const uint8_t* src,
                          const uint8_t* src_end);
// The same, but colour 0 is transparent: a run of colour 0 only advances the
// destination and literal bytes of 0 leave their pixel untouched.
const uint8_t* rle_decode_transparent(uint8_t* dst, uint8_t* dst_end, const uint8_t* src,
                                      const uint8_t* src_end);

// One packet as read from the stream.
struct RlePacket {
    int32_t count;           // pixels the packet covers
    int32_t run;             // 1: run of one colour, 0: literal
    uint8_t colour;          // run colour
    const uint8_t* literal;  // literal bytes (count of them are available)
};
// Reads the packet at src: false at the end of the data or when a run
// packet is cut short. A literal cut short keeps the bytes that are there.
// src is advanced past the packet.
bool rle_next_packet(const uint8_t*& src, const uint8_t* src_end, RlePacket* packet);
