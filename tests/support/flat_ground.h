// A flat local map around the game origin for the tests of the terrain's
// callers: every ground height in 127 cells of (0, 0) answers the height
// code's, as the terrain engine computes it.
#pragma once
#include <cstdint>
#include <cstring>

#include "pte/pte_config.h"
#include "pte/pte_files.h"
#include "pte/pte_view.h"

// Game units of a height code: 390.625 a step above 15.
constexpr int32_t ground_height_of(uint8_t code) {
    return code > 15 ? int32_t((code - 15) * 390625 / 1000) : 0;
}

// The local map all of one code, the game origin at its centre cell.
inline void flat_ground(uint8_t code) {
    std::memset(pte_layer1, code, sizeof pte_layer1);
    height_layer = pte_layer1;
    pte_half_size = 1020000;
    surface_origin[0] = surface_origin[1] = 1020000 - 1016000;
}

// No local map: every ground height is 0.
inline void no_ground() {
    height_layer = nullptr;
}
