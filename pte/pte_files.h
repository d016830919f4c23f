// Terrain files (pte\<name>.pte): one map of 256 x 256 cells in three layers
// (height codes, texture ids, face colours), its surface objects and, from
// version 3 on, its extended-texture descriptors. The local map is read
// whole (pteReadPteFile); the reload reads maps as global sections into a
// cache of four slots (pteReadGlobalSection).
//
// File layout: the 1053-byte header (pte_header_layout), layer 1 (65536
// bytes), layer 2 (65536 little-endian 16-bit ids), layer 3 (65536 bytes),
// the objects (pte_object_layout, 189 bytes each), then the descriptors
// (pte_ext_texture_layout, 42 bytes each).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/record_image.h"
#include "pte/v3d/records.h"

constexpr uint32_t PTE_MAGIC = 0xFF123456;
constexpr int PTE_CELLS = 256 * 256;
constexpr uint32_t PTE_HEADER_SIZE = 1053;
constexpr uint32_t PTE_OBJECT_SIZE = 189;
constexpr uint32_t PTE_EXT_TEXTURE_SIZE = 42;
constexpr uint32_t PTE_LAYERS_SIZE = PTE_CELLS * 4;  // 1 + 2 + 1 bytes a cell

struct PteHeader {
    uint32_t magic;
    int32_t version;  // 2 or 3
    uint8_t unused1[12];
    int32_t object_count;
    char map_name[9];
    int32_t ext_count;  // version 3
    uint8_t unused2[1016];
};
extern const ImageRecord pte_header_layout;

struct ObjectDescriptor;
struct TerrainTextureRecord;

// One surface object; x, y and z are frame.position.
struct pteObject {
    char name[9];  // the descriptor's type
    V3dFrame frame;
    int32_t id;
    int32_t race;
    ObjectDescriptor* descriptor;  // null when pte.cfg has no such type
    pteObject* next;               // of the same cell
};
extern const ImageRecord pte_object_layout;

struct PteExtTexture {
    uint16_t id;
    TerrainTextureRecord* texture;
    int32_t cell_key;    // row x 255 + column
    int32_t corners[8];  // four (u, v)
};
extern const ImageRecord pte_ext_texture_layout;

struct PteExtNode {
    PteExtTexture texture;
    PteExtNode* next;
    PteExtNode* previous;
};

// The local map.
extern PteHeader pte_header;
extern uint8_t pte_layer1[PTE_CELLS];
// Layer 2 with its spare row of 256 ids in front of row 0 (kept zero).
extern uint16_t pte_layer2_rows[256 + PTE_CELLS];
extern uint16_t* const pte_layer2;
extern uint8_t pte_layer3[PTE_CELLS];
extern pteObject* pte_cells[PTE_CELLS];
extern PteExtNode* ext_texture_list;
extern int32_t pte_object_count_read;

// One slot of the global-section cache.
struct PteSection {
    uint8_t layer1[PTE_CELLS];
    uint16_t layer2[PTE_CELLS];
    uint8_t layer3[PTE_CELLS];
    pteObject* cells[PTE_CELLS];
    PteExtNode* ext_list;
    char name[9];  // empty until filled
    bool first_use;
};
constexpr int PTE_SECTION_SLOTS = 4;
extern PteSection pte_sections[PTE_SECTION_SLOTS];

// Reads the map into the local map and returns layer 1.
uint8_t* pteReadPteFile(const char* map_name);
PteSection* pteReadGlobalSection(const char* section_name);
// Writes the local map (layer 1 given) as the file the header names.
int pteWritePteFile(PteHeader* header, const uint8_t* layer1);
// 1 when the memory file held 768 bytes (copied), else 0 (nothing copied).
int pteReadPalette(const char* name, uint8_t* destination);

// Frees a list of extended-texture nodes and leaves it null.
void pte_free_ext_list(PteExtNode*& list);
int32_t pte_ext_count(const PteExtNode* list);
// Our own: removes every object of the local map and of the cached
// sections, frees every list and forgets the cache (pteFreeConfig).
void pte_files_reset();
