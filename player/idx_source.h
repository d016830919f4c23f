// Where the index tables come from: the named entry of library 1 (or a loose
// file of the same name that wins over it), read into the shared cache.
#pragma once
#include <cstddef>
#include <cstdint>

// On success *data points at the entry's bytes, valid until the next read
// through the cache.
bool idx_source_read(const char* entry_name, const uint8_t** data, size_t* size);
