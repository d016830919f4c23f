// The sample world with a model for every object type, for tests that make
// objects of those types.
#pragma once
#include <vector>

#include "tests/world/world_files.h"
#include "tools/databuild/model_writer.h"
#include "tools/databuild/world_writer.h"

inline std::vector<databuild::LibraryEntry> sample_world_with_models() {
    std::vector<databuild::LibraryEntry> e = sample_world_entries();
    for (const databuild::TypeSpec& t : databuild::sample_types()) {
        if (t.model_name == "STATION.3DC") continue;
        databuild::GroupSpec g;
        g.size_value = 3200;
        e.push_back({t.model_name, databuild::model_build(g)});
    }
    return e;
}
