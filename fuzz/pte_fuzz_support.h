// What the terrain engine's harnesses share: the game's ini file and the two
// libraries in the scratch directory, the sample models and configuration
// in them (pte.cfg replaced when a harness fuzzes it), and the engine freed
// after each input.
#pragma once
#include <string>
#include <vector>

#include "core/mfs.h"
#include "fuzz/fuzz_support.h"
#include "pte/mem_files.h"
#include "pte/pte_config.h"
#include "pte/pte_pof.h"
#include "pte/v3d/object_db.h"
#include "tools/databuild/library_writer.h"
#include "tools/databuild/model3d_writer.h"
#include "tools/databuild/pte_writer.h"

inline std::vector<uint8_t> pte_fuzz_bytes(const char* text) {
    return std::vector<uint8_t>(text, text + std::char_traits<char>::length(text));
}

// The sample engine files, with pte.cfg's bytes as given and extra
// entries in the terrain library.
inline void pte_fuzz_files(const std::vector<uint8_t>& cfg,
                           const std::vector<databuild::LibraryEntry>& extra = {}) {
    static bool tools_written = false;
    if (!tools_written) {
        const char ini[] = "[ORBITANE]\r\nhome=.\r\ncdrom=D\r\nptefiles=PTEDATA.RES\r\n";
        fuzz_write_file("orbitane.ini", reinterpret_cast<const uint8_t*>(ini), sizeof ini - 1);
        std::vector<databuild::LibraryEntry> tools;
        for (const databuild::SampleModel& m : databuild::sample_models())
            tools.push_back({m.name + ".3D", databuild::model3d_build(m.spec)});
        fuzz_write_file("ptetools.res", databuild::library_build(tools, true));
        tools_written = true;
    }
    std::vector<databuild::LibraryEntry> terrain = databuild::terrain_library_entries();
    for (databuild::LibraryEntry& e : terrain)
        if (e.name == "pte.cfg") e.data = cfg;
    terrain.insert(terrain.end(), extra.begin(), extra.end());
    fuzz_write_file("PTEDATA.RES", databuild::library_build(terrain, true));
}

inline void pte_fuzz_cleanup() {
    ptePofClose(nullptr, nullptr);
    pteFreeConfig();
    v3d_databases_reset();
    mem_files_reset();
    mfs_reset();
}
