/*
 * Builds a library as a header, the records' bytes back to back and then the directory, whose
 * offset is the header size plus the sum of the record lengths. Both forms fill the same in-memory
 * structs; the dated flag picks the layout and header size they are written with, so the two must
 * be chosen together.
 */
#include "tools/databuild/library_writer.h"

#include <cstring>

#include "core/reslib.h"

namespace databuild {
namespace {

template <class Record>
void append_image(std::vector<uint8_t>& out, const ImageRecord& layout, const Record& r) {
    // The old size is taken before the resize and the pointer after it, because growing may move
    // the buffer.
    const size_t at = out.size();
    out.resize(at + layout.size);
    image_write(layout, &r, out.data() + at);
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
    return dated ? LIBRARY_DATED_ENTRY : LIBRARY_UNDATED_ENTRY;
}

std::vector<uint8_t> library_build(const std::vector<LibraryEntry>& records, bool dated) {
    std::vector<uint8_t> out;
    const uint32_t header_size = dated ? LIBRARY_HEADER_SIZE : LIBRARY_UNDATED_HEADER_SIZE;
    LibraryHeader header{};
    // The count has 16 bits, which limits a library to 65535 records.
    header.count = uint16_t(records.size());
    header.directory_offset = header_size;
    for (const auto& r : records) header.directory_offset += uint32_t(r.data.size());
    std::memcpy(header.tag, "2BIL", 4);
    append_image(out, dated ? library_header_layout : library_undated_header_layout, header);
    for (const auto& r : records) out.insert(out.end(), r.data.begin(), r.data.end());
    // Walks the records in the order their data was written: lengths 10 and 5 give header_size and
    // header_size + 10.
    uint32_t offset = header_size;
    for (const auto& r : records) {
        LibraryEntryImage e{};
        e.offset = offset;
        library_name_fields(r.name, e.name, e.extension);
        e.dos_time = r.dos_time;
        e.dos_date = r.dos_date;
        append_image(out, dated ? library_entry_layout : library_undated_entry_layout, e);
        offset += uint32_t(r.data.size());
    }
    return out;
}

uint32_t library_directory_offset(const std::vector<uint8_t>& library) {
    // Too short for even the smaller header gives 0.
    if (library.size() < LIBRARY_UNDATED_HEADER_SIZE) return 0;
    LibraryHeader header;
    image_read(library_undated_header_layout, &header, library.data());
    return header.directory_offset;
}

}  // namespace databuild
