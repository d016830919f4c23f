// Puts the builder's sample index tables in memory, without the libraries.
#pragma once
#include <vector>

#include "player/idx_tables.h"
#include "tools/databuild/idx_writer.h"

// Every table but `skip` (IDX_TABLE_COUNT skips none), so that a test can
// install its own version of that one.
inline void install_sample_idx_tables(IdxTable skip = IDX_TABLE_COUNT) {
    idx_tables_free();
    databuild::idx_sample_tables_install(skip);
}

// A SYSTEMS.IDX record: part list (entry 0 the unit) and repair factor.
inline void put_system(std::vector<uint8_t>& table, int type, const std::vector<int16_t>& parts,
                       int16_t factor, int16_t count = -1) {
    uint8_t* image = table.data() + static_cast<size_t>(type) * SYSTEMS_RECORD_SIZE;
    SystemRecord s;
    image_read(system_record_layout, &s, image);
    databuild::idx_put_text(s.name, "TEST SYSTEM");
    s.part_count = count >= 0 ? count : static_cast<int16_t>(parts.size());
    for (size_t i = 0; i < parts.size() && i < 20; ++i) s.parts[i] = parts[i];
    s.repair_factor = factor;
    image_write(system_record_layout, &s, image);
}
