/*
 * Turns a texture id into pixels ready to draw. pteGetTerrainTexture answers from texture_cache;
 * on a miss it either hands a mixed code to pteCreateTransitionTexture or loads a picture into the
 * shared pte_picture, gets a buffer from pteAllocTexture and fills it through pteRemapTexture. Ids
 * below 1024 find their names and records through current_climate, so a climate must be in force
 * before they load, and a cache hit does not look at the climate again. The last functions keep
 * ext_texture_list, a doubly linked list that owns its nodes.
 */
#include "pte/pte_textures.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "pte/pte_config.h"
#include "pte/pte_fatal.h"
#include "pte/pte_files.h"
#include "pte/pte_paths.h"
#include "pte/pte_transition.h"
#include "pte/terrain_mesh.h"

PteTextureEntry texture_cache[PTE_TEXTURE_IDS];

namespace {

void* host_malloc(size_t size) {
    return std::malloc(size);
}
void* host_realloc(void* block, size_t size) {
    return std::realloc(block, size);
}
void host_free(void* block) {
    std::free(block);
}

bool first_call = true;

constexpr uintptr_t PAGE = 0x10000;

// Tests the first and last byte, so n must be at least 1. Sixteen bytes from 0xFFF0 end at 0xFFFF
// and stay in one page; a seventeenth would fall in the next.
bool in_one_page(const uint8_t* first, size_t n) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(first);
    return a / PAGE == (a + n - 1) / PAGE;
}

// Reads current_climate without a test, so callers check it for null first.
const char* base_name(int32_t kind) {
    switch (kind) {
        case 0:
            return current_climate->rock;
        case 1:
            return current_climate->soil;
        case 2:
            return current_climate->vegetation;
        default:
            return current_climate->water;
    }
}

// Bytes of a record's texture: its pixels, held to at least 64 x 64.
size_t texture_bytes(const TerrainTextureRecord* record) {
    // The low byte of size is the side as a power of two: 6 gives 64 x 64 = 4096 bytes, 8 gives
    // 65536, and 5 gives 1024, which is raised to 4096.
    const size_t side = size_t(1) << (record->size & 0xFF);
    const size_t n = side * side;
    return n < PTE_TEXTURE_MIN_BYTES ? PTE_TEXTURE_MIN_BYTES : n;
}

TerrainTextureRecord* record_by_id(int32_t id) {
    for (int32_t i = 0; i < pte_texture_count; ++i)
        if (pte_textures[i].id == id) return &pte_textures[i];
    return nullptr;
}

TerrainTextureRecord* record_by_name(const char* name) {
    for (int32_t i = 0; i < pte_texture_count; ++i)
        if (std::strcmp(pte_textures[i].name, name) == 0) return &pte_textures[i];
    return nullptr;
}

}  // namespace

// The three pointers must belong to one allocator, because a block obtained through one is later
// resized or freed through the others.
void* (*pte_texture_malloc)(size_t) = host_malloc;
void* (*pte_texture_realloc)(void*, size_t) = host_realloc;
void (*pte_texture_free)(void*) = host_free;

void pte_texture_cache_empty() {
    for (PteTextureEntry& e : texture_cache) {
        // The free goes by block, since pixels may point some way into it. Pointers handed out
        // earlier are dead after this.
        if (e.block) pte_texture_free(e.block);
        e.block = nullptr;
        e.pixels = nullptr;
    }
}

int32_t pteTextureClass(int32_t id) {
    return (id >> 8) & 3;
}

int pteIsTransitionTexture(int32_t id) {
    // A plain code repeats its kind in all five 2-bit fields, which is kind x 341. 831 has kind 3
    // and so the base 1023, which makes it a transition. Ids from 1024 up also give 1, so callers
    // test the range first.
    return id != pteTextureBase(id) ? 1 : 0;
}

TerrainTextureRecord* pteGetTextureRecord(int32_t id) {
    if (id < 1024) {
        if (!current_climate) return nullptr;
        const char* name = base_name(pteTextureClass(id));
        if (TerrainTextureRecord* r = record_by_name(name)) return r;
        pteFatalError("PTE configuration error! Texture Descriptor not found: %s", name);
    }
    if (TerrainTextureRecord* r = record_by_id(id)) return r;
    pteFatalError("PTE configuration error! Texture Descriptor not found: %d", id);
}

const char* pteTextureName(int32_t id) {
    if (id < 1024) return current_climate ? base_name(pteTextureClass(id)) : nullptr;
    const TerrainTextureRecord* r = record_by_id(id);
    return r ? r->name : nullptr;
}

// Only looks in the cache and loads nothing; ids 3328 to 4095 give null here, where
// pteGetTerrainTexture is fatal.
uint8_t* pteCachedTexture(int32_t id) {
    id &= 0xFFF;
    return id < PTE_TEXTURE_IDS ? texture_cache[id].pixels : nullptr;
}

// Asks for n bytes first and for twice as many only when those straddle a page boundary, which
// leaves room to slide the pixels up to the boundary. The entry is written only on success, so a
// return of 0 leaves it empty.
int pteAllocTexture(PteTextureEntry* entry, const TerrainTextureRecord* record) {
    if (entry->block) pteFatalError("pteAllocTexture(): trying to realloc existing texture");
    // Larger than a page: it could never lie inside one.
    if ((record->size & 0xFF) > 8) pteFatalError("pteAllocTexture(): 64k boundary crossed");
    const size_t n = texture_bytes(record);
    auto* block = static_cast<uint8_t*>(pte_texture_malloc(n));
    if (!block) return 0;
    if (!in_one_page(block, n)) {
        auto* moved = static_cast<uint8_t*>(pte_texture_realloc(block, 2 * n));
        if (!moved) {
            // A failed realloc leaves the old block allocated, so it has to be freed here.
            pte_texture_free(block);
            return 0;
        }
        block = moved;
    }
    uint8_t* pixels = block;
    // The larger block may have moved, so its place is tested again.
    if (!in_one_page(block, n)) {
        // Rounds the end of the first n bytes down to a page start. With n = 4096 and a block at
        // 0x1F800, the end 0x20800 gives the boundary 0x20000; the pixels then start 0x800 into
        // the block and end at 0x20FFF, inside its 8192 bytes.
        const uintptr_t boundary = (reinterpret_cast<uintptr_t>(block) + n) & ~(PAGE - 1);
        pixels = block + (boundary - reinterpret_cast<uintptr_t>(block));
        if (!in_one_page(pixels, n)) {
            pte_texture_free(block);
            pteFatalError("pteAllocTexture(): 64k boundary crossed");
        }
    }
    std::memset(pixels, 0, n);
    entry->block = block;
    entry->pixels = pixels;
    return 1;
}

// The id's buffer must have been allocated for this record's size. Pixels past the end of a short
// source keep the 0 that pteAllocTexture put there.
void pteRemapTexture(int32_t id, const uint8_t* source, size_t source_pixels,
                     const TerrainTextureRecord* record) {
    uint8_t* out = texture_cache[id & 0xFFF].pixels;
    if (!out) return;
    const size_t side = size_t(1) << (record->size & 0xFF);
    size_t n = side * side;
    if (n > source_pixels) n = source_pixels;
    for (size_t i = 0; i < n; ++i) {
        const int32_t p = source[i];
        int32_t v = p;
        // The first matching pair wins, and a colour in no pair passes unchanged. With base 32 and
        // mapto 160, colour 37 becomes 165.
        for (int k = 0; k < PTE_MAX_PAIRS; ++k)
            if (record->base[k] <= p && p < record->base[k] + 16) {
                v = p - record->base[k] + record->mapto[k];
                break;
            }
        out[i] = uint8_t(v);
    }
}

uint8_t* pteGetTerrainTexture(int32_t id) {
    if (first_call) {
        // With pixels null, pteLoadPcx makes a fresh allocation instead of resizing an old one.
        std::free(pte_picture.pixels);
        pte_picture.pixels = nullptr;
        pte_picture_pixels = 0;
        first_call = false;
    }
    id &= 0xFFF;
    if (id > PTE_TEXTURE_IDS - 1) pteFatalError("pteGetTerrainTexture(): invalid TextureId %d", id);
    PteTextureEntry& entry = texture_cache[id];
    if (entry.pixels) return entry.pixels;
    // Must come before the name lookup, which would give a mixed code its plain picture. The call
    // back for the plain id cannot recurse again, because that id is its own base.
    if (id <= 1023 && pteIsTransitionTexture(id)) return pteCreateTransitionTexture(id);
    const char* name = pteTextureName(id);
    if (!name) pteFatalError("pteGetTerrainTexture: texture descriptor not found! ID = %d\n", id);
    const TerrainTextureRecord* record = pteGetTextureRecord(id);
    char path[256];
    pte_terrain_path(path, primary_pte_path, name, ".pcx");
    if (!pteLoadPcx(path, &pte_picture, nullptr))
        pteFatalError("texture file not found: %s\n", path);
    // The entry is still empty after this failure, so the next request for the id tries again.
    if (!pteAllocTexture(&entry, record)) return nullptr;
    pteRemapTexture(id, pte_picture.pixels, pte_picture_pixels, record);
    return entry.pixels;
}

int32_t pteTextureIdByName(const char* name) {
    if (current_climate)
        for (int32_t kind = 0; kind < 4; ++kind)
            if (std::strcmp(name, base_name(kind)) == 0) return kind * 341;
    // Records with ids up to 1023 are passed over, since such ids are reached only through the
    // climate's names.
    for (int32_t i = 0; i < pte_texture_count; ++i)
        if (std::strcmp(pte_textures[i].name, name) == 0 && pte_textures[i].id > 1023)
            return pte_textures[i].id;
    return 0xFFFF;
}

const char* pteTransitionName(int32_t id) {
    if (!current_climate) return nullptr;
    const TerrainTextureRecord* r = record_by_name(base_name(pteTextureClass(id)));
    return r ? r->transition : nullptr;
}

// Walks the sorted list with link on the pointer that leads to the current node, so the head needs
// no special case. An equal key is replaced, a larger one gets the new node before it, and
// otherwise the node goes at the end.
void pteMarkExtendedTexture(const PteExtTexture* descriptor) {
    PteExtNode* node = new (std::nothrow) PteExtNode{};
    if (!node) pteFatalError("pteMarkExtendedTexture(): malloc failed");
    node->texture = *descriptor;
    const int32_t key = descriptor->cell_key;
    PteExtNode** link = &ext_texture_list;
    PteExtNode* previous = nullptr;
    for (PteExtNode* at = ext_texture_list; at; previous = at, link = &at->next, at = at->next) {
        if (at->texture.cell_key == key) {
            node->previous = at->previous;
            node->next = at->next;
            if (at->next) at->next->previous = node;
            *link = node;
            delete at;
            return;
        }
        if (at->texture.cell_key > key) {
            node->previous = previous;
            node->next = at;
            at->previous = node;
            *link = node;
            return;
        }
    }
    node->previous = previous;
    *link = node;
}

PteExtNode* pteFindExtendedTexture(int32_t column, int32_t row, PteExtNode* list) {
    // Must match the key pteBuildExtendedTexture stores: column 3, row 2 gives 513.
    const int32_t key = column + row * 255;
    for (; list; list = list->next)
        if (list->texture.cell_key == key) return list;
    return nullptr;
}

void pteBuildExtendedTexture(TerrainTextureRecord* record, int32_t column, int32_t row, int32_t u,
                             int32_t v, int32_t n) {
    PteExtTexture d{};
    d.id = record->id;
    d.texture = record;
    d.cell_key = column + row * 255;
    // Corners run round the square, with the far edge inclusive: u = 64, v = 0, n = 64 gives
    // (64,0), (127,0), (127,63), (64,63).
    const int32_t corners[8] = {u, v, u + n - 1, v, u + n - 1, v + n - 1, u, v + n - 1};
    std::memcpy(d.corners, corners, sizeof corners);
    pteMarkExtendedTexture(&d);
}
