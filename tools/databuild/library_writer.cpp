#include "tools/databuild/library_writer.h"

#include <cstring>

#include "core/reslib.h"

namespace databuild {
namespace {

void put_u16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

// The game's own lookup key gives the fields, so a name the writer stores
// is the name the game finds.
void library_name_fields(const std::string& name, char base[8], char extension[3]) {
    uint8_t key[16];
    Split_File_Name(key, name.c_str());
    std::memcpy(base, key, 8);
    std::memcpy(extension, key + 8, 3);
}

uint32_t library_entry_size(bool dated) {
    return dated ? 20 : 12;
}

std::vector<uint8_t> library_build(const std::vector<LibraryEntry>& records, bool dated) {
    std::vector<uint8_t> out;
    uint32_t header = dated ? 10 : 6;
    uint32_t directory = header;
    for (const auto& r : records) directory += uint32_t(r.data.size());
    put_u16(out, uint16_t(records.size()));
    put_u32(out, directory);
    if (dated) out.insert(out.end(), {'2', 'B', 'I', 'L'});
    for (const auto& r : records) out.insert(out.end(), r.data.begin(), r.data.end());
    uint32_t offset = header;
    for (const auto& r : records) {
        char base[8], ext[3];
        library_name_fields(r.name, base, ext);
        put_u32(out, offset);
        out.insert(out.end(), base, base + 8);
        if (dated) {
            out.insert(out.end(), ext, ext + 3);
            out.push_back(0);
            put_u16(out, r.dos_time);
            put_u16(out, r.dos_date);
        }
        offset += uint32_t(r.data.size());
    }
    return out;
}

uint32_t library_directory_offset(const std::vector<uint8_t>& library) {
    if (library.size() < 6) return 0;
    return uint32_t(library[2]) | uint32_t(library[3]) << 8 | uint32_t(library[4]) << 16 |
           uint32_t(library[5]) << 24;
}

}  // namespace databuild
