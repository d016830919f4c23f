// Object textures: PCX pictures loaded by name on first use, from the
// texture libraries, the disk or the OBJTEX directory, and kept in one list
// until the game data is freed.
#pragma once
#include <cstddef>
#include <cstdint>

struct Texture;

// The loaded object textures, newest first (linked through next).
extern Texture* texture_list;

// The texture of that file name (letter case ignored), loaded on first use;
// null when no source has it. want_palette also loads the picture's palette
// into the game palette.
Texture* texture_load(const char* name, int32_t want_palette);
// Frees the texture's pixels and record, unlinking it from texture_list.
void texture_free(Texture* texture);

// A PCX picture as read: its 128-byte header and its pixels, width x height
// bytes (width = Xmax - Xmin + 1, height = Ymax - Ymin + 1), owned by the
// caller.
struct PcxImage {
    uint8_t header[128];
    uint8_t* pixels;
};
int32_t pcx_image_width(const PcxImage& image);
int32_t pcx_image_height(const PcxImage& image);

// From the texture library, else the front-end library: 1, or 0 when
// neither holds the name or the picture is refused.
int32_t pcx_load_entry(const char* name, PcxImage* image, int32_t want_palette);
// From a file (opened read-only): 1, or 0 when it cannot be read or is
// refused.
int32_t pcx_load_file(const char* path, PcxImage* image, int32_t want_palette);
// The longest side of a picture the texture reader takes: texel coordinates
// of the models are 16-bit.
constexpr int32_t PCX_TEXTURE_MAX_SIDE = 32768;

// Decodes a picture's bytes: 0 for data too short for its header (or for
// the 768-byte palette when one is wanted), a window with Xmax < Xmin or
// Ymax < Ymin, a side beyond PCX_TEXTURE_MAX_SIDE, or more pixels than the
// data could fill (63 for every two bytes). The packets are decoded up to
// width x height pixels or the end of the data; pixels not reached stay 0.
int32_t pcx_decode(const uint8_t* data, size_t size, PcxImage* image, int32_t want_palette);
