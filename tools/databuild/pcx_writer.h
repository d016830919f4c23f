// PCX pictures: 8-bit single-plane with a 256-colour palette, and 16-colour
// four-plane with the palette in the header.
#pragma once
#include <cstdint>
#include <vector>

namespace databuild {

// pixels: width x height, top row first. palette: 6-bit DAC triples (256 for
// 8-bit, 16 for four-plane), stored in the file as 8-bit values (x 4).
std::vector<uint8_t> pcx_build_8bit(int width, int height, const std::vector<uint8_t>& pixels,
                                    const std::vector<uint8_t>& palette, int x_min = 0,
                                    int y_min = 0);
std::vector<uint8_t> pcx_build_16colour(int width, int height, const std::vector<uint8_t>& pixels,
                                        const std::vector<uint8_t>& palette);

}  // namespace databuild
