/*
 * Finds the named entry in the frontend library and passes on its bytes, writing the outputs only
 * on success.
 */
#include "player/idx_source.h"

#include "core/mfs.h"

bool idx_source_read(const char* entry_name, const uint8_t** data, size_t* size) {
    // A slot without a positive id falls back to its number plus one.
    const int32_t lib =
        lib_ids[LIB_SLOT_FRONTEND] > 0 ? lib_ids[LIB_SLOT_FRONTEND] : LIB_SLOT_FRONTEND + 1;
    MfsEntry* entry = MfsFindEntry(lib, entry_name);
    if (!entry || entry->size < 0) return false;
    const void* bytes = DerefLink(lib, entry);
    if (!bytes) return false;
    *data = static_cast<const uint8_t*>(bytes);
    *size = static_cast<size_t>(entry->size);
    return true;
}
