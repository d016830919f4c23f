// The run-length picture format of the cockpit overlays and the animated
// textures: a 4-byte header the loaders skip, then packets over the picture
// left to right and top to bottom. A run packet is 0x80 | count >> 8,
// count & 0xFF, colour (1 to 32767 pixels); a literal packet is a count of
// 1 to 127 followed by that many colour bytes.
#pragma once
#include <cstdint>
#include <vector>

namespace databuild {

// Packets only (no header) for the pixels. Runs of three or more equal
// pixels become run packets, the rest literals.
std::vector<uint8_t> rle_encode(const std::vector<uint8_t>& pixels);

// A whole overlay picture: the 4-byte header (the width and height as two
// little-endian 16-bit words; the loaders do not read it), then the packets.
std::vector<uint8_t> overlay_build(int width, int height, const std::vector<uint8_t>& pixels);

}  // namespace databuild
