// Palette files (.PAL): 768 bytes, 256 triples of 6-bit red, green, blue in
// colour order, no header. The sample set writes ste\DEFAULT.PAL (the
// game's fixed colours 0-159 and a neutral region part 160-255) and two
// region palettes, ste\DESERT.PAL and ste\GLACIER.PAL, whose colours
// 160-255 a region names on entry.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

// 0-15 the sixteen text and instrument colours (0 black, 4 red, 7 light
// grey, 8 dark grey, 14 yellow, 15 white ...); 16-63 one steel ramp;
// 64-95 a grey ramp; 96-103 red and 104-111 amber ramps; 112-159 green,
// blue and gold blocks of 16; 160-255 six blocks of 16 for terrain, sky and
// local colours. Every block runs from dark to bright.
std::vector<uint8_t> default_palette();
// The region palettes by name: "DESERT" or "GLACIER" (others: empty).
std::vector<uint8_t> region_palette(const std::string& name);

}  // namespace databuild
