// The terrain engine's small planet: pte.cfg and pteobj.cfg in the terrain
// library (PTEDATA.RES), a terrain palette per climate ("tempcol.pal",
// "polarcol.pal"), the texture pictures (the climates' base textures, the
// extended texture "pad" and the edge overlays <transition>tn/rn/bn/ln),
// the terrain files of pte\ (four maps of the planet type "terran", the
// mzone's map and the one ocean map "omap_15"), written through the reader's
// own layout tables, and the GBM of "earths" (ste\earthgbm.plt and .pal).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pte/pte_files.h"
#include "tools/databuild/sample.h"

namespace databuild {

// The two configuration files as they stand in the library.
extern const char* const SAMPLE_PTE_CFG;
extern const char* const SAMPLE_PTEOBJ_CFG;

// A terrain file's content. Layers hold 65536 values, row-major; objects
// and descriptors are written in the order given.
struct PteMapSpec {
    std::string name;  // at most 8 characters
    int32_t version = 3;
    std::vector<uint8_t> heights;
    std::vector<uint16_t> ids;
    std::vector<uint8_t> colours;
    std::vector<pteObject> objects;
    std::vector<PteExtTexture> textures;
};
std::vector<uint8_t> pte_file_build(const PteMapSpec& spec);
// The sample planet's maps (pte\<name>.pte).
const std::vector<PteMapSpec>& sample_pte_maps();
// A surface object of the named model standing in cell (column, row).
pteObject pte_sample_object(const char* name, int32_t column, int32_t row, int32_t id,
                            int32_t height_code);

// Every entry of the terrain library, and the loose files below the data
// directory (DOS paths) with their bytes.
std::vector<LibraryEntry> terrain_library_entries();
std::vector<std::pair<std::string, std::vector<uint8_t>>> terrain_loose_files();

// 768 bytes of 6-bit colours: 16 to 63 (a grey ramp at 32 to 63) and three
// 32-colour ramps from dark to bright at 160 (green), 192 (brown) and 224
// (blue); polar is the paler one.
std::vector<uint8_t> terrain_palette(bool polar);

}  // namespace databuild
