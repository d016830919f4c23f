/*
 * Moves terrain maps between their packed file form and memory. Both readers try the primary base
 * path and then the alternate one, decode the header into the shared pte_header, and read layers,
 * objects and, for version 3, the extended-texture descriptors in that order. The counts in
 * pte_header steer the later steps, so the header has to come first. The local map fills the
 * global arrays, while sections go into a small cache that is refilled in turn. The writer gathers
 * the local map's chains and lists into one buffer and writes it in a single call.
 */
#include "pte/pte_files.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "platform/byte_order.h"
#include "platform/files.h"
#include "pte/mem_files.h"
#include "pte/pte_config.h"
#include "pte/pte_fatal.h"
#include "pte/pte_paths.h"
#include "pte/pte_textures.h"

namespace {

// The numbers are byte offsets in the file, where fields sit without padding: map_name takes bytes
// 24 to 32, so ext_count starts at the odd offset 33, and unused2 runs from 37 to the end at 1053.
// The struct in memory may be padded, so it cannot be read or written whole.
const ImageField header_fields[] = {
    IMAGE_FIELD(PteHeader, magic, 0),     IMAGE_FIELD(PteHeader, version, 4),
    IMAGE_FIELD(PteHeader, unused1, 8),   IMAGE_FIELD(PteHeader, object_count, 20),
    IMAGE_FIELD(PteHeader, map_name, 24), IMAGE_FIELD(PteHeader, ext_count, 33),
    IMAGE_FIELD(PteHeader, unused2, 37),
};

// descriptor and next take four bytes each in the file, whatever the size of a pointer in memory.
// A stored descriptor means nothing after a load: read_objects replaces it by a lookup of the
// name.
const ImageField object_fields[] = {
    IMAGE_FIELD(pteObject, name, 0),
    IMAGE_RECORD(pteObject, frame, 9, v3d_frame_layout, V3D_FRAME_IMAGE_SIZE),
    IMAGE_FIELD(pteObject, id, 173),
    IMAGE_FIELD(pteObject, race, 177),
    IMAGE_FIELD(pteObject, descriptor, 181),
    IMAGE_FIELD(pteObject, next, 185),
};

// The four bytes at offset 2 stand for a pointer. link_ext_textures sets it anew from id after a
// read.
const ImageField ext_texture_fields[] = {
    IMAGE_FIELD(PteExtTexture, id, 0),
    IMAGE_FIELD(PteExtTexture, texture, 2),
    IMAGE_FIELD(PteExtTexture, cell_key, 6),
    IMAGE_FIELD(PteExtTexture, corners, 10),
};

}  // namespace

IMAGE_LAYOUT(pte_header_layout, "PteHeader", PTE_HEADER_SIZE, header_fields);
IMAGE_LAYOUT(pte_object_layout, "pteObject", PTE_OBJECT_SIZE, object_fields);
IMAGE_LAYOUT(pte_ext_texture_layout, "PteExtTexture", PTE_EXT_TEXTURE_SIZE, ext_texture_fields);

PteHeader pte_header;
uint8_t pte_layer1[PTE_CELLS];
uint16_t pte_layer2_rows[256 + PTE_CELLS];
// Row -1 is valid here: pte_layer2[x - 256] with x from 0 to 255 lands in the spare row, not in
// front of the array.
uint16_t* const pte_layer2 = pte_layer2_rows + 256;
uint8_t pte_layer3[PTE_CELLS];
pteObject* pte_cells[PTE_CELLS];
PteExtNode* ext_texture_list = nullptr;
int32_t pte_object_count_read = 0;
PteSection pte_sections[PTE_SECTION_SLOTS];

namespace {

// While set, the next pteReadPteFile nulls the cell chains instead of removing objects from them.
bool first_read = true;
bool cache_unused = true;
// The slot the next cache miss fills.
int next_slot = 0;

// The terrain file's path under a base path: "pte\" and the name, with
// ".pte" unless the name holds it.
void pte_path(char (&path)[256], const char* base, const char* name) {
    pte_terrain_path(path, base, name, std::strstr(name, ".pte") ? "" : ".pte");
}

// path keeps the last path tried, so when both opens fail the caller's message names the alternate
// one.
FILE* open_by_path_rule(const char* name, char (&path)[256]) {
    pte_path(path, primary_pte_path, name);
    if (FILE* f = plat_fopen(path, "rb")) return f;
    pte_path(path, alternate_pte_path, name);
    return plat_fopen(path, "rb");
}

// Reads exactly n bytes or ends the program naming the file.
void read_exact(FILE* f, void* to, size_t n, const char* reader, const char* path) {
    // pteFatalError does not return, so the file has to be closed before it.
    if (std::fread(to, 1, n, f) != n) {
        std::fclose(f);
        pteFatalError("%s(): %s is cut short", reader, path);
    }
}

void read_header(FILE* f, const char* reader, const char* path) {
    uint8_t image[PTE_HEADER_SIZE];
    read_exact(f, image, sizeof image, reader, path);
    image_read(pte_header_layout, &pte_header, image);
    // The nine bytes come straight from the file and may lack a terminator.
    pte_header.map_name[8] = 0;
}

void read_layers(FILE* f, uint8_t* layer1, uint16_t* layer2, uint8_t* layer3, const char* reader,
                 const char* path) {
    read_exact(f, layer1, PTE_CELLS, reader, path);
    // The ids pass through a byte buffer so that the host's byte order does not matter: bytes 34
    // 12 become 0x1234.
    std::vector<uint8_t> ids(PTE_CELLS * 2);
    read_exact(f, ids.data(), ids.size(), reader, path);
    for (int i = 0; i < PTE_CELLS; ++i) layer2[i] = le_u16(&ids[size_t(i) * 2]);
    read_exact(f, layer3, PTE_CELLS, reader, path);
}

using Insert = pteObject* (*)(PteSection*, const pteObject*, int32_t, int32_t);

// A null section sends the objects to the local map. The count comes from pte_header, which must
// already be that of this file; a negative count reads as none.
void read_objects(FILE* f, PteSection* section, const char* reader, const char* path) {
    const int32_t count = pte_header.object_count > 0 ? pte_header.object_count : 0;
    pte_object_count_read = count;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t image[PTE_OBJECT_SIZE];
        read_exact(f, image, sizeof image, reader, path);
        pteObject o{};
        image_read(pte_object_layout, &o, image);
        o.name[8] = 0;
        o.descriptor = pteFindObjectByType(o.name);
        // A planet with a nonzero sb_race overrides the race stored for each object.
        if (current_pplanet && current_pplanet->sb_race != 0) o.race = current_pplanet->sb_race;
        // A cell is 0x80000 position units wide, hence the shift by 19: 0x3F80000 is cell 127.
        // Negative positions give negative cells, so the check refuses them as well.
        const int32_t cx = o.frame.position[0] >> 19, cy = o.frame.position[1] >> 19;
        if (cx < 0 || cx > 255 || cy < 0 || cy > 255) {
            std::fclose(f);
            pteFatalError("%s(): object outside the map in %s", reader, path);
        }
        if (section)
            pteInsertSectionObject(section, &o, cx, cy);
        else
            pteInsertObject(&o, cx, cy);
    }
}

void read_ext_textures(FILE* f, PteExtNode*& list, const char* reader, const char* path) {
    // The list is replaced, not extended.
    pte_free_ext_list(list);
    const int32_t count = pte_header.ext_count > 0 ? pte_header.ext_count : 0;
    PteExtNode* last = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t image[PTE_EXT_TEXTURE_SIZE];
        read_exact(f, image, sizeof image, reader, path);
        PteExtNode* node = new (std::nothrow) PteExtNode{};
        if (!node) {
            std::fclose(f);
            pteFatalError("pteReadPteFile(): malloc failed");
        }
        image_read(pte_ext_texture_layout, &node->texture, image);
        // The first node becomes the head and later ones hang on the last, so the list keeps the
        // file's order, which pteWritePteFile writes back.
        node->previous = last;
        (last ? last->next : list) = node;
        last = node;
    }
}

// The records of the descriptors' ids, looked up once the file is closed
// (a missing record is fatal).
void link_ext_textures(PteExtNode* list) {
    for (; list; list = list->next) list->texture.texture = pteGetTextureRecord(list->texture.id);
}

// The loop ends only because each removal takes the head off its chain. The cell index splits into
// column and row: 515 is column 3, row 2.
void clear_section_objects(PteSection& s) {
    for (int cell = 0; cell < PTE_CELLS; ++cell)
        while (s.cells[cell]) pteRemoveSectionObject(&s, s.cells[cell], cell & 255, cell >> 8);
}

}  // namespace

void pte_free_ext_list(PteExtNode*& list) {
    while (list) {
        PteExtNode* next = list->next;
        delete list;
        list = next;
    }
}

int32_t pte_ext_count(const PteExtNode* list) {
    int32_t n = 0;
    for (; list; list = list->next) ++n;
    return n;
}

// Version and magic are checked before a layer is overwritten. The old objects leave their chains
// before read_objects adds the new ones.
uint8_t* pteReadPteFile(const char* map_name) {
    char path[256];
    FILE* f = open_by_path_rule(map_name, path);
    if (!f) pteFatalError("pteReadPteFile() File open error: %s", path);
    read_header(f, "pteReadPteFile", path);
    if (pte_header.version != 2 && pte_header.version != 3) {
        std::fclose(f);
        pteFatalError("pteReadPteFile(): invalid ptefile version");
    }
    if (pte_header.magic != PTE_MAGIC) {
        std::fclose(f);
        pteFatalError("pteReadPteFile(): not a valid .pte file");
    }
    read_layers(f, pte_layer1, pte_layer2, pte_layer3, "pteReadPteFile", path);
    if (first_read) {
        for (pteObject*& chain : pte_cells) chain = nullptr;
        first_read = false;
    } else {
        for (int cell = 0; cell < PTE_CELLS; ++cell)
            while (pte_cells[cell]) pteRemoveObject(pte_cells[cell], cell & 255, cell >> 8);
    }
    read_objects(f, nullptr, "pteReadPteFile", path);
    const bool extended = pte_header.version == 3;
    if (extended) read_ext_textures(f, ext_texture_list, "pteReadPteFile", path);
    std::fclose(f);
    if (extended) link_ext_textures(ext_texture_list);
    return pte_layer1;
}

// A hit returns at once and leaves pte_header alone; a miss overwrites it with the section's
// header. The returned slot is refilled by the fourth miss after the one that filled it, and hits
// in between do not postpone that.
PteSection* pteReadGlobalSection(const char* section_name) {
    if (cache_unused) {
        for (PteSection& s : pte_sections) {
            s.first_use = true;
            s.name[0] = 0;
        }
        cache_unused = false;
    }
    for (PteSection& s : pte_sections)
        if (!s.first_use && std::strcmp(s.name, section_name) == 0) return &s;
    char path[256];
    FILE* f = open_by_path_rule(section_name, path);
    if (!f) pteFatalError("pteReadGlobalSection() File open error: %s", path);
    read_header(f, "pteReadGlobalSection", path);
    if (pte_header.version != 2 && pte_header.version != 3) {
        std::fclose(f);
        pteFatalError("pteReadGlobalSection(): invalid ptefile version");
    }
    PteSection& slot = pte_sections[next_slot];
    // The slot is emptied before its layers are replaced, so a fatal read
    // never leaves objects of the old map under the new name.
    if (slot.first_use) {
        for (pteObject*& chain : slot.cells) chain = nullptr;
        slot.first_use = false;
    } else {
        clear_section_objects(slot);
    }
    slot.name[0] = 0;
    read_layers(f, slot.layer1, slot.layer2, slot.layer3, "pteReadGlobalSection", path);
    read_objects(f, &slot, "pteReadGlobalSection", path);
    const bool extended = pte_header.version == 3;
    if (extended) read_ext_textures(f, slot.ext_list, "pteReadGlobalSection", path);
    std::fclose(f);
    if (extended) link_ext_textures(slot.ext_list);
    // Named last, so a search by name finds a slot with all its parts in place.
    pte_copy_text(slot.name, sizeof slot.name, section_name);
    next_slot = (next_slot + 1) % PTE_SECTION_SLOTS;
    return &slot;
}

// Layer 1 comes from the argument, the rest from the local map's globals. The header is changed
// too: both counts are set, and map_name becomes current_map_name after the write.
int pteWritePteFile(PteHeader* header, const uint8_t* layer1) {
    std::vector<pteObject*> objects;
    for (pteObject* chain : pte_cells)
        for (pteObject* o = chain; o; o = o->next) objects.push_back(o);
    header->ext_count = pte_ext_count(ext_texture_list);
    // The count that is written is the count of what follows, so the file
    // reads back as it was written.
    header->object_count = int32_t(objects.size());
    // The steps of the write pointer below must add up to this size. Ten objects and two
    // descriptors give 1053 + 262144 + 1890 + 84 = 265171 bytes.
    std::vector<uint8_t> data(PTE_HEADER_SIZE + PTE_LAYERS_SIZE + objects.size() * PTE_OBJECT_SIZE +
                              size_t(header->ext_count) * PTE_EXT_TEXTURE_SIZE);
    uint8_t* at = data.data();
    image_write(pte_header_layout, header, at);
    at += PTE_HEADER_SIZE;
    std::memcpy(at, layer1, PTE_CELLS);
    at += PTE_CELLS;
    for (int i = 0; i < PTE_CELLS; ++i, at += 2) put_le16(at, pte_layer2[i]);
    std::memcpy(at, pte_layer3, PTE_CELLS);
    at += PTE_CELLS;
    for (const pteObject* o : objects) {
        image_write(pte_object_layout, o, at);
        at += PTE_OBJECT_SIZE;
    }
    for (const PteExtNode* n = ext_texture_list; n; n = n->next) {
        image_write(pte_ext_texture_layout, &n->texture, at);
        at += PTE_EXT_TEXTURE_SIZE;
    }
    char name[9];
    pte_copy_text(name, sizeof name, header->map_name);
    char path[256];
    pte_path(path, primary_pte_path, name);
    // A failed write to the primary path is not fatal; only failure on both paths is.
    if (!plat_write_atomic(path, data.data(), data.size())) {
        pte_path(path, alternate_pte_path, name);
        if (!plat_write_atomic(path, data.data(), data.size()))
            pteFatalError("pteWritePteFile() File open error: %s", path);
    }
    pte_copy_text(header->map_name, sizeof header->map_name, current_map_name);
    return 1;
}

int pteReadPalette(const char* name, uint8_t* destination) {
    MemFile* f = MFSfopen(name, "rb", nullptr);
    const size_t read = MFSfread(destination, 1, 768, f);
    MFSfclose(f);
    return read == 768 ? 1 : 0;
}

// Deletes the nodes directly, without the removal calls. The flags go back to their starting
// values so that the next reads start from empty chains and slots.
void pte_files_reset() {
    for (int cell = 0; cell < PTE_CELLS; ++cell)
        while (pte_cells[cell]) {
            pteObject* o = pte_cells[cell];
            pte_cells[cell] = o->next;
            delete o;
        }
    pte_free_ext_list(ext_texture_list);
    for (PteSection& s : pte_sections) {
        for (pteObject*& chain : s.cells)
            while (chain) {
                pteObject* o = chain;
                chain = o->next;
                delete o;
            }
        pte_free_ext_list(s.ext_list);
        s.name[0] = 0;
        s.first_use = true;
    }
    cache_unused = true;
    next_slot = 0;
    first_read = true;
    pte_object_count_read = 0;
}
