// The terrain textures: one cached pixel buffer per texture id (0 to 3327),
// loaded from its picture the first time the id is drawn, remapped into the
// terrain palette in force and kept inside one 64 KB page; and the local
// map's list of extended-texture descriptors.
//
//   uint8_t* pixels = pteGetTerrainTexture(layer2_id);  // 64 x 64 or null
//
// Ids: 0 to 1023 are plain codes (kind x 341: the climate's rock, soil,
// vegetation or water picture) or transition codes (built from the plain
// texture and edge overlays); 1024 and up name a [texture] record by its id.
// Only the low 12 bits of an id count.
#pragma once
#include <cstddef>
#include <cstdint>

struct TerrainTextureRecord;
struct PteExtTexture;
struct PteExtNode;

constexpr int PTE_TEXTURE_IDS = 3328;
// Every buffer holds at least a 64 x 64 texture: the renderer reads each
// terrain texture as one.
constexpr size_t PTE_TEXTURE_MIN_BYTES = 4096;

// A cached texture: the block it owns and its pixels inside it; both null
// when the entry holds no texture.
struct PteTextureEntry {
    uint8_t* block;
    uint8_t* pixels;
};
extern PteTextureEntry texture_cache[PTE_TEXTURE_IDS];

// Frees every cached block and leaves every entry empty.
void pte_texture_cache_empty();

// The pixels of the id (loaded on first use), or null when memory for them
// could not be had.
uint8_t* pteGetTerrainTexture(int32_t id);
// Gives the entry a buffer for the record's size inside one 64 KB page: 1,
// or 0 when memory could not be had.
int pteAllocTexture(PteTextureEntry* entry, const TerrainTextureRecord* record);
// The allocation calls of pteAllocTexture (tests replace them to place a
// block across a page).
extern void* (*pte_texture_malloc)(size_t size);
extern void* (*pte_texture_realloc)(void* block, size_t size);
extern void (*pte_texture_free)(void* block);
// Copies the source pixels into the id's buffer through the record's pairs.
void pteRemapTexture(int32_t id, const uint8_t* source, size_t source_pixels,
                     const TerrainTextureRecord* record);

// The record of a texture id: for a plain or transition code (below 1024)
// the record named by the current climate's base texture of its kind (null
// while no climate is in force), otherwise the first record with that id.
// Fatal when pte.cfg has none.
TerrainTextureRecord* pteGetTextureRecord(int32_t id);
// The picture name of an id, or null.
const char* pteTextureName(int32_t id);
uint8_t* pteCachedTexture(int32_t id);
// The ground kind of an id: 0 rock, 1 soil, 2 vegetation, 3 water.
int32_t pteTextureClass(int32_t id);
int pteIsTransitionTexture(int32_t id);
// The id of a base or [texture] name, or 0xFFFF.
int32_t pteTextureIdByName(const char* name);
// The transition name of the id's plain texture, or null.
const char* pteTransitionName(int32_t id);

// The local map's descriptors, sorted by cell key, one per key: a copy of
// the descriptor goes in, replacing one of the same key.
void pteMarkExtendedTexture(const PteExtTexture* descriptor);
PteExtNode* pteFindExtendedTexture(int32_t column, int32_t row, PteExtNode* list);
void pteBuildExtendedTexture(TerrainTextureRecord* record, int32_t column, int32_t row, int32_t u,
                             int32_t v, int32_t n);
