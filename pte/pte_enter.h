// Entering a physical planet: its tile map from the planet's picture (GBM),
// its environment and climate band, its object file (generated when missing)
// and the first local map.
//
// Map numbers of a tile: 0 to 15 the planet type's maps, 16 to 239 the
// planet's mzones (value - 16), 240 to 255 ocean ("omap_" and 255 - value,
// the coast code: 1 land above, 2 right, 4 below, 8 left).
#pragma once
#include <cstdint>

#include "pte/pte_view.h"

struct PlanetTypeRecord;

constexpr int32_t PTE_TILE = 2040000;  // surface units of a map tile
constexpr int GBM_WIDTH = 512;
constexpr int GBM_HEIGHT = 256;

extern int32_t autogen_enabled;
extern uint8_t gbm_picture[GBM_WIDTH * GBM_HEIGHT];
extern uint8_t gbm_palette[768];
extern uint8_t* gbm_tiles;  // size x size map numbers, row-major
extern int32_t engine_climate;

int32_t pteEnterPhysicalPlanet(const char* name, PteView* view);
int32_t pteTileMapNumber(const PlanetTypeRecord* type, const PteView* view);
int32_t pteTileTypeMapNumber(const PlanetTypeRecord* type, int32_t x, int32_t y);
void pteBuildTileMap(int32_t size);
uint8_t pteSampleGbm(int32_t x, int32_t y);

// Our own: a planet coordinate wrapped into 0 to W - 1 (W = size x tile).
int32_t pte_wrap(int32_t v, int32_t size);
// Frees the tile map (pteFreeConfig).
void pte_enter_reset();
