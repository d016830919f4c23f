// The Dynamic Map Reload: re-centres the local map on the viewer by copying
// the parts of the up to four map tiles the new window overlaps, read as
// global sections, with their objects, extended textures, the objects
// generated on the spot (dynamic AutoGen) and those of the planet's object
// file. Local cells 0 to 254 are filled; column and row 255 keep theirs.
#pragma once
#include <cstdint>

#include "pte/pte_view.h"

struct PteSection;
struct pteObject;

// The position, in the section's own map coordinates, of the local map's
// cell (0, 0) during one transfer.
extern int32_t transfer_offset[2];
// The cells of a tile where dynamic AutoGen may place an object.
extern int32_t ag_mask[255][255];

int32_t pteDynamicMapReload(PteView* view);
void DoDataTransfer(PteSection* section, int32_t sx1, int32_t sy1, int32_t sx2, int32_t sy2,
                    int32_t dx0, int32_t dy0, int32_t map, int32_t tile, int32_t pof_tile);
// Removes (and frees) every object of every local cell.
void pteClearLocalObjects();
int32_t pteTileIndex(int32_t x, int32_t y);
// 0 to n from the game's random source (n only for its highest draw).
int32_t pteRandom(int32_t n);
void pteSeedAgMask(int32_t tile);
void pteFlattenSite(const pteObject* object);
void pteFlattenRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void pteFillTextureRect(int32_t id, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
