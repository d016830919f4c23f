/*
 * Builds 768-byte palettes in memory and hands three of them to the sample data run. A region
 * palette starts as a copy of the neutral default and has entries 160 to 255 overwritten, so
 * entries 0 to 159 are the same in the three files. Colours outside the fixed text set come from
 * one ramp helper, which region_part applies to six blocks in a row. The registration at the end
 * gets the writer called with the other contributors.
 */
#include "tools/databuild/palette_writer.h"

#include "tools/databuild/sample.h"

namespace databuild {

namespace {

struct Rgb {
    int r, g, b;
};

// There is no bounds check: p must already hold 768 bytes and index must lie in 0 to 255.
void put(std::vector<uint8_t>& p, int index, Rgb c) {
    p[size_t(index) * 3 + 0] = uint8_t(c.r);
    p[size_t(index) * 3 + 1] = uint8_t(c.g);
    p[size_t(index) * 3 + 2] = uint8_t(c.b);
}

// count colours from dark to bright, both ends included.
void ramp(std::vector<uint8_t>& p, int first, int count, Rgb dark, Rgb bright) {
    for (int i = 0; i < count; ++i) {
        // With a count of 1 the divisor would be zero, so it is held at 1 and the single entry
        // becomes dark.
        int d = count > 1 ? count - 1 : 1;
        // Multiplying before dividing makes the last entry land exactly on bright. The red of the
        // steel ramp (3 to 56 in 48 entries) is 3 + 53 * 24 / 47 = 30 at i = 24.
        put(p, first + i,
            Rgb{dark.r + (bright.r - dark.r) * i / d, dark.g + (bright.g - dark.g) * i / d,
                dark.b + (bright.b - dark.b) * i / d});
    }
}

// The region part: six blocks of 16 for ground, sand, rock, vegetation,
// water and sky.
void region_part(std::vector<uint8_t>& p, const Rgb (&blocks)[6][2]) {
    for (int k = 0; k < 6; ++k) ramp(p, 160 + 16 * k, 16, blocks[k][0], blocks[k][1]);
}

void add_palettes(SampleData& data) {
    data.write_file("ste\\DEFAULT.PAL", default_palette());
    data.write_file("ste\\DESERT.PAL", region_palette("DESERT"));
    data.write_file("ste\\GLACIER.PAL", region_palette("GLACIER"));
}

}  // namespace

std::vector<uint8_t> default_palette() {
    std::vector<uint8_t> p(768, 0);
    static const Rgb text_colours[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                         {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                         {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                         {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int i = 0; i < 16; ++i) put(p, i, text_colours[i]);
    // The ramps adjoin without gaps (16 + 48 = 64, 64 + 32 = 96 and so on up to 160), so a changed
    // count shifts the starts after it.
    ramp(p, 16, 48, {3, 4, 6}, {56, 60, 63});    // steel: hulls and structures
    ramp(p, 64, 32, {8, 8, 8}, {63, 63, 63});    // greys: panels, glass, dim text
    ramp(p, 96, 8, {16, 0, 0}, {63, 12, 8});     // red: warnings, lasers
    ramp(p, 104, 8, {24, 12, 0}, {63, 52, 16});  // amber: head-up display
    ramp(p, 112, 16, {0, 8, 0}, {24, 63, 24});   // green: scopes and readouts
    ramp(p, 128, 16, {0, 2, 12}, {24, 44, 63});  // blue: shields and engines
    ramp(p, 144, 16, {12, 8, 0}, {63, 56, 28});  // gold: station lights and trims
    static const Rgb neutral[6][2] = {{{8, 5, 2}, {44, 34, 22}},  {{12, 10, 4}, {60, 54, 36}},
                                      {{6, 6, 6}, {48, 46, 44}},  {{2, 8, 2}, {24, 48, 18}},
                                      {{0, 3, 10}, {20, 36, 60}}, {{4, 6, 16}, {36, 48, 63}}};
    region_part(p, neutral);
    return p;
}

std::vector<uint8_t> region_palette(const std::string& name) {
    std::vector<uint8_t> p = default_palette();
    if (name == "DESERT") {
        static const Rgb desert[6][2] = {{{12, 6, 2}, {58, 40, 20}}, {{16, 12, 4}, {63, 58, 38}},
                                         {{10, 6, 4}, {52, 40, 32}}, {{6, 8, 2}, {36, 44, 16}},
                                         {{2, 6, 8}, {24, 44, 52}},  {{16, 10, 6}, {63, 52, 36}}};
        region_part(p, desert);
    } else if (name == "GLACIER") {
        static const Rgb glacier[6][2] = {{{4, 6, 10}, {48, 54, 63}}, {{8, 10, 14}, {58, 62, 63}},
                                          {{4, 4, 8}, {40, 42, 50}},  {{2, 6, 6}, {20, 40, 36}},
                                          {{0, 2, 12}, {14, 30, 63}}, {{6, 10, 20}, {44, 54, 63}}};
        region_part(p, glacier);
    } else {
        return {};
    }
    return p;
}

}  // namespace databuild

DATABUILD_CONTRIBUTOR(palettes, 20, databuild::add_palettes);
