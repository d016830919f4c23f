// Animated faces: the frame an animated face shows now.
#pragma once
#include <cstdint>

#include "scene/texture.h"

struct FaceMaterial;

// The shared record describing the frame anim_frame_texture last returned
// (size and rows).
extern Texture anim_texture;

// The pixels of the current frame of the face's animation, with anim_texture
// filled in for it; null before the animation starts or after it ends, and
// the face is then not drawn.
const uint8_t* anim_frame_texture(const FaceMaterial* material);
