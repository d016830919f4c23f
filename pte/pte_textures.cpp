#include "pte/pte_textures.h"

#include <cstdlib>
#include <cstring>

#include "pte/pte_config.h"
#include "pte/pte_fatal.h"

PteTextureEntry texture_cache[PTE_TEXTURE_IDS];

void pte_texture_cache_empty() {
    for (PteTextureEntry& e : texture_cache) {
        std::free(e.block);
        e.block = nullptr;
        e.pixels = nullptr;
    }
}

int32_t pteTextureClass(int32_t id) {
    return (id >> 8) & 3;
}

namespace {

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

}  // namespace

TerrainTextureRecord* pteGetTextureRecord(int32_t id) {
    if (id < 1024) {
        if (!current_climate) return nullptr;
        const char* name = base_name(pteTextureClass(id));
        for (int32_t i = 0; i < pte_texture_count; ++i)
            if (std::strcmp(pte_textures[i].name, name) == 0) return &pte_textures[i];
        pteFatalError("PTE configuration error! Texture Descriptor not found: %s", name);
    }
    for (int32_t i = 0; i < pte_texture_count; ++i)
        if (pte_textures[i].id == id) return &pte_textures[i];
    pteFatalError("PTE configuration error! Texture Descriptor not found: %d", id);
}
