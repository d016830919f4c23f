// The title picture "f_end.pcx" of the first library: 640x480 in the fixed
// colours 0-159 of DEFAULT.PAL, with the eight menu bands on the right
// (x > 430): C, N, S, R, X, G, D, Q from y = 262 down, 27 rows apart, the
// band boundaries drawn as lines.
#pragma once
#include <cstdint>
#include <vector>

namespace databuild {

constexpr int TITLE_WIDTH = 640;
constexpr int TITLE_HEIGHT = 480;

// The picture's pixels, top row first.
std::vector<uint8_t> title_pixels();
// The PCX file (its palette is DEFAULT.PAL's).
std::vector<uint8_t> title_picture();

}  // namespace databuild
