// Record libraries as the game reads them: dated ("2BIL", 20-byte directory
// entries with the DOS time and date of each record's source file) and
// undated (12-byte entries, base name only).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/databuild/sample.h"

namespace databuild {

// The bytes of a library holding these records in this order.
std::vector<uint8_t> library_build(const std::vector<LibraryEntry>& records, bool dated);

// Where a library's directory starts and how big its entries are, for tests
// that damage a directory on purpose.
uint32_t library_directory_offset(const std::vector<uint8_t>& library);
uint32_t library_entry_size(bool dated);

// The name fields of a directory entry: base name (after the last "/", "\"
// or ":") up to 8 characters, and the extension (behind a "." among the
// last four characters) up to 3.
void library_name_fields(const std::string& name, char base[8], char extension[3]);

}  // namespace databuild
