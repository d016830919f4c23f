/*
 * Tests the opaque and transparent run-length decoders, first on hand-written packets and then on
 * a round trip through the data builder's encoder. The decode helper presets the destination with
 * a marker byte, so a byte that was skipped or lies beyond the allowed room can be told from one
 * that was written. Both decoders take a destination range and a source range and must stop at
 * whichever ends first.
 */
#include "gfx2d/rle.h"

#include <gtest/gtest.h>

#include <vector>

#include "tools/databuild/overlay_writer.h"

namespace {

constexpr uint8_t UNTOUCHED = 0xEE;

using Bytes = std::vector<uint8_t>;

// Decodes into a 16-byte destination (its first `room` bytes open to the
// decoder, the rest a guard) from a source of exactly the packet bytes, so
// reading past the packets would be caught by the sanitizer.
Bytes decode(const Bytes& packets, size_t room, bool transparent, size_t offset = 0) {
    // Must hold the largest offset plus the 8 bytes returned, here 3 + 8.
    Bytes dst(24, UNTOUCHED);
    Bytes src(packets);
    uint8_t* start = dst.data() + offset;
    // An empty source is passed as two null pointers, so the decoder must compare the ends before
    // it reads.
    const uint8_t* begin = src.empty() ? nullptr : src.data();
    const uint8_t* end = begin ? begin + src.size() : nullptr;
    if (transparent)
        rle_decode_transparent(start, start + room, begin, end);
    else
        rle_decode(start, start + room, begin, end);
    return Bytes(dst.begin() + long(offset), dst.begin() + long(offset) + 8);
}

constexpr uint8_t E = UNTOUCHED;

TEST(Rle, PacketEdgeCases) {
    // A first byte with the top bit set starts a run: its low seven bits and the next byte form
    // the count, high part first, then comes the colour. 0x81 0x00 0x03 is thus 256 pixels of
    // colour 3. Any other first byte is the number of literal bytes that follow.
    struct Case {
        const char* what;
        Bytes packets;
        size_t room;
        bool transparent;
        Bytes want;  // the first 8 destination bytes
    } cases[] = {
        {"run of five", {0x80, 0x05, 0x07}, 8, false, {7, 7, 7, 7, 7, E, E, E}},
        {"transparent run of colour 0 only advances",
         {0x80, 0x05, 0x00, 0x01, 0x09},
         8,
         true,
         {E, E, E, E, E, 9, E, E}},
        {"opaque run of colour 0 is written",
         {0x80, 0x03, 0x00},
         8,
         false,
         {0, 0, 0, E, E, E, E, E}},
        {"transparent literal skips its zeros",
         {0x03, 0x01, 0x00, 0x02},
         8,
         true,
         {1, E, 2, E, E, E, E, E}},
        {"opaque literal writes its zeros",
         {0x03, 0x01, 0x00, 0x02},
         8,
         false,
         {1, 0, 2, E, E, E, E, E}},
        {"run cut at the destination end", {0x80, 0x0A, 0x07}, 4, false, {7, 7, 7, 7, E, E, E, E}},
        {"literal cut at the destination end",
         {0x05, 1, 2, 3, 4, 5},
         3,
         false,
         {1, 2, 3, E, E, E, E, E}},
        {"count 0 writes nothing",
         {0x80, 0x00, 0x07, 0x00, 0x01, 0x04},
         8,
         false,
         {4, E, E, E, E, E, E, E}},
        {"run packet cut short by the end of the data",
         {0x02, 5, 6, 0x80, 0x05},
         8,
         false,
         {5, 6, E, E, E, E, E, E}},
        {"literal cut short keeps what is there", {0x06, 1, 2}, 8, false, {1, 2, E, E, E, E, E, E}},
        {"no data at all", {}, 8, false, {E, E, E, E, E, E, E, E}},
        {"a long count spans both bytes", {0x81, 0x00, 0x03}, 8, false, {3, 3, 3, 3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.packets, c.room, c.transparent), c.want) << c.what;
}

TEST(Rle, TransparentLiteralLeavesTheMiddleByteAtEveryAlignment) {
    // Four offsets put the zero at each position within a four-byte word, which matters to a
    // decoder that writes whole words.
    for (size_t offset = 0; offset < 4; ++offset) {
        Bytes got = decode({0x03, 0x01, 0x00, 0x02}, 8, true, offset);
        EXPECT_EQ(got, (Bytes{1, E, 2, E, E, E, E, E})) << "offset " << offset;
    }
}

TEST(Rle, DecodesWhatTheWriterEncodes) {
    // Long runs (over 255 and up to the 32767 limit), short repeats that stay
    // literal, literals longer than 127.
    Bytes pixels;
    // Longer than one run packet can count, so it takes at least two.
    pixels.insert(pixels.end(), 40000, 3);
    // Neighbours differ by 7 modulo 256, so nothing here repeats. The value wraps to 0 at i = 256,
    // which puts a see-through pixel among the literals.
    for (int i = 0; i < 300; ++i) pixels.push_back(uint8_t(i * 7));
    pixels.insert(pixels.end(), {9, 9, 0, 0, 5, 0, 0, 0});
    pixels.insert(pixels.end(), 700, 0);
    Bytes packets = databuild::rle_encode(pixels);
    Bytes out(pixels.size(), UNTOUCHED);
    const uint8_t* end = rle_decode(out.data(), out.data() + out.size(), packets.data(),
                                    packets.data() + packets.size());
    EXPECT_EQ(out, pixels);
    // The returned pointer must be just past the last packet consumed.
    EXPECT_EQ(end, packets.data() + packets.size());

    Bytes clear(pixels.size(), UNTOUCHED);
    rle_decode_transparent(clear.data(), clear.data() + clear.size(), packets.data(),
                           packets.data() + packets.size());
    // Zero pixels must still hold the marker. ASSERT stops at the first mismatch instead of
    // reporting thousands.
    for (size_t i = 0; i < pixels.size(); ++i)
        ASSERT_EQ(clear[i], pixels[i] ? pixels[i] : UNTOUCHED) << "pixel " << i;
}

}  // namespace
