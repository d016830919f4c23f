/*
 * Puts the viewer on a physical planet and turns planet coordinates into tiles and picture pixels.
 * pteEnterPhysicalPlanet finds the planet's record, loads its picture and palette, picks a climate
 * from the view's y, selects that environment and builds gbm_tiles before the local map is
 * reloaded. The helpers share current_pplanet, whose size decides where coordinates wrap, so it is
 * set before they run. pteBuildTileMap also needs gbm_picture, current_planet_type and a buffer of
 * size * size bytes in gbm_tiles.
 */
#include "pte/pte_enter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/files.h"
#include "pte/pte_config.h"
#include "pte/pte_fatal.h"
#include "pte/pte_log.h"
#include "pte/pte_paths.h"
#include "pte/pte_pof.h"
#include "pte/pte_reload.h"
#include "pte/v3d/geometry.h"

PteView pte_view = {};
int32_t pte_half_size = 1020000;
int32_t surface_origin[2] = {0, 0};

int32_t autogen_enabled = 1;
uint8_t gbm_picture[GBM_WIDTH * GBM_HEIGHT];
uint8_t gbm_palette[768];
// One byte per tile, row by row: below 240 a map number, from 240 up a tile that is not land, with
// its coast bits.
uint8_t* gbm_tiles = nullptr;
int32_t engine_climate = 0;

namespace {

// The planet's tiles come from its pictures on the primary path, else the
// alternate one, as terrain files do.
FILE* open_picture(const char* name, const char* extension) {
    for (const char* base : {primary_pte_path, alternate_pte_path}) {
        char path[256];
        path[0] = 0;
        pte_append_text(path, sizeof path, base);
        pte_append_text(path, sizeof path, "ste\\");
        pte_append_text(path, sizeof path, name);
        pte_append_text(path, sizeof path, extension);
        if (FILE* f = plat_fopen(path, "rb")) return f;
    }
    return nullptr;
}

// The largest n with n * n <= map_count; the two loops correct any rounding of the square root.
// Ten maps give 3, so only maps 0 to 8 enter the pattern.
int32_t pattern_side(const PlanetTypeRecord* type) {
    int32_t n = int32_t(std::sqrt(double(type->map_count)));
    while (n * n > type->map_count) --n;
    while ((n + 1) * (n + 1) <= type->map_count) ++n;
    return n;
}

int32_t planet_size() {
    return current_pplanet ? current_pplanet->size : 1;
}

void rule() {
    pteLogPrint("===================================================\n");
}

}  // namespace

// The % operator keeps the sign of v, so w is added and the remainder taken again: -1 becomes w -
// 1. The sums are 64-bit to avoid overflow, and a size below 1 counts as 1.
int32_t pte_wrap(int32_t v, int32_t size) {
    const int64_t w = int64_t(size > 0 ? size : 1) * PTE_TILE;
    return int32_t(((int64_t(v) % w) + w) % w);
}

// Repeats an n by n square of maps over the planet. With n = 3, tile (4, 5) gives 3 * (5 % 3) + 4
// % 3 = 7.
int32_t pteTileTypeMapNumber(const PlanetTypeRecord* type, int32_t x, int32_t y) {
    const int32_t n = pattern_side(type);
    if (n == 0) return 0;
    const int32_t size = planet_size();
    const int32_t tx = pte_wrap(x, size) / PTE_TILE, ty = pte_wrap(y, size) / PTE_TILE;
    return n * (ty % n) + (tx % n);
}

// A listed mzone takes precedence over the pattern and gives 16 plus its index, so 16 to 31; the
// first match wins.
int32_t pteTileMapNumber(const PlanetTypeRecord* type, const PteView* view) {
    const int32_t size = planet_size();
    const int32_t tx = pte_wrap(view->fine[0], size) / PTE_TILE;
    const int32_t ty = pte_wrap(view->fine[1], size) / PTE_TILE;
    if (current_pplanet)
        for (int32_t i = 0; i < current_pplanet->mzone_count && i < PTE_MAX_MZONES; ++i)
            if (current_pplanet->mzones[i].x == tx && current_pplanet->mzones[i].y == ty)
                return 16 + i;
    return pteTileTypeMapNumber(type, view->fine[0], view->fine[1]);
}

uint8_t pteSampleGbm(int32_t x, int32_t y) {
    const int32_t size = planet_size();
    const double w = double(size) * PTE_TILE;
    int32_t column = int32_t(pte_wrap(x, size) * (double(GBM_WIDTH) / w));
    int32_t row = int32_t(pte_wrap(y, size) * (double(GBM_HEIGHT) / w));
    // The scaled value can round up to the full width or height, so both indexes are held to the
    // last pixel.
    if (column > GBM_WIDTH - 1) column = GBM_WIDTH - 1;
    if (row > GBM_HEIGHT - 1) row = GBM_HEIGHT - 1;
    return gbm_picture[row * GBM_WIDTH + column];
}

void pteBuildTileMap(int32_t size) {
    for (int32_t i = 0; i < size; ++i)
        for (int32_t j = 0; j < size; ++j) {
            const uint8_t h = pteSampleGbm(j * PTE_TILE, i * PTE_TILE);
            PteView at{};
            at.fine[0] = j * PTE_TILE;
            at.fine[1] = i * PTE_TILE;
            const int32_t b = pteTileMapNumber(current_planet_type, &at);
            // A sample of 176 to 191 marks the tile as not land, unless its number is 16 or more,
            // as an mzone's is.
            gbm_tiles[i * size + j] = uint8_t(h >= 176 && h <= 191 && b < 16 ? 255 : b);
        }
    auto land = [&](int32_t i, int32_t j) {
        // Adding size before the remainder makes index -1 the last row or column, so coasts
        // continue across the planet's edges.
        return gbm_tiles[((i + size) % size) * size + (j + size) % size] < 240;
    };
    for (int32_t i = 0; i < size; ++i)
        for (int32_t j = 0; j < size; ++j) {
            uint8_t& t = gbm_tiles[i * size + j];
            if (t < 240) continue;
            // Bits 1, 2, 4 and 8 stand for land above, right, below and left: land above and to
            // the right gives 255 - 3 = 252. The lowest result is 240, so tiles rewritten in place
            // still fail the land test for neighbours handled later.
            const int32_t coast = (land(i - 1, j) ? 1 : 0) | (land(i, j + 1) ? 2 : 0) |
                                  (land(i + 1, j) ? 4 : 0) | (land(i, j - 1) ? 8 : 0);
            t = uint8_t(255 - coast);
        }
}

int32_t pteEnterPhysicalPlanet(const char* name, PteView* view) {
    if (const char* setting = std::getenv("AUTOGEN")) {
        if (setting[0] == '1') autogen_enabled = 1;
        if (setting[0] == '0') autogen_enabled = 0;
    }
    rule();
    pte_log_printf("$EPP$  Entering Physical Planet: %s\n", name);
    rule();
    PhysicalPlanetRecord* pp = pteFindPhysicalPlanet(name);
    if (!pp) pp = pteFindPhysicalPlanet("default");
    if (!pp) pteFatalError("pteEnterPhysicalPlanet(): could not find PPlanet Descriptor");
    PlanetTypeRecord* pt = pteFindPlanetType(pp->type);
    // A planet whose width, corners or IDs would not fit in 32 bits, or a
    // type without climates or maps, cannot be entered.
    if (pp->size < 1 || pp->size > 256 || (pt && (pt->climate_count < 1 || pt->map_count < 1)))
        pteFatalError("pteEnterPhysicalPlanet(): bad planet descriptor %s", pp->name);
    // The old contents need no clearing, because pteBuildTileMap writes each of the size * size
    // bytes.
    auto* tiles =
        static_cast<uint8_t*>(std::realloc(gbm_tiles, size_t(pp->size) * size_t(pp->size)));
    if (!tiles) pteFatalError("pteEnterPhysicalPlanet(): out of memory");
    gbm_tiles = tiles;
    current_pplanet = pp;

    std::memset(gbm_picture, 0, sizeof gbm_picture);
    FILE* f = open_picture(pp->gbm, ".plt");
    if (!f) pteEngineAbort("Cannot load GBM");
    // Each row in the file has one byte more than the picture, which the copy below drops. In a
    // short file the rows beyond its end stay 0.
    std::vector<uint8_t> plt(size_t(GBM_WIDTH + 1) * GBM_HEIGHT, 0);
    const size_t read = std::fread(plt.data(), 1, plt.size(), f);
    std::fclose(f);
    for (int row = 0; row < GBM_HEIGHT; ++row) {
        const size_t from = size_t(row) * (GBM_WIDTH + 1);
        if (from >= read) break;
        const size_t n = read - from < size_t(GBM_WIDTH) ? read - from : size_t(GBM_WIDTH);
        std::memcpy(gbm_picture + row * GBM_WIDTH, plt.data() + from, n);
    }
    std::memset(gbm_palette, 0, sizeof gbm_palette);
    f = open_picture(pp->gbmpal, ".pal");
    if (!f) pteEngineAbort("Cannot load GBM palette");
    if (std::fread(gbm_palette, 1, sizeof gbm_palette, f) != sizeof gbm_palette) {
        // What was read stays; the rest is 0.
    }
    std::fclose(f);

    if (!pt) pteFatalError("pteEnterPhysicalPlanet(): could not find Planet Descriptor");
    const int32_t w = pp->size * PTE_TILE, half = w / 2;
    const int32_t n = pt->climate_count < PTE_MAX_CLIMATES ? pt->climate_count : PTE_MAX_CLIMATES;
    const int32_t step = half / n;
    const int32_t gy = pte_wrap(view->fine[1], pp->size);
    // The climates run from 0 to n - 1 over the first half of y and back over the second: with n =
    // 4, eighths 0 to 7 give 0, 1, 2, 3, 3, 2, 1, 0. The clamp catches the remainder when half is
    // not divisible by n.
    int32_t band = gy < half ? gy / step : 2 * n - gy / step - 1;
    band = band < 0 ? 0 : band > n - 1 ? n - 1 : band;
    engine_climate = band;
    // Must precede pteBuildTileMap, which reads the current_planet_type set here.
    if (!pteSetEnvironment(pp->type, pt->climates[band]))
        pteFatalError("pteEnterPhysicalPlanet(): no environment for %s", pp->name);
    pteBuildTileMap(pp->size);
    // The band is in 16.16: a fog of 3 gives 40.0.
    v3d_fog_band = (pp->fog * 10 + 10) << 16;
    view->position[0] = view->position[1] = 0x3F80000;
    view->position[2] = (view->fine[2] / 1000) << 16;

    if (autogen_enabled) {
        // The previous planet's file is closed before pof_file is replaced. A missing file is
        // generated once and opened again; a second failure is fatal.
        ptePofClose(nullptr, nullptr);
        pof_file = ptePofOpenFile(pp->name, &pof_header);
        if (!pof_file) {
            pte_log_printf(
                "$EPP$  Cannot open .pof file for physical planet: \"%s\" Regenerating!\n",
                pp->name);
            pteDoGlobalAg(pp);
            pof_file = ptePofOpenFile(pp->name, &pof_header);
            if (!pof_file)
                pteFatalError("Cannot open .pof file for physical planet: \"%s\"", pp->name);
        }
    }
    pteClearLocalObjects();
    return pteDynamicMapReload(view);
}

// With the pointer null, the next entry's realloc acts as a fresh allocation and a repeated reset
// does nothing.
void pte_enter_reset() {
    std::free(gbm_tiles);
    gbm_tiles = nullptr;
}
