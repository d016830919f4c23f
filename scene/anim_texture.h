// Animated faces and the .CAF pictures they show: the frame a face shows
// now, decoded into the shared scratch bitmap, and the decoders the talking
// heads and the bridge animation share.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gfx2d/texture.h"

struct FaceMaterial;
struct MfsEntry;
struct ScreenVertex;

// The record of the frame last decoded for a face: the scratch bitmap's
// pixels, its size, and 256 row slots (rebuilt only when the size changes).
// Colour 0 is transparent.
extern Texture anim_texture;

// The pixels of the current frame of the face's animation, with anim_texture
// filled in for it; null when the face shows nothing now, and it is then
// not drawn.
const uint8_t* anim_frame_texture(const FaceMaterial* material);
// A projected face through the polygon filler: an animated face shows the
// current frame of its animation as a sprite (nothing when it shows none),
// any other face goes to poly_draw with the same arguments.
void face_poly_draw(ScreenVertex** vertices, int32_t count, int32_t brightness,
                    const FaceMaterial* material, int32_t allow);
// The same for an animation index, play mode (negative: loop) and start
// step, at the given scene-frame count and destruction step of the object
// drawn (-128 for none or an intact one).
const uint8_t* anim_face_frame(int32_t index, int32_t mode, int32_t start, uint32_t frame_clock,
                               int32_t object_clock);

// Decodes the .CAF picture of a library entry into dest (capacity bytes),
// or into the scratch bitmap when dest is null; stores its size through
// width and height. Transparent (colour 0 left alone) only when asked and
// dest is given. Returns the buffer written, or null when the entry cannot
// be fetched or the picture is larger than the buffer.
uint8_t* anim_unpack_entry(uint8_t* dest, int32_t lib, MfsEntry* entry, int16_t* width,
                           int16_t* height, int32_t transparent, size_t capacity);
// Decodes the packets [packets, packets_end) (a picture after its size
// words) into [dest, end), transparently, every colour through shading row
// level (32 is the unshaded one and decodes plainly). Returns the source
// position after the last packet read.
const uint8_t* anim_unpack_shaded(uint8_t* dest, uint8_t* end, const uint8_t* packets,
                                  const uint8_t* packets_end, int32_t level);
