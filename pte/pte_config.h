// The terrain engine's configuration: the tables pte.cfg fills (planet
// types, physical planets, climates, terrain textures, object descriptors
// and sections of other names), the object class lists, the selection in
// force (planet type, physical planet, climate, height map, palette) and the
// cell chains of surface objects.
//
//   pteConfigure("orbitane.ini");          // once, at start-up
//   pteSetEnvironment("terran", "polar");  // reads the first map, palette
//   const ObjectDescriptor* d = pteFindObjectByType("TOWER");
//
// Every record is a native struct, zero-initialised, with each text bounded
// by its terminator (a text of N characters takes N + 1 bytes). Names are
// compared exactly, case counts.
#pragma once
#include <cstdint>

constexpr int PTE_MAX_CLIMATES = 8;
constexpr int PTE_MAX_MAPS = 32;
constexpr int PTE_MAX_MZONES = 16;
constexpr int PTE_MAX_PAIRS = 4;

struct PlanetTypeRecord {
    char type[17];
    int32_t climate_count;
    char climates[PTE_MAX_CLIMATES][17];
    int32_t map_count;
    char maps[PTE_MAX_MAPS][9];
};

struct PteMzone {
    char name[17];
    int32_t x;
    int32_t y;
};

// Physical-planet flag bits.
enum : uint32_t {
    PTE_FLOATING_OBJECTS = 1,
    PTE_NO_NAVAL_OBJECTS = 2,
    PTE_NO_AIR_OBJECTS = 4,
    PTE_NO_COMPOUND_OBJECTS = 8,
    PTE_NO_DYNAMIC_OBJECTS = 16
};

struct PhysicalPlanetRecord {
    char name[17];
    char type[17];  // a planet type's name
    uint32_t flags;
    int32_t size;
    int32_t techlev;
    int32_t deflev;
    int32_t seed;
    int32_t fog;
    int32_t mzone_count;
    PteMzone mzones[PTE_MAX_MZONES];
    char gbm[9];
    char gbmpal[9];
    int32_t sb_race;
};

struct ClimateRecord {
    char type[17];
    char planet[17];
    char rock[9];
    char soil[9];
    char vegetation[9];
    char water[9];
    char palette[9];
};

struct TerrainTextureRecord {
    char name[9];  // lower case
    uint16_t id;
    int32_t mapping_count;
    int32_t base[PTE_MAX_PAIRS];
    int32_t mapto[PTE_MAX_PAIRS];  // colour-range starts
    char transition[9];
    int32_t size;  // log2 of the side
    int32_t scale;
};

// Descriptor flag bit.
constexpr uint32_t PTE_NO_AUTOGEN = 1;

struct ObjectDescriptor {
    int32_t type_id;
    char type[9];       // the model's name
    char obj_class[9];  // the class word ("static", "naval", ...)
    // 16.16: lowest and highest x, y and z, then the sizes in x, y and z.
    int32_t extents[9];
    int32_t techlev;
    int16_t site_tx;  // -1: none
    int32_t sb_class;
    int32_t sb_race;
    int32_t sb_caste;
    int32_t sb_skill;
    int32_t altitude;
    uint32_t flags;
};

// One key=value line of a section of another name.
struct ForeignEntry {
    char* line;
    ForeignEntry* next;
};
struct ForeignSection {
    char name[17];
    ForeignEntry* entries;  // in file order
};

// The tables in file order, with their counts.
extern PlanetTypeRecord* pte_planet_types;
extern int32_t pte_planet_type_count;
extern PhysicalPlanetRecord* pte_pplanets;
extern int32_t pte_pplanet_count;
extern ClimateRecord* pte_climates;
extern int32_t pte_climate_count;
extern TerrainTextureRecord* pte_textures;
extern int32_t pte_texture_count;
extern ObjectDescriptor* pte_objects;  // null when pte.cfg has no [object]
extern int32_t pte_object_count;
extern ForeignSection* pte_foreign;
extern int32_t pte_foreign_count;

// The class lists: references to descriptors whose class equals the word.
enum PteClass : int {
    PTE_CLASS_STATIC,
    PTE_CLASS_NAVAL,
    PTE_CLASS_NFLEET,
    PTE_CLASS_AIRBORNE,
    PTE_CLASS_DYNAMIC,
    PTE_CLASS_COMPOUND,
    PTE_CLASS_SPECIAL,
    PTE_CLASS_COUNT
};
extern const char* const pte_class_words[PTE_CLASS_COUNT];
extern ObjectDescriptor** pte_class_list[PTE_CLASS_COUNT];
extern int32_t pte_class_count[PTE_CLASS_COUNT];

// The selection in force.
extern PlanetTypeRecord* current_planet_type;
extern PhysicalPlanetRecord* current_pplanet;
extern ClimateRecord* current_climate;
extern uint8_t* height_layer;  // the local map's layer 1 once a map is read
extern char current_map_name[9];
extern int32_t current_map_index;
extern uint8_t pte_palette[768];

// Opens pte.log when PTELOG starts with '1', reads the ini file and pte.cfg
// (with its includes), and builds the tables and the class lists. A second
// call first frees what the first made.
void pteConfigure(const char* ini_name);

PlanetTypeRecord* pteFindPlanetType(const char* type);
PhysicalPlanetRecord* pteFindPhysicalPlanet(const char* name);
ClimateRecord* pteFindClimate(const char* climate, const char* planet_type);
ObjectDescriptor* pteFindObjectByType(const char* type);
ObjectDescriptor* pteFindObjectById(int32_t type_id);
// Height in 16.16 of the local cell under (x, y) (16.16 map units): 0 over
// water, outside the map or before a map is read.
int32_t pteHeightAt(int32_t x, int32_t y);

struct pteObject;
struct PteSection;
// A copy of the object appended to the chain of cell (x, y); the copy.
pteObject* pteInsertObject(const pteObject* object, int32_t x, int32_t y);
pteObject* pteInsertSectionObject(PteSection* section, const pteObject* object, int32_t x,
                                  int32_t y);
// Unlinks and frees the object (fatal when it is not in the chain).
void pteRemoveObject(pteObject* object, int32_t x, int32_t y);
// As pteRemoveObject on a cached section, but an object that is not there
// is only reported and the chain stays as it is.
void pteRemoveSectionObject(PteSection* section, pteObject* object, int32_t x, int32_t y);

// 1 when a planet type of that name lists the climate and a [climate]
// record matches: the type, climate, first map and palette are then in
// force. 0 changes nothing.
int pteSetEnvironment(const char* planet_type, const char* climate);
// The current planet type's climate n with its palette; a number outside the
// type's climates is refused (logged), the climate stays.
void pteSetClimate(int32_t n);
// Frees everything the configuration made; may run at any time, also twice.
void pteFreeConfig();
// Every table on the standard output.
void pteDumpConfig();
int pteReplacePhysicalPlanet(const PhysicalPlanetRecord* record);
const char* pteFindForeignValue(const char* section, const char* key);
