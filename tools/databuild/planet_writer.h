// The planets' pictures: .CLD cloud bitmaps (128 rows of 256 bytes) and .PLT
// planet maps (256 rows of 512 bytes, each row followed by one spare byte).
#pragma once
#include <cstdint>
#include <vector>

namespace databuild {

constexpr int CLD_FILE_BYTES = 256 * 128;
constexpr int PLT_FILE_BYTES = 513 * 256;

// colour(row, column) gives each pixel; the spare byte of a .PLT row is
// spare. rows cuts the file short after that many rows (a damaged file).
using PlanetPixel = uint8_t (*)(int row, int column);
std::vector<uint8_t> cld_build(PlanetPixel colour, int rows = 128);
std::vector<uint8_t> plt_build(PlanetPixel colour, int rows = 256, uint8_t spare = 0xEE);

}  // namespace databuild
