// Puts the builder's sample index tables in memory, without the libraries.
#pragma once
#include "player/idx_tables.h"
#include "tools/databuild/idx_writer.h"

inline void install_sample_idx_tables() {
    idx_tables_free();
    const auto tables = databuild::idx_sample_tables();
    for (size_t t = 0; t < tables.size(); ++t)
        idx_table_install(static_cast<IdxTable>(t), tables[t].second.data(),
                          tables[t].second.size());
}
