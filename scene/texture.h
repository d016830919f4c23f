// A bitmap the polygon filler maps onto faces: an object texture, a frame of
// an animated face, the sky, the planet map or the clouds.
#pragma once
#include <cstdint>

// Texture flags.
constexpr uint32_t TEXTURE_OPAQUE = 0x04;  // no texel is 0: no transparency test
constexpr uint32_t TEXTURE_TILE64 = 0x08;  // a 64 x 64 tile, subdivided perspective

struct Texture {
    int32_t width;
    int32_t height;
    // One pointer per row; rows[0] is the base of the pixels, and the rows
    // follow one another without gaps, so the span drawers address a texel
    // as rows[0][(v << width_log2) + u].
    uint8_t** rows;
    uint32_t flags;
    // width x height - 1; both sides are powers of two, so this masks a
    // texel address back into the bitmap.
    uint32_t size_mask;
    int32_t width_log2;
    // Object textures only: the file name it was loaded by, and the next
    // texture of the loaded list.
    char* name = nullptr;
    Texture* next = nullptr;
};
