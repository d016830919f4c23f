// A scratch data directory whose fourth library holds the given entries,
// opened through the Mfs as start-up opens it; the world's tables are freed
// again afterwards.
#pragma once
#include <string>
#include <vector>

#include "core/mfs.h"
#include "core/names.h"
#include "core/paths.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/library_writer.h"
#include "tools/databuild/mission_writer.h"
#include "tools/databuild/model_writer.h"
#include "tools/databuild/sample.h"
#include "tools/databuild/world_writer.h"
#include "world/model_group.h"
#include "world/objclass.h"
#include "world/objtypes.h"
#include "world/region.h"

inline void world_tables_free() {
    world_reset();
    while (group_cache_head) {
        group_unlock_all();
        if (!group_flush_one()) break;
    }
    regions_free();
    objects_free();
    class_free_all();
    name_tree_free_all();
}

class WorldFiles {
   public:
    explicit WorldFiles(const std::vector<databuild::LibraryEntry>& entries) {
        mfs_reset();
        mfs_fatal_flag = 0;
        dir.write("orbitane.ini", "[ORBITANE]\r\nhome=.\r\n");
        for (const char* d : {"ste", "anim", "pte", "pof", "save", "scripts", "pics"}) dir.mkdir(d);
        dir.write("RAVADO4.ZID", databuild::library_build(entries, true));
        MfsSetLimits(128, 0);
        lib_ids[3] = MFS_INIT(0, "RAVADO4.ZID");
    }
    ~WorldFiles() {
        world_tables_free();
        mfs_reset();
        file_shutdown();
    }
    TempDir dir;
};

// The sample world's entries of the fourth library.
inline std::vector<databuild::LibraryEntry> sample_world_entries() {
    databuild::SampleData data;
    databuild::add_world_tables(data);
    return data.libraries[3];
}

// The sample world with its two missions (a new player's and the XC
// start's), as mkdata writes them.
inline std::vector<databuild::LibraryEntry> sample_world_with_missions() {
    databuild::SampleData data;
    databuild::add_world_tables(data);
    databuild::add_sample_missions(data);
    return data.libraries[3];
}

// A mission file without objects, wing generators, events or messages for
// a world of that many regions, under the name a new player's game reads.
inline databuild::LibraryEntry empty_mission_entry(size_t regions) {
    databuild::MissionSpec m;
    m.regions.resize(regions);
    return {databuild::mission_file_name(1, 0), databuild::mission_build(m)};
}

// An empty model for each type but the station (which the region model
// holds), of growing sizes from 3200, so that objects of every type load.
inline void add_type_models(std::vector<databuild::LibraryEntry>& entries,
                            const std::vector<databuild::TypeSpec>& types) {
    int32_t size = 3200;
    for (const databuild::TypeSpec& t : types) {
        if (t.model_name == "STATION.3DC") continue;
        databuild::GroupSpec g;
        g.size_value = size;
        size += 3200;
        // Instead of the sample's own model of the type.
        std::erase_if(entries,
                      [&](const databuild::LibraryEntry& x) { return x.name == t.model_name; });
        entries.push_back({t.model_name, databuild::model_build(g)});
    }
}
