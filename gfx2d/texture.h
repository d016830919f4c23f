// What the polygon filler draws from: a bitmap it maps onto faces (an object
// texture, a frame of an animated face, the sky, the planet map or the
// clouds) and the material of a face.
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

// Material flags.
constexpr uint8_t MATERIAL_GOURAUD = 0x02;
constexpr uint8_t MATERIAL_TEXTURED = 0x04;
// The face shows a frame of an animation: the renderer draws it as a sprite
// and poly_draw leaves it alone.
constexpr uint8_t MATERIAL_ANIMATED = 0x20;
constexpr uint8_t MATERIAL_FULL_BRIGHT = 0x40;

// The model face a material was made from; the filler never looks into it.
struct ModelFace;

struct FaceMaterial {
    uint8_t flags;
    int32_t colour;  // the palette colour in the high 16 bits
    // The face the material was made from (the renderer reads an animated
    // face's values through it); null for materials made without one.
    const ModelFace* face = nullptr;
};

// The palette colour of a material (its colour word's high half).
inline int32_t material_colour(const FaceMaterial& m) {
    return int32_t(uint32_t(m.colour) >> 16);
}
