// The terrain textures' cache and records: one entry per texture id (0 to
// 3327), and the lookup from an id to its configuration record.
#pragma once
#include <cstdint>

struct TerrainTextureRecord;

constexpr int PTE_TEXTURE_IDS = 3328;

// A cached texture: the block it owns and its pixels inside it; both null
// when the entry holds no texture.
struct PteTextureEntry {
    uint8_t* block;
    uint8_t* pixels;
};
extern PteTextureEntry texture_cache[PTE_TEXTURE_IDS];

// Frees every cached block and leaves every entry empty.
void pte_texture_cache_empty();

// The record of a texture id: for a plain or transition code (below 1024)
// the record named by the current climate's base texture of its kind (null
// while no climate is in force), otherwise the first record with that id.
// Fatal when pte.cfg has none.
TerrainTextureRecord* pteGetTextureRecord(int32_t id);
// The ground kind of an id: 0 rock, 1 soil, 2 vegetation, 3 water.
int32_t pteTextureClass(int32_t id);
