#include "tools/databuild/library_writer.h"

#include <cstring>

namespace databuild {
namespace {

void put_u16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
bool separator(char c) {
    return c == '/' || c == '\\' || c == ':';
}

}  // namespace

void library_name_fields(const std::string& name, char base[8], char extension[3]) {
    std::memset(base, 0, 8);
    std::memset(extension, 0, 3);
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i)
        if (separator(name[i])) start = i + 1;
    size_t end = name.size(), dot = std::string::npos;
    for (size_t n = 0; n < 4 && end - n > start; ++n) {
        char c = name[end - n - 1];
        if (separator(c)) break;
        if (c == '.') {
            dot = end - n - 1;
            break;
        }
    }
    size_t base_end = dot == std::string::npos ? end : dot;
    for (size_t i = 0; i < 8 && start + i < base_end; ++i) base[i] = name[start + i];
    if (dot != std::string::npos)
        for (size_t i = 0; i < 3 && dot + 1 + i < end; ++i) extension[i] = name[dot + 1 + i];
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
