// The material of a model face, as the polygon drawer reads it.
#pragma once
#include <cstdint>

// Material flags.
constexpr uint8_t MATERIAL_GOURAUD = 0x02;
constexpr uint8_t MATERIAL_TEXTURED = 0x04;
constexpr uint8_t MATERIAL_ANIMATED = 0x20;  // the face shows a frame of an animation
constexpr uint8_t MATERIAL_FULL_BRIGHT = 0x40;

struct ModelFace;

struct FaceMaterial {
    uint8_t flags;
    int32_t colour;  // the palette colour in the high 16 bits
    // The face the material was made from (its animation values are read
    // through it); null for materials made without one.
    const ModelFace* face = nullptr;
};

// The palette colour of a material (its colour word's high half).
inline int32_t material_colour(const FaceMaterial& m) {
    return int32_t(uint32_t(m.colour) >> 16);
}
