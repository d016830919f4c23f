/*
 * Copies a named entry of the world library into the caller's byte vector.
 */
#include <cstdint>
#include <vector>

#include "core/mfs.h"
#include "world/world_data.h"

bool world_data_read(const char* name, std::vector<uint8_t>* out) {
    MfsEntry* entry = MfsFindEntry(lib_ids[LIB_SLOT_WORLD], name);
    if (!entry) return false;
    const uint8_t* data = static_cast<const uint8_t*>(DerefLink(lib_ids[LIB_SLOT_WORLD], entry));
    // Null data is accepted for an empty entry, which gives an empty vector.
    if (!data && entry->size > 0) return false;
    out->assign(data, data + (entry->size > 0 ? entry->size : 0));
    return true;
}
