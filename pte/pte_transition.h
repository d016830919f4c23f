// Transition textures, where cells of different ground kinds meet, and the
// picture loader of the terrain textures and their edge overlays.
//
// A code below 1024 holds five 2-bit kinds (0 rock, 1 soil, 2 vegetation,
// 3 water): bits 8-9 the cell's own, then edges 0 to 3 (top, right, bottom,
// left) in bits 6-7, 4-5, 2-3 and 0-1. A transition texture is the plain
// texture of the cell's kind with, on every edge of another kind, that
// kind's overlay "<transition name><tn|rn|bn|ln>.pcx" painted over it
// (colour 0 of an overlay is transparent).
#pragma once
#include <cstddef>
#include <cstdint>

// The one picture record every load fills: the 128-byte header as read and
// the decoded pixels.
struct PcxPicture {
    uint8_t header[128];
    uint8_t* pixels;
};
extern PcxPicture pte_picture;
// Pixels in pte_picture.pixels after the last load.
extern size_t pte_picture_pixels;

// Loads a version 5 picture of at most 256 x 256 pixels through the memory
// files: 1, or 0 for another version (decoded all the same), a file shorter
// than its header, inverted extents or too many pixels.
int pteLoadPcx(const char* name, PcxPicture* picture, void* unused);

int32_t pteTextureBase(int32_t code);
int32_t pteTransitionEdge(int32_t a, int32_t b, int32_t keep_mask);
uint8_t* pteCreateTransitionTexture(int32_t code);
// The remapped 4096 pixels of the named overlay (cached), or null.
uint8_t* pteGetOverlayByName(const char* name, const int32_t* base, const int32_t* mapto);

// Our own: frees the overlay cache and the shared picture (pteFreeConfig).
void pte_transition_reset();
// The name held by overlay cache entry i (0 to 15).
const char* pte_overlay_name(int i);
