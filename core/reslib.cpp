/*
 * Finds records in a library file and hands back a handle positioned at their data, letting a
 * loose file of the same name take a record's place. Load_Library opens the file and
 * Read_Library_Header keeps its whole directory in memory, where lookups compare the raw entries.
 * Each lookup by name first reopens the single loose file, so that file's handle, path and length
 * last only until the next one. Records of one library share its stream and read position, so a
 * caller finishes reading one before opening another.
 */
#include "core/reslib.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/paths.h"
#include "platform/files.h"
#include "platform/process.h"

namespace {

constexpr ImageField header_fields[] = {
    IMAGE_FIELD(LibraryHeader, count, 0),
    IMAGE_FIELD(LibraryHeader, directory_offset, 2),
    IMAGE_FIELD(LibraryHeader, tag, 6),
};
constexpr ImageField entry_fields[] = {
    IMAGE_FIELD(LibraryEntryImage, offset, 0),     IMAGE_FIELD(LibraryEntryImage, name, 4),
    IMAGE_FIELD(LibraryEntryImage, extension, 12), IMAGE_FIELD(LibraryEntryImage, zero, 15),
    IMAGE_FIELD(LibraryEntryImage, dos_time, 16),  IMAGE_FIELD(LibraryEntryImage, dos_date, 18),
};

constexpr uint32_t HEADER_SIZE = LIBRARY_HEADER_SIZE;
constexpr uint32_t UNDATED_FIRST_OFFSET = LIBRARY_UNDATED_HEADER_SIZE;
constexpr uint32_t DATED_ENTRY = LIBRARY_DATED_ENTRY;
constexpr uint32_t UNDATED_ENTRY = LIBRARY_UNDATED_ENTRY;
// Name lookups compare entries in place: the base name, and in a dated
// library the name, the extension and the zero byte behind it.
constexpr uint16_t ENTRY_NAME_AT = IMAGE_OFFSET(entry_fields, LibraryEntryImage, name);
constexpr int UNDATED_KEY = sizeof(LibraryEntryImage::name);
// 16 - 4 = 12 bytes: eight of name, three of extension and the zero.
constexpr int DATED_KEY = IMAGE_OFFSET(entry_fields, LibraryEntryImage, dos_time) - ENTRY_NAME_AT;

// DOS-style handles: 0 to 4 belong to the standard devices.
constexpr int32_t FIRST_HANDLE = 5;
// Slot i holds the stream of handle i + 5; a null slot is free, and its number will be given out
// again.
std::vector<FILE*> g_handles;

// Takes the lowest free slot: with slots 0 and 2 in use, the next file gets handle 6.
int32_t handle_open(FILE* f) {
    for (size_t i = 0; i < g_handles.size(); ++i)
        if (!g_handles[i]) {
            g_handles[i] = f;
            return FIRST_HANDLE + static_cast<int32_t>(i);
        }
    g_handles.push_back(f);
    return FIRST_HANDLE + static_cast<int32_t>(g_handles.size() - 1);
}

void handle_close(int32_t handle) {
    FILE* f = lib_handle_stream(handle);
    if (!f) return;
    fclose(f);
    // The slot is emptied, not erased, because erasing it would renumber the handles behind it.
    g_handles[static_cast<size_t>(handle - FIRST_HANDLE)] = nullptr;
}

// The one loose file open at a time.
int32_t g_loose_handle = -1;
// Path and length describe the open loose file; they are empty and -1 while none is open.
std::string g_loose_path;
long g_loose_length = -1;

// The index is not checked here; callers keep it below lib->count.
const uint8_t* entry_at(const Library* lib, uint32_t index) {
    return lib->directory + static_cast<size_t>(index) * lib->entry_size;
}
// The offset is the first row in both formats, so decoding one row works for either entry size and
// reads nothing beyond a short entry.
uint32_t entry_offset(const Library* lib, uint32_t index) {
    LibraryEntryImage e;
    image_read(entry_fields, 1, &e, entry_at(lib, index));  // the offset alone
    return e.offset;
}

uint8_t lower(uint8_t c) {
    return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c;
}

// Folds ASCII case on both sides and compares all n bytes, zero padding included, so a shorter
// name does not match a longer one that begins with it.
bool key_equal(const uint8_t* key, const uint8_t* name_field, int n) {
    for (int i = 0; i < n; ++i)
        if (lower(key[i]) != lower(name_field[i])) return false;
    return true;
}

// Later lookups tell the formats apart by where the first record starts:
// right behind the 6-byte header means undated.
bool looks_undated(const Library* lib) {
    return lib->count > 0 && entry_offset(lib, 0) == UNDATED_FIRST_OFFSET;
}

// Does the open loose file replace entry index?
bool loose_wins(const Library* lib, uint32_t index) {
    // Zero stands for no date, so against an undated library any loose file counts as at least as
    // new and wins.
    uint16_t entry_date = 0, entry_time = 0;
    if (!looks_undated(lib) && lib->entry_size == DATED_ENTRY) {
        LibraryEntryImage e;
        image_read(library_entry_layout, &e, entry_at(lib, index));
        entry_time = e.dos_time;
        entry_date = e.dos_date;
    }
    uint16_t loose_date, loose_time;
    if (!plat_file_dos_datetime(g_loose_path.c_str(), &loose_date, &loose_time)) return true;
    // The date decides first and the time only on equal dates. A tie goes to the loose file.
    return loose_date > entry_date || (loose_date == entry_date && loose_time >= entry_time);
}

// The index of the named record (-1 when missing), with the loose file of
// that name opened first.
int32_t search_by_name(Library* lib, const char* name) {
    // Comes before the early returns because Open_File_In_Library falls back on this file when the
    // directory has no match.
    Open_Loose_File(name);
    uint8_t key[16];
    Split_File_Name(key, name);
    if (lib->count == 0 || !lib->directory) return -1;
    // A directory of 12-byte entries is searched as undated even when its
    // first record does not start at 6: the 12-byte comparison of a dated
    // search would run past its last entry.
    if (looks_undated(lib) || lib->entry_size != DATED_ENTRY) {
        // Extensions take no part here: SHIP.A and SHIP.B both find the first entry named SHIP.
        for (uint32_t i = 0; i < lib->count; ++i)
            if (key_equal(key, entry_at(lib, i) + ENTRY_NAME_AT, UNDATED_KEY))
                return static_cast<int32_t>(i);
        return -1;
    }
    // The hint is the index after the last match, so names asked for in directory order need one
    // comparison each. It also affects duplicates: with the same name at 3 and 4, the first lookup
    // scans to 3 and sets the hint to 4, and a second lookup of that name returns 4.
    if (lib->hint > 0 && lib->hint < lib->count) {
        if (key_equal(key, entry_at(lib, static_cast<uint32_t>(lib->hint)) + ENTRY_NAME_AT,
                      DATED_KEY))
            return lib->hint++;
    }
    for (uint32_t i = 0; i < lib->count; ++i) {
        if (key_equal(key, entry_at(lib, i) + ENTRY_NAME_AT, DATED_KEY)) {
            lib->hint = static_cast<int32_t>(i + 1);
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool is_separator(char c) {
    return c == '/' || c == '\\' || c == ':';
}

}  // namespace

const ImageRecord library_header_layout = {"LibraryHeader", header_fields, std::size(header_fields),
                                           LIBRARY_HEADER_SIZE};
// Takes the first two rows only, since the undated header ends before the tag.
const ImageRecord library_undated_header_layout = {"LibraryHeader (undated)", header_fields, 2,
                                                   LIBRARY_UNDATED_HEADER_SIZE};
const ImageRecord library_entry_layout = {"LibraryEntryImage", entry_fields,
                                          std::size(entry_fields), LIBRARY_DATED_ENTRY};
// Offset and name only; reading with this layout leaves the extension, time and date members as
// the caller set them.
const ImageRecord library_undated_entry_layout = {"LibraryEntryImage (undated)", entry_fields, 2,
                                                  LIBRARY_UNDATED_ENTRY};

// Null for the device handles 0 to 4, for numbers never given out and for closed handles, so
// callers can test the result instead of the handle.
FILE* lib_handle_stream(int32_t handle) {
    if (handle < FIRST_HANDLE) return nullptr;
    size_t i = static_cast<size_t>(handle - FIRST_HANDLE);
    return i < g_handles.size() ? g_handles[i] : nullptr;
}

// Reads from the current position and knows nothing of record ends; a caller keeps length within
// the size it got when opening the record. The result is short at the end of the file.
uint32_t lib_handle_read(int32_t handle, void* buffer, uint32_t length) {
    FILE* f = lib_handle_stream(handle);
    if (!f || !buffer) return 0;
    return static_cast<uint32_t>(fread(buffer, 1, length, f));
}

const char* Find_Extension(const char* start, const char* end) {
    for (int n = 0; n < 4 && end > start; ++n) {
        --end;
        if (is_separator(*end)) return nullptr;
        if (*end == '.') return end;
    }
    return nullptr;
}

// Builds the key in the layout of a directory entry, name in bytes 0 to 7 and extension in 8 to
// 10, padded with zeros. C:\ART\Ship.pcx becomes "Ship", four zeros, "pcx" and five more zeros.
// Longer names are cut to eight characters, and case is kept because key_equal folds it.
void Split_File_Name(uint8_t key[16], const char* path) {
    std::memset(key, 0, 16);
    if (!path) return;
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (is_separator(*p)) base = p + 1;
    const char* end = base + std::strlen(base);
    const char* dot = Find_Extension(base, end);
    const char* name_end = dot ? dot : end;
    for (int i = 0; i < 8 && base + i < name_end; ++i) key[i] = static_cast<uint8_t>(base[i]);
    if (dot)
        for (int i = 0; i < 3 && dot + 1 + i < end; ++i)
            key[8 + i] = static_cast<uint8_t>(dot[1 + i]);
}

// Overwrites every field without releasing anything, so a library that is already loaded must go
// through Close_Library first.
void Load_Library(Library* lib, const char* path) {
    if (!lib || !path) fatal_error("NULL pointer passed to Load_Library.");
    lib->base = 0;
    lib->count = 0;
    lib->directory = nullptr;
    lib->directory_offset = 0;
    lib->hint = 0;
    lib->entry_size = UNDATED_ENTRY;
    FILE* f = plat_fopen(path, "rb");
    if (!f) {
        // A file that does not open is not fatal here. The handle of -1 marks the library closed,
        // and the opening and finding functions raise a fatal error when they meet it.
        lib->handle = -1;
        return;
    }
    int32_t handle = handle_open(f);
    lib->handle = handle;
    if (!plat_stdout_is_console()) printf("File %d is %s\n", handle, path);
    Read_Library_Header(lib, handle, path);
}

// lib->base must be set before the call: the header, the directory and the record offsets all
// count from it, while file_size covers the whole file.
void Read_Library_Header(Library* lib, int32_t handle, const char* name) {
    FILE* f = lib_handle_stream(handle);
    // Zeroed so that a short read leaves the missing fields 0 instead of indeterminate.
    uint8_t header[HEADER_SIZE] = {};
    size_t got = 0;
    long file_size = -1;
    if (f && fseek(f, static_cast<long>(lib->base), SEEK_SET) == 0)
        got = fread(header, 1, HEADER_SIZE, f);
    if (f && fseek(f, 0, SEEK_END) == 0) file_size = ftell(f);
    LibraryHeader h;
    image_read(library_header_layout, &h, header);
    lib->count = h.count;
    lib->directory_offset = h.directory_offset;
    // An undated library without records is only its 6-byte header.
    bool empty_undated = got >= 6 && lib->count == 0 && lib->directory_offset == 6;
    if (got < HEADER_SIZE && !empty_undated)
        fatal_error("Error reading header for library %s.\n", name);
    // The tag counts only when the full header was read; a short read means the empty undated form
    // accepted above.
    lib->entry_size =
        got == HEADER_SIZE && std::memcmp(h.tag, "2BIL", 4) == 0 ? DATED_ENTRY : UNDATED_ENTRY;
    lib->hint = 0;

    // Summed in 64 bits, because a large directory offset plus base and size could wrap in 32 and
    // pass the check.
    uint64_t dir_bytes = static_cast<uint64_t>(lib->count) * lib->entry_size;
    if (file_size < 0 || static_cast<uint64_t>(lib->directory_offset) + lib->base + dir_bytes >
                             static_cast<uint64_t>(file_size))
        fatal_error("Error reading header records from library %s.\n", name);
    size_t name_len = std::strlen(name);
    // One block holds the entries and then the library's path, which Library_Name finds at count *
    // entry_size. The path keeps the block from being empty when there are no records.
    lib->directory = static_cast<uint8_t*>(std::malloc(dir_bytes + name_len + 1));
    if (!lib->directory) alloc_failed("reslib", __LINE__);
    std::memcpy(lib->directory + dir_bytes, name, name_len + 1);
    if (dir_bytes) {
        if (fseek(f, static_cast<long>(lib->directory_offset + lib->base), SEEK_SET) != 0 ||
            fread(lib->directory, 1, dir_bytes, f) != dir_bytes)
            fatal_error("Error reading header records from library %s.\n", name);
    }
    // Sizes come from offset differences: they must not descend, nor run
    // past the directory.
    for (uint32_t i = 0; i < lib->count; ++i) {
        uint32_t off = entry_offset(lib, i);
        // The last record ends where the directory begins, since the records lie in front of it.
        uint32_t next = i + 1 < lib->count ? entry_offset(lib, i + 1) : lib->directory_offset;
        if (off > next) fatal_error("Error reading header records from library %s.\n", name);
    }
}

// Accepts a library that failed to open or is already closed: a handle of 0 or -1 is skipped and
// freeing null does nothing. Pointers from Library_Name end here, as they point into the directory
// block.
void Close_Library(Library* lib) {
    if (!lib) return;
    if (lib->handle > 0) handle_close(lib->handle);
    std::free(lib->directory);
    lib->directory = nullptr;
    lib->handle = 0;
    lib->count = 0;
    lib->hint = 0;
}

// Closes the previous loose file even when the new one cannot be opened; a null name does only
// that.
int32_t Open_Loose_File(const char* name) {
    if (g_loose_handle != -1) handle_close(g_loose_handle);
    g_loose_handle = -1;
    g_loose_path.clear();
    g_loose_length = -1;
    const char* path = name ? file_local_path(name) : nullptr;
    if (!path) return -1;
    FILE* f = plat_fopen(path, "rb");
    if (!f) return -1;
    long length = -1;
    if (fseek(f, 0, SEEK_END) == 0) length = ftell(f);
    fseek(f, 0, SEEK_SET);
    if (length < 0) {
        fclose(f);
        return -1;
    }
    // Handle, path and length are set together once the length is known, so a failure leaves none
    // of them behind.
    g_loose_handle = handle_open(f);
    g_loose_path = path;
    g_loose_length = length;
    return g_loose_handle;
}

int32_t Loose_File_Handle() {
    return g_loose_handle;
}
// The pointer lasts until the next Open_Loose_File, which a lookup by name also calls.
const char* Loose_File_Path() {
    return g_loose_path.c_str();
}
long Loose_File_Length() {
    return g_loose_length;
}

// Returns the index when the library's record is to be used, -1 when the directory lacks the name,
// and -2 - index when the loose file replaces it: record 0 gives -2 and record 5 gives -7. The
// same formula turns the code back into the index. After -1 a loose file may still be open, as
// Loose_File_Handle tells.
int32_t Find_Library_Record(Library* lib, const char* name) {
    if (!lib || !name) fatal_error("Find_Library_Record called with NULL pointer.");
    if (lib->handle <= 0) fatal_error("Find_Library_Record(%s) called with closed library.", name);
    int32_t i = search_by_name(lib, name);
    if (i >= 0 && g_loose_handle != -1 && loose_wins(lib, static_cast<uint32_t>(i))) return -2 - i;
    return i;
}

// The result is either the library's handle or the loose file's, positioned at the first byte. On
// -1 *size is left unchanged.
int32_t Open_File_In_Library(Library* lib, const char* name, int32_t* size) {
    if (!lib || !name) fatal_error("NULL pointer passed to Open_File_In_Library.");
    if (lib->handle <= 0) fatal_error("Attempt to read %s from closed image library.", name);
    int32_t i = search_by_name(lib, name);
    if (i >= 0 && !(g_loose_handle != -1 && loose_wins(lib, static_cast<uint32_t>(i)))) {
        FILE* f = lib_handle_stream(lib->handle);
        fseek(f, static_cast<long>(entry_offset(lib, static_cast<uint32_t>(i)) + lib->base),
              SEEK_SET);
        if (size) *size = library_record_size(lib, static_cast<uint32_t>(i));
        return lib->handle;
    }
    // Reached when the loose file wins over the record and also when the directory has no such
    // name.
    if (g_loose_handle != -1) {
        fseek(lib_handle_stream(g_loose_handle), 0, SEEK_SET);
        if (size) *size = static_cast<int32_t>(g_loose_length);
        return g_loose_handle;
    }
    return -1;
}

// Goes straight to the library by index; loose files are neither looked for nor closed.
int32_t Open_Library_Record(Library* lib, uint32_t index, int32_t* size) {
    if (!lib)
        fatal_error("NULL pointer passed to Open_Library_Record (%p rec %u).",
                    static_cast<void*>(lib), index);
    if (lib->handle <= 0)
        fatal_error("Attempt to open record %d in a closed library file.", static_cast<int>(index));
    if (index >= lib->count) return -1;
    FILE* f = lib_handle_stream(lib->handle);
    fseek(f, static_cast<long>(entry_offset(lib, index) + lib->base), SEEK_SET);
    if (size) *size = library_record_size(lib, index);
    return lib->handle;
}

const char* Library_Name(const Library* lib) {
    if (!lib || !lib->directory) return "";
    return reinterpret_cast<const char*>(lib->directory) +
           static_cast<size_t>(lib->count) * lib->entry_size;
}

// The result starts zeroed, so a bad index gives an empty entry, and an undated library gives no
// extension and a time and date of 0.
LibraryDirEntry library_dir_entry(const Library* lib, uint32_t index) {
    LibraryDirEntry out{};
    if (!lib || !lib->directory || index >= lib->count) return out;
    const bool dated = lib->entry_size == DATED_ENTRY;
    LibraryEntryImage e{};
    image_read(dated ? library_entry_layout : library_undated_entry_layout, &e,
               entry_at(lib, index));
    out.offset = e.offset;
    std::memcpy(out.name, e.name, sizeof e.name);
    if (dated) {
        std::memcpy(out.extension, e.extension, sizeof e.extension);
        out.dos_time = e.dos_time;
        out.dos_date = e.dos_date;
    }
    return out;
}

// Sizes are not stored but taken from neighbouring offsets: records at 6 and 106 with the
// directory at 150 are 100 and 44 bytes long. Read_Library_Header has checked that offsets do not
// descend, so the difference cannot wrap.
int32_t library_record_size(const Library* lib, uint32_t index) {
    if (!lib || !lib->directory || index >= lib->count) return 0;
    uint32_t next = index + 1 < lib->count ? entry_offset(lib, index + 1) : lib->directory_offset;
    return static_cast<int32_t>(next - entry_offset(lib, index));
}
