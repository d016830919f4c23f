// The 3D library's palette group: the display palette from a 768-byte
// terrain palette, a palette file reader, and the two colour tables the span
// fillers read.
//
// v3d_fog_table[c][s]: the colour drawn for colour c at fog level s (0 none,
// 31 the ramp's brightest colour; columns from 32 on stay 0).
// v3d_colour_ranges[c]: the 32-colour ramp colour c belongs to.
#pragma once
#include <cstdint>

struct V3dColourRange {
    int32_t first;   // first colour of the ramp
    int32_t length;  // colours in it
    int32_t shift;   // log2 of the length
};

extern uint8_t v3d_fog_table[256][256];
extern V3dColourRange v3d_colour_ranges[256];
extern int32_t v3d_colour_range_count;

// Display colours 0 to 255 from 768 bytes of red, green, blue.
void v3dSetPalette(const uint8_t* palette);
// 768 bytes of a palette file on disk; 1, or 0 when the file is missing or
// shorter.
int v3dLoadPalette(const char* name, uint8_t* destination);
void v3dInitFogTable();
void v3dInitColourRanges();
void v3dSetColourRanges();
