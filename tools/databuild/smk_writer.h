// Smacker videos ("SMK2") of the subset the game's own videos use: no audio,
// no ring frame, sides a multiple of 4, 4x4 blocks coded as skip, fill, mono
// or full, a whole new palette whenever it changes.
#pragma once
#include <cstdint>
#include <vector>

namespace databuild {

struct SmkFrame {
    std::vector<uint8_t> pixels;   // width x height colour indices, top row first
    std::vector<uint8_t> palette;  // 768 bytes of 6-bit values; empty: as before
};

// The file's bytes. Frame 0 must bring a palette; frame_ms is the time of a
// frame in milliseconds.
std::vector<uint8_t> smk_build(int width, int height, const std::vector<SmkFrame>& frames,
                               int frame_ms);

}  // namespace databuild
