/*
 * Loads the terrain configuration into global tables, answers lookups by name or id, and switches
 * the selected environment. pteConfigure releases the previous tables, reads the ini file, counts
 * the records of pte.cfg in a first pass, allocates tables to fit and fills them in a second. The
 * class lists and current record pointers refer into those tables without owning records, so
 * pteFreeConfig ends them together. pteSetEnvironment and pteSetClimate need filled tables and
 * share one palette step. Surface objects hang in linked chains, one per cell of a 256 by 256
 * grid, and the same helpers serve the local map and cached sections.
 */
#include "pte/pte_config.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/files.h"
#include "pte/mem_files.h"
#include "pte/pte_enter.h"
#include "pte/pte_fatal.h"
#include "pte/pte_files.h"
#include "pte/pte_log.h"
#include "pte/pte_parse.h"
#include "pte/pte_paths.h"
#include "pte/pte_reload.h"
#include "pte/pte_textures.h"
#include "pte/pte_transition.h"
#include "pte/v3d/geometry.h"
#include "pte/v3d/palette.h"

PlanetTypeRecord* pte_planet_types = nullptr;
int32_t pte_planet_type_count = 0;
PhysicalPlanetRecord* pte_pplanets = nullptr;
int32_t pte_pplanet_count = 0;
ClimateRecord* pte_climates = nullptr;
int32_t pte_climate_count = 0;
TerrainTextureRecord* pte_textures = nullptr;
int32_t pte_texture_count = 0;
ObjectDescriptor* pte_objects = nullptr;
int32_t pte_object_count = 0;
ForeignSection* pte_foreign = nullptr;
int32_t pte_foreign_count = 0;

const char* const pte_class_words[PTE_CLASS_COUNT] = {"static",  "naval",    "nfleet", "airborne",
                                                      "dynamic", "compound", "special"};
ObjectDescriptor** pte_class_list[PTE_CLASS_COUNT] = {};
int32_t pte_class_count[PTE_CLASS_COUNT] = {};

PlanetTypeRecord* current_planet_type = nullptr;
PhysicalPlanetRecord* current_pplanet = nullptr;
ClimateRecord* current_climate = nullptr;
uint8_t* height_layer = nullptr;
char current_map_name[9] = {};
int32_t current_map_index = 0;
uint8_t pte_palette[768] = {};

namespace {

// Keeps v3d_start to a single run, since pteConfigure may be called again to reload.
bool library_started = false;

// One zeroed record more than count is allocated, so a count of 0 still gives a non-null table.
// The nothrow form returns null on failure, which lets the error go through pteFatalError.
template <class T>
T* allocate_table(int32_t count) {
    if (count <= 0) count = 0;
    T* table = new (std::nothrow) T[size_t(count) + 1]();
    if (!table) pteFatalError("pteConfigure: out of memory");
    return table;
}

// Only the first character of PTELOG counts: "1" and "10" both turn logging on, "yes" does not. A
// log that is already open is kept, so a repeated pteConfigure goes on writing to it instead of
// truncating the file.
void open_log() {
    const char* setting = std::getenv("PTELOG");
    if (!setting || setting[0] != '1') return;
    if (!pte_log) pte_log = plat_fopen("pte.log", "w");
    if (!pte_log) pteFatalError("Cannot open PTE LOG file");
    pteLogPrint("\n\n---- PTE LOGGING SYSTEM INITIALIZED ----\n\n");
}

void build_class_lists() {
    // The lists are made in the order static, dynamic, nfleet, airborne,
    // naval, compound, special, each as long as pass 2 counted; a list holds
    // the descriptors whose final class is its word, so an sb_class= line
    // that replaced the class after it was counted leaves no empty entry.
    static const PteClass order[] = {PTE_CLASS_STATIC,   PTE_CLASS_DYNAMIC, PTE_CLASS_NFLEET,
                                     PTE_CLASS_AIRBORNE, PTE_CLASS_NAVAL,   PTE_CLASS_COMPOUND,
                                     PTE_CLASS_SPECIAL};
    // The counted sizes move to room because pte_class_count is set to 0 below and then serves as
    // the fill position of each list. A class counted 0 times keeps a null list.
    int32_t room[PTE_CLASS_COUNT];
    for (PteClass c : order) {
        room[c] = pte_class_count[c];
        if (room[c] == 0) continue;
        pte_class_list[c] = new (std::nothrow) ObjectDescriptor*[size_t(room[c])]();
        if (!pte_class_list[c]) pteFatalError("pteConfigure: out of memory");
    }
    for (int c = 0; c < PTE_CLASS_COUNT; ++c) pte_class_count[c] = 0;
    static const PteClass compared[] = {PTE_CLASS_DYNAMIC,  PTE_CLASS_STATIC, PTE_CLASS_NFLEET,
                                        PTE_CLASS_AIRBORNE, PTE_CLASS_NAVAL,  PTE_CLASS_COMPOUND,
                                        PTE_CLASS_SPECIAL};
    for (int32_t i = 0; i < pte_object_count; ++i) {
        // The class words all differ, so a descriptor enters at most one list and the order of
        // comparison does not affect the result.
        for (PteClass c : compared) {
            if (std::strcmp(pte_objects[i].obj_class, pte_class_words[c]) != 0) continue;
            // Keeps the write inside the allocated list: with room for 2, a third descriptor that
            // ends up with this class is left out.
            if (pte_class_count[c] >= room[c]) continue;
            // The list stores addresses inside pte_objects, so that table must not be reallocated
            // while the lists are in use.
            pte_class_list[c][pte_class_count[c]++] = &pte_objects[i];
        }
    }
}

// current_climate must be set, as the file name comes from it. The alternate path is tried only
// when the primary read fails, so the path in the fatal message is the alternate one.
void load_terrain_palette() {
    char path[256];
    pte_terrain_path(path, primary_pte_path, current_climate->palette, ".pal");
    if (pteReadPalette(path, pte_palette)) return;
    pte_terrain_path(path, alternate_pte_path, current_climate->palette, ".pal");
    if (!pteReadPalette(path, pte_palette)) pteFatalError("Could not load palette: %s", path);
}

// Follows each new choice of climate. The palette must be loaded before it is handed to
// v3dSetPalette, and the cache is emptied so that no texture cached under the previous palette
// stays in use.
void select_palette() {
    load_terrain_palette();
    v3dSetPalette(pte_palette);
    pte_texture_cache_empty();
}

// Takes pointer and count by reference so that the globals themselves end as null and 0. As
// delete[] on null does nothing, a second call has no effect.
template <class T>
void free_table(T*& table, int32_t& count) {
    delete[] table;
    table = nullptr;
    count = 0;
}

}  // namespace

void pteConfigure(const char* ini_name) {
    if (!library_started) {
        v3d_start();
        library_started = true;
    }
    open_log();
    // Must come before pass 1: it finds the old records through the table pointers and the foreign
    // section count, which are overwritten below.
    pteFreeConfig();
    pteReadIni(ini_name);
    PteFile* cfg = pteFileOpen("pte.cfg", "r");
    if (!cfg) pteFatalError("pteConfigure: failed to open configuration file");
    pte_texture_cache_empty();
    // Only the chain heads are cleared, nothing is deleted: pteClearLocalObjects has already run
    // inside pteFreeConfig.
    for (pteObject*& chain : pte_cells) chain = nullptr;
    pte_planet_type_count = pte_climate_count = pte_texture_count = pte_pplanet_count = 0;
    pte_foreign_count = pte_object_count = 0;
    for (int32_t& n : pte_class_count) n = 0;
    // Pass 1 leaves the record counts that size the tables below. Pass 2 takes the same open file
    // and needs the tables in place.
    pteParseCfg1(cfg);
    // Zero-initialised, so every count, pair and text starts empty.
    pte_planet_types = allocate_table<PlanetTypeRecord>(pte_planet_type_count);
    pte_pplanets = allocate_table<PhysicalPlanetRecord>(pte_pplanet_count);
    pte_climates = allocate_table<ClimateRecord>(pte_climate_count);
    pte_textures = allocate_table<TerrainTextureRecord>(pte_texture_count);
    if (pte_object_count != 0) pte_objects = allocate_table<ObjectDescriptor>(pte_object_count);
    pte_foreign = allocate_table<ForeignSection>(pte_foreign_count);
    pteParseCfg2(cfg);
    build_class_lists();
    pteFileClose(cfg);
}

// Searches in file order, so the first of several records with one name wins. The pointer leads
// into the table and is valid until pteFreeConfig.
PlanetTypeRecord* pteFindPlanetType(const char* type) {
    for (int32_t i = 0; i < pte_planet_type_count; ++i)
        if (std::strcmp(pte_planet_types[i].type, type) == 0) return &pte_planet_types[i];
    return nullptr;
}

PhysicalPlanetRecord* pteFindPhysicalPlanet(const char* name) {
    for (int32_t i = 0; i < pte_pplanet_count; ++i)
        if (std::strcmp(pte_pplanets[i].name, name) == 0) return &pte_pplanets[i];
    return nullptr;
}

// Both names must match, because a climate record belongs to one planet type and another type may
// use the same climate name.
ClimateRecord* pteFindClimate(const char* climate, const char* planet_type) {
    for (int32_t i = 0; i < pte_climate_count; ++i)
        if (std::strcmp(pte_climates[i].type, climate) == 0 &&
            std::strcmp(pte_climates[i].planet, planet_type) == 0)
            return &pte_climates[i];
    return nullptr;
}

ObjectDescriptor* pteFindObjectByType(const char* type) {
    for (int32_t i = 0; i < pte_object_count; ++i)
        if (std::strcmp(pte_objects[i].type, type) == 0) return &pte_objects[i];
    return nullptr;
}

ObjectDescriptor* pteFindObjectById(int32_t type_id) {
    for (int32_t i = 0; i < pte_object_count; ++i)
        if (pte_objects[i].type_id == type_id) return &pte_objects[i];
    return nullptr;
}

// A cell is 8 map units wide, hence the shift by 16 + 3 = 19 bits: x = 0x3F80000 is 1016.0 and
// falls in cell 127. A negative coordinate gives a negative cell and is refused like one above
// 255.
int32_t pteHeightAt(int32_t x, int32_t y) {
    int32_t cx = x >> 19, cy = y >> 19;
    if (!height_layer || cx < 0 || cx > 255 || cy < 0 || cy > 255) return 0;
    int32_t v = height_layer[cy * 256 + cx];
    // Levels up to 15 give 0 and each level above adds 1/8 unit: 16 gives 8192, which is 0.125,
    // and 255 gives 240 << 13, which is 30.0.
    return v > 15 ? (v - 15) << 13 : 0;
}

namespace {

// Walks the links rather than the objects, so an empty cell and the end of a chain are served by
// the same write. Chains are stored row by row: cell (3, 2) is chain 2 * 256 + 3 = 515.
pteObject* append_copy(pteObject** chains, const pteObject* object, int32_t x, int32_t y) {
    if (x < 0 || x > 255 || y < 0 || y > 255)
        pteFatalError("pteInsertObject(): cell %d,%d outside the map", x, y);
    pteObject* copy = new (std::nothrow) pteObject(*object);
    if (!copy) pteFatalError("pteReadPteFile(): out of memory");
    // The source may itself be linked into a chain; without this the copy would bring that chain's
    // tail along.
    copy->next = nullptr;
    pteObject** at = &chains[y * 256 + x];
    while (*at) at = &(*at)->next;
    *at = copy;
    return copy;
}

// The link that holds the object in the chain, or null.
pteObject** link_of(pteObject** chains, const pteObject* object, int32_t x, int32_t y) {
    if (x < 0 || x > 255 || y < 0 || y > 255) return nullptr;
    // Compares addresses, not contents: the caller must pass the pointer an insert returned, not
    // the object it was copied from. Returning the link lets a first, middle or last object be
    // unlinked with one assignment.
    for (pteObject** at = &chains[y * 256 + x]; *at; at = &(*at)->next)
        if (*at == object) return at;
    return nullptr;
}

}  // namespace

pteObject* pteInsertObject(const pteObject* object, int32_t x, int32_t y) {
    return append_copy(pte_cells, object, x, y);
}

pteObject* pteInsertSectionObject(PteSection* section, const pteObject* object, int32_t x,
                                  int32_t y) {
    return append_copy(section->cells, object, x, y);
}

void pteRemoveObject(pteObject* object, int32_t x, int32_t y) {
    // An empty cell inside the map returns quietly and frees nothing. The range tests come first
    // to keep the index valid; coordinates outside the map pass this line and end in the fatal
    // error, since link_of gives null for them.
    if (x >= 0 && x <= 255 && y >= 0 && y <= 255 && !pte_cells[y * 256 + x]) return;
    pteObject** at = link_of(pte_cells, object, x, y);
    if (!at) pteFatalError("pteRemoveObject(): Couldn't find pteObject at %d,%d\n", x, y);
    *at = object->next;
    delete object;
}

// An empty cell is reported too, unlike in pteRemoveObject. After a report the object has not been
// freed.
void pteRemoveSectionObject(PteSection* section, pteObject* object, int32_t x, int32_t y) {
    pteObject** at = link_of(section->cells, object, x, y);
    if (!at) {
        // Reported only: nobody could answer a key prompt here.
        std::printf("Couldn't find pteObject at %d,%d\n", x, y);
        std::fflush(stdout);
        pte_log_printf("Couldn't find pteObject at %d,%d\n", x, y);
        return;
    }
    *at = object->next;
    delete object;
}

// The search goes on when a listed climate has no matching record, so a later planet type of the
// same name can still succeed. Nothing is assigned until type and record are both found.
int pteSetEnvironment(const char* planet_type, const char* climate) {
    for (int32_t i = 0; i < pte_planet_type_count; ++i) {
        PlanetTypeRecord& t = pte_planet_types[i];
        if (std::strcmp(t.type, planet_type) != 0) continue;
        for (int32_t c = 0; c < t.climate_count && c < PTE_MAX_CLIMATES; ++c) {
            if (std::strcmp(t.climates[c], climate) != 0) continue;
            ClimateRecord* record = pteFindClimate(t.climates[c], t.type);
            if (!record) continue;
            current_planet_type = &t;
            current_climate = record;
            current_map_index = 0;
            pte_copy_text(current_map_name, sizeof current_map_name, t.maps[0]);
            height_layer = pteReadPteFile(current_map_name);
            // The selection has already been changed here, so a failed read is fatal instead of a
            // return of 0.
            if (!height_layer) pteFatalError("pteSetEnvironment(): could not read map file");
            select_palette();
            return 1;
        }
    }
    return 0;
}

// Only the climate and its palette change; the height map, its name and its index stay. The number
// counts within the planet type's own list, not within pte_climates.
void pteSetClimate(int32_t n) {
    if (!current_planet_type || n < 0 || n >= current_planet_type->climate_count ||
        n >= PTE_MAX_CLIMATES) {
        pte_log_printf("$CFG$  pteSetClimate(): climate number %d refused\n", n);
        return;
    }
    ClimateRecord* climate =
        pteFindClimate(current_planet_type->climates[n], current_planet_type->type);
    // A listed climate without a record is fatal here, whereas pteSetEnvironment passes over it.
    if (!climate) pteFatalError("pteSetClimate(): invalid climate number <%d>", n);
    current_climate = climate;
    select_palette();
}

// The selection pointers go first, since they refer to records freed below.
void pteFreeConfig() {
    current_planet_type = nullptr;
    current_pplanet = nullptr;
    current_climate = nullptr;
    height_layer = nullptr;
    free_table(pte_planet_types, pte_planet_type_count);
    free_table(pte_pplanets, pte_pplanet_count);
    free_table(pte_climates, pte_climate_count);
    free_table(pte_textures, pte_texture_count);
    free_table(pte_objects, pte_object_count);
    // Frees the arrays of pointers only; the descriptors themselves were freed with pte_objects.
    for (int c = 0; c < PTE_CLASS_COUNT; ++c) {
        delete[] pte_class_list[c];
        pte_class_list[c] = nullptr;
        pte_class_count[c] = 0;
    }
    pteClearLocalObjects();
    pte_files_reset();
    pte_texture_cache_empty();
    pte_enter_reset();
    pte_transition_reset();
    // The null test matters between pass 1 and the allocation in pteConfigure, when sections may
    // be counted but have no table yet.
    for (int32_t i = 0; pte_foreign && i < pte_foreign_count; ++i) {
        ForeignEntry* e = pte_foreign[i].entries;
        while (e) {
            // The link is read before its entry is deleted. The line goes through std::free and
            // the entry through delete, so code that builds entries must allocate each to match.
            ForeignEntry* next = e->next;
            std::free(e->line);
            delete e;
            e = next;
        }
    }
    free_table(pte_foreign, pte_foreign_count);
}

// Overwrites the record in place, so a current_pplanet that points to it stays valid and sees the
// new values. An unknown name returns 0 and adds nothing.
int pteReplacePhysicalPlanet(const PhysicalPlanetRecord* record) {
    PhysicalPlanetRecord* p = pteFindPhysicalPlanet(record->name);
    if (!p) return 0;
    *p = *record;
    return 1;
}

// A line matches when it contains the key at any place, and the text after its first '=' is
// returned: "speed=12" gives "12" for "speed". A match without '=' is passed over, and later
// sections of the same name are searched too. The result points into the stored line, so it lasts
// until pteFreeConfig.
const char* pteFindForeignValue(const char* section, const char* key) {
    for (int32_t i = 0; i < pte_foreign_count; ++i) {
        if (std::strcmp(pte_foreign[i].name, section) != 0) continue;
        for (const ForeignEntry* e = pte_foreign[i].entries; e; e = e->next) {
            if (!std::strstr(e->line, key)) continue;
            const char* eq = std::strchr(e->line, '=');
            if (eq) return eq + 1;
        }
    }
    return nullptr;
}

namespace {

void rule(char c) {
    for (int i = 0; i < 60; ++i) std::putchar(c);
    std::fputs(" \n", stdout);
}
// The text must bring its own line feed, since the lower rule follows it directly.
void title(const char* text) {
    rule('=');
    std::fputs(text, stdout);
    rule('=');
}

}  // namespace

// Lists inside a record are bounded by the array's capacity as well as by their count, so a count
// above the capacity cannot lead past the array.
void pteDumpConfig() {
    title("Physical Planets defined in pte.cfg\n");
    for (int32_t i = 0; i < pte_pplanet_count; ++i) {
        const PhysicalPlanetRecord& p = pte_pplanets[i];
        std::printf("Name:<%s>  Type:<%s> Flags:<0x%08x>\n", p.name, p.type, unsigned(p.flags));
        std::printf("Size:<%d> Techlev:<%d> Deflev:<%d> Fog:<%d> GBM:<%s> sb_race:<%d>\n", p.size,
                    p.techlev, p.deflev, p.fog, p.gbm, p.sb_race);
        for (int32_t m = 0; m < p.mzone_count && m < PTE_MAX_MZONES; ++m)
            std::printf("Mzone:<%s>  x:<%d>  y:<%d>\n", p.mzones[m].name, p.mzones[m].x,
                        p.mzones[m].y);
        rule('-');
    }
    title("Planet Types defined in pte.cfg\n");
    for (int32_t i = 0; i < pte_planet_type_count; ++i) {
        const PlanetTypeRecord& t = pte_planet_types[i];
        std::printf("Type:<%s>\n", t.type);
        std::fputs("Defined Climates: ", stdout);
        for (int32_t c = 0; c < t.climate_count && c < PTE_MAX_CLIMATES; ++c)
            std::printf("<%s>", t.climates[c]);
        std::fputs("\nDefined Heightmaps: ", stdout);
        for (int32_t m = 0; m < t.map_count && m < PTE_MAX_MAPS; ++m)
            std::printf("<%s>", t.maps[m]);
        std::fputs("\n", stdout);
        rule('-');
    }
    title("Climate Types defined in pte.cfg\n");
    for (int32_t i = 0; i < pte_climate_count; ++i) {
        const ClimateRecord& c = pte_climates[i];
        std::printf("Type:<%s>  Planet:<%s>  Palette:<%s>\n", c.type, c.planet, c.palette);
        std::printf("Base Textures:\nRock:<%s> Soil:<%s> Vegetation:<%s> Water:<%s>\n", c.rock,
                    c.soil, c.vegetation, c.water);
        rule('-');
    }
    title("Textures defined in pte.cfg\n");
    for (int32_t i = 0; i < pte_texture_count; ++i) {
        const TerrainTextureRecord& t = pte_textures[i];
        std::printf("Name:<%s> Transition:<%s> Size:<%d> Scale:<%d>\n", t.name, t.transition,
                    t.size, t.scale);
        for (int32_t k = 0; k < t.mapping_count && k < PTE_MAX_PAIRS; ++k)
            std::printf("Base:<%d> Mapto:<%d>\n", t.base[k], t.mapto[k]);
        std::fputs("\n", stdout);
        rule('-');
    }
    title("Objects defined in pte.cfg\n");
    for (int32_t i = 0; i < pte_object_count; ++i) {
        const ObjectDescriptor& d = pte_objects[i];
        // Entries 6 to 8 of extents are the sizes; dividing by 65536 shows 16.16 as a decimal, so
        // 98304 prints as 1.5000.
        std::printf(
            "Type_id:<%d> Type:<%s> Class:<%s>\nextX:<%.4f> extY:<%.4f> extZ:<%.4f> "
            "Altitude:<%d>\n",
            d.type_id, d.type, d.obj_class, d.extents[6] / 65536.0, d.extents[7] / 65536.0,
            d.extents[8] / 65536.0, d.altitude);
        std::printf(
            "Techlev:<%d> Site:<%d> sb_class:<%d> sb_race:<%d> sb_caste:<%d> sb_skill:<%d>\n",
            d.techlev, d.site_tx, d.sb_class, d.sb_race, d.sb_caste, d.sb_skill);
        rule('-');
    }
    rule('=');
    std::printf("Foreign Entries defined in pte.cfg: %d\n", pte_foreign_count);
    rule('=');
    for (int32_t i = 0; i < pte_foreign_count; ++i) {
        std::printf("Entity:<%s>\n", pte_foreign[i].name);
        for (const ForeignEntry* e = pte_foreign[i].entries; e; e = e->next)
            std::printf("String: %s\n", e->line);
        rule('-');
    }
    std::fflush(stdout);
}
