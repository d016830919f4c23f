/*
 * Fills the two global colour tables from fixed ramp bounds and moves 768-byte palettes from disk
 * to the display. Both tables start zeroed, so their init functions have to run before polygons
 * are drawn. Loading a palette does not set it on the display.
 */
#include "pte/v3d/palette.h"

#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/gkit.h"

uint8_t v3d_fog_table[256][256];
V3dColourRange v3d_colour_ranges[256];
int32_t v3d_colour_range_count = 0;

namespace {

constexpr int FOG_LEVELS = 32;

struct FogGroup {
    int bottom, top;
    double start_below_24, start_from_24;
};
// Colours 64 to 95 fade into the brown ramp's top from level 24 on.
constexpr FogGroup FOG_GROUPS[] = {
    {32, 63, 64.0, 64.0},     {160, 191, 192.0, 192.0}, {224, 255, 256.0, 256.0},
    {192, 223, 224.0, 224.0}, {64, 95, 96.0, 192.0},
};

}  // namespace

void v3dSetPalette(const uint8_t* palette) {
    gk_dac_write(0, 256, palette);
}

int v3dLoadPalette(const char* name, uint8_t* destination) {
    FILE* f = plat_fopen(name, "rb");
    if (!f) return 0;
    size_t got = std::fread(destination, 1, 768, f);
    std::fclose(f);
    return got == 768 ? 1 : 0;
}

void v3dInitFogTable() {
    for (int s = FOG_LEVELS - 1; s >= 0; --s) {
        // Level 0 steps by 1.0 and gives each grouped colour back; level 31 steps by 1/32, so
        // colours 63 down to 32 get 63.97 to 63.0, cut to 63.
        double step = (32 - s) * 0.03125;
        for (const FogGroup& g : FOG_GROUPS) {
            double v = s < 24 ? g.start_below_24 : g.start_from_24;
            for (int c = g.top; c >= g.bottom; --c) {
                v -= step;
                v3d_fog_table[c][s] = uint8_t(int(v));
            }
        }
    }
}

void v3dSetColourRanges() {
    const int starts[] = {0, 32, 160, 192, 224};
    for (int c : starts) v3d_colour_ranges[c] = {c == 0 ? 32 : c, 32, 5};
}

void v3dInitColourRanges() {
    v3d_colour_range_count = 256;
    std::memset(v3d_colour_ranges, 0, sizeof v3d_colour_ranges);
    v3dSetColourRanges();
    V3dColourRange last = v3d_colour_ranges[0];
    // An unset entry copies the nearest set one below it: 100 gets the ramp at 32, 170 the one at
    // 160.
    for (auto& r : v3d_colour_ranges) {
        if (r.length != 0)
            last = r;
        else
            r = last;
    }
}
