#include "tools/databuild/planet_writer.h"

#include "tools/databuild/sample.h"
#include "tools/databuild/world_writer.h"

namespace databuild {

std::vector<uint8_t> cld_build(PlanetPixel colour, int rows) {
    std::vector<uint8_t> out;
    for (int i = 0; i < rows && i < 128; ++i)
        for (int j = 0; j < 256; ++j) out.push_back(colour(i, j));
    return out;
}

std::vector<uint8_t> plt_build(PlanetPixel colour, int rows, uint8_t spare) {
    std::vector<uint8_t> out;
    for (int i = 0; i < rows && i < 256; ++i) {
        for (int j = 0; j < 512; ++j) out.push_back(colour(i, j));
        out.push_back(spare);
    }
    return out;
}

namespace {

// Default clouds: a few bands of white (colour 31) with gaps.
uint8_t default_cloud(int row, int column) {
    return ((row / 8 + column / 32) % 5 == 0) ? 31 : 0;
}
// Default planet: ocean blue (ramp 104..111) with land bands (64..79),
// never colour 0.
uint8_t default_ground(int row, int column) {
    int land = (row / 16 + column / 48) % 3 == 0;
    return uint8_t(land ? 64 + (column % 16) : 104 + (row % 8));
}

void add_planet_pictures(SampleData& data) {
    data.write_file("ste\\DEFAULT.CLD", cld_build(default_cloud));
    data.write_file("ste\\DEFAULT.PLT", plt_build(default_ground));
    // Each planet region's own files: the map under its planet-map name, the
    // clouds under that name too (which the planet drawn from space reads)
    // and under its cloud name (which taking command there reads).
    for (const RegionSpec& r : sample_regions()) {
        if (!r.parent_flag) continue;
        auto ground = [](int row, int column) {
            return uint8_t((row / 32 + column / 64) % 2 ? 64 + (column % 16) : 104 + (row % 8));
        };
        auto cloud = [](int row, int column) {
            return uint8_t(((row / 6 + column / 20) % 4 == 0) ? 31 : 0);
        };
        data.write_file("ste\\" + r.sky_file + ".PLT", plt_build(ground));
        data.write_file("ste\\" + r.sky_file + ".CLD", cld_build(cloud));
        data.write_file("ste\\" + r.fifth_name + ".CLD", cld_build(cloud));
    }
}

}  // namespace

DATABUILD_CONTRIBUTOR(planet_pictures, 25, add_planet_pictures);

}  // namespace databuild
