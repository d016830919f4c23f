/*
 * Works on the shared 256 x 256 layers and the current planet type. The band and colouring
 * functions read their tables and return a band or rewrite the caller's image, while the cell and
 * map functions change the local map itself. Choosing a map replaces height_layer together with
 * the name and index that describe it, so the three must change together.
 */
#include "pte/pte_mapops.h"

#include <cstdio>
#include <cstring>

#include "pte/pte_config.h"
#include "pte/pte_enter.h"
#include "pte/pte_fatal.h"
#include "pte/pte_files.h"
#include "pte/pte_transition.h"

int32_t pteClimateBand(const PhysicalPlanetRecord* pp, int32_t y) {
    const PlanetTypeRecord* pt = pteFindPlanetType(pp->type);
    if (!pt) pteFatalError("could not find Planet Descriptor");
    const int32_t n = pt->climate_count;
    if (n <= 0) return 0;
    const int32_t half = pp->size * PTE_TILE / 2;
    const int32_t step = half / n;
    if (step <= 0) return 0;
    // The division leaves a remainder, hence the clamps below: with half 1000 and 3 climates step
    // is 333, so y 999 gives 3, held to 2, and y 1999 gives -1, held to 0.
    int32_t band = y < half ? y / step : 2 * n - y / step - 1;
    if (band < 0) band = 0;
    if (band > n - 1) band = n - 1;
    return band;
}

void pteColourMapImage(uint8_t* image, int32_t width, int32_t height) {
    if (width < 1 || height < 1) return;
    const int32_t step_x = int32_t((int64_t(256) << 16) / width);
    const int32_t step_y = int32_t((int64_t(256) << 16) / height);
    int32_t cx = 0, cy = 0;
    for (int32_t i = 0; i < width * height; ++i) {
        const int32_t row = (cy >> 16) & 255;
        const uint16_t id = pte_layer2[row * 256 + ((cx >> 16) & 255)];
        cx += step_x;
        if (cx >= 256 << 16) {
            cx = 0;
            cy += step_y;
        }
        // Runs from 16 for a code divisible by 16 down to 1, so the default ramp fills 0x21 to
        // 0x30.
        const int32_t shade = 16 - image[i] % 16;
        int32_t base = 0x20;
        switch (pteTextureBase(id)) {
            case 341:
                base = 0xC0;
                break;
            case 682:
                base = 0xA0;
                break;
            case 1023:
                base = 0xE0;
                break;
            default:
                break;
        }
        image[i] = uint8_t(shade + base);
    }
}

int32_t pteRaiseCell(int32_t x, int32_t y, int32_t a) {
    if (x < 0 || x > 254 || y < 0 || y > 254) return 0;
    int32_t v = pte_layer1[y * 256 + x];
    if (v + a >= 0 && v + a <= 255) v += a;
    const int32_t block[4] = {y * 256 + x, y * 256 + x + 1, (y + 1) * 256 + x + 1,
                              (y + 1) * 256 + x};
    // A neighbour below 16 zeroes the whole block, the raised cell included; cell (x, y) itself is
    // not tested.
    for (int k = 1; k < 4; ++k)
        if (pte_layer1[block[k]] < 16) v = 0;
    for (int32_t cell : block) pte_layer1[cell] = uint8_t(v);
    return 1;
}

int32_t pteSelectMap(int32_t i) {
    if (i < 0 || i > 31) return 0;
    std::memcpy(current_map_name, current_planet_type->maps[i], sizeof current_map_name);
    height_layer = pteReadPteFile(current_map_name);
    if (!height_layer) pteFatalError("pteSetEnvironment(): could not read map file");
    current_map_index = i;
    return 1;
}

int32_t pteSelectMapByName(const char* name) {
    int32_t i = 0;
    // A name that is not in the list leaves i equal to map_count, and the map is still loaded
    // under that index.
    while (i < current_planet_type->map_count && std::strcmp(current_planet_type->maps[i], name))
        ++i;
    uint8_t* layer = pteReadPteFile(name);
    if (!layer) return 0;
    height_layer = layer;
    std::snprintf(current_map_name, sizeof current_map_name, "%s", name);
    current_map_index = i;
    return 1;
}
