/*
 * Serves files out of two resource libraries through a stdio-like interface, with a switch to
 * plain disk files. MFSfopen copies an entry into a heap buffer held by a slot, the other MFS
 * calls work on that buffer through a moving pointer, and MFSfclose frees it. The pteFile
 * functions choose the MFS or the stdio side by one shared flag, settled at the first pteFileOpen.
 * A handle does not record which side it came from, so the flag must not change while one is open.
 */
#include "pte/mem_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "pte/pte_fatal.h"
#include "pte/pte_log.h"
#include "pte/pte_paths.h"

namespace {

MemFile slots[MEM_FILE_SLOTS];
int next_slot = 0;
int32_t tools_library = 0;
int32_t terrain_library = 0;
int use_mfs = 1;
bool use_mfs_known = false;

constexpr int32_t MFS_CACHE_KB = 128;

// A library handle that is already set is left alone. The tools library may be absent and is then
// tried again on the next call; the terrain library must open from the primary or the alternate
// path, or pteFatalError is called.
void open_libraries() {
    if (!tools_library) {
        MfsSetLimits(MFS_CACHE_KB, 0);
        tools_library = MFS_INIT(0, "ptetools.res");
        if (tools_library) pteLogPrint("$MFS$  library: \"ptetools.res\" opened.\n");
    }
    if (!terrain_library) {
        MfsSetLimits(MFS_CACHE_KB, 0);
        // The joined path is held to 256 characters.
        char path[sizeof primary_pte_path + sizeof pte_resource_file];
        std::snprintf(path, sizeof path, "%s%s", primary_pte_path, pte_resource_file);
        path[256] = 0;
        terrain_library = MFS_INIT(0, path);
        if (terrain_library) {
            pte_log_printf("$MFS$ library: \"%s\" opened on primary path: \"%s\"\n",
                           pte_resource_file, primary_pte_path);
        } else {
            std::snprintf(path, sizeof path, "%s%s", alternate_pte_path, pte_resource_file);
            path[256] = 0;
            terrain_library = MFS_INIT(0, path);
            if (!terrain_library)
                pteFatalError("MFSfopen(): cannot open MFS library: %s", pte_resource_file);
            pte_log_printf("$MFS$ library: \"%s\" opened on alternate path: \"%s\"\n",
                           pte_resource_file, alternate_pte_path);
        }
    }
}

bool is_open(const MemFile* f) {
    return f && f->entry && f->_base;
}

// Gives 0 for a null or closed file as well as at the end, so MFSfgetc and MFSfgets need no check
// of their own.
size_t unread(const MemFile* f) {
    if (!is_open(f) || f->_ptr >= f->_base + f->_bufsize) return 0;
    return size_t(f->_base + f->_bufsize - f->_ptr);
}

void decide_use_mfs() {
    if (use_mfs_known) return;
    use_mfs_known = true;
    const char* setting = std::getenv("USE_MFS");
    // Only a value starting with 0 selects the disk; an unset variable or any other value keeps
    // MFS.
    if (setting && setting[0] == '0') {
        use_mfs = 0;
        pteLogPrint("$MFS$  .cfg files will be read from disk\n");
    } else {
        pteLogPrint("$MFS$  .cfg files will be read from MFS\n");
    }
}

MemFile* as_mem(PteFile* f) {
    return reinterpret_cast<MemFile*>(f);
}
FILE* as_disk(PteFile* f) {
    return reinterpret_cast<FILE*>(f);
}

}  // namespace

// Looks the entry up by the part of the name after the last backslash. The terrain library is
// searched first and hides a tools entry of the same name.
MemFile* MFSfopen(const char* name, const char* /*mode*/, void* /*unused*/) {
    open_libraries();
    const char* entry_name = std::strrchr(name, '\\');
    entry_name = entry_name ? entry_name + 1 : name;

    int32_t library = terrain_library;
    MfsEntry* entry = MfsFindEntry(terrain_library, entry_name);
    if (!entry && tools_library) {
        library = tools_library;
        entry = MfsFindEntry(tools_library, entry_name);
    }
    if (!entry) pteFatalError("MFSfopen(): could not get MFS link to: %s", entry_name);
    const void* data = DerefLink(library, entry);
    if (!data) pteFatalError("MFSfopen(): could not get data pointer from MFS");

    MemFile& slot = slots[next_slot];
    // Slots are taken in turn; one still open would hand its buffer to a
    // second file.
    if (slot._base) pteFatalError("MFSfopen(): no free memory file slot");
    int32_t size = entry->size > 0 ? entry->size : 0;
    // An empty entry still gets one byte, because a null _base means a closed file and a free
    // slot.
    auto* buffer = static_cast<uint8_t*>(std::calloc(size_t(size) + (size == 0), 1));
    if (!buffer) pteFatalError("MFSfopen(): could not allocate file buffer memory");
    std::memcpy(buffer, data, size_t(size));
    slot.entry = entry;
    slot._base = buffer;
    slot._ptr = buffer;
    slot._bufsize = size;
    pte_log_printf("$MFS$ link to %s established and de-referenced\n", entry_name);
    pte_log_printf("$MFS$ _ptr:%x _base:%x _bufsize:%d\n",
                   unsigned(reinterpret_cast<uintptr_t>(slot._ptr)),
                   unsigned(reinterpret_cast<uintptr_t>(slot._base)), slot._bufsize);
    next_slot = (next_slot + 1) % MEM_FILE_SLOTS;
    return &slot;
}

int MFSfgetc(MemFile* file) {
    if (unread(file) == 0) return -1;
    // A CR LF pair comes out as one newline and moves two bytes; a CR on its own is returned as it
    // is.
    if (*file->_ptr == '\r' && unread(file) >= 2 && file->_ptr[1] == '\n') ++file->_ptr;
    return *file->_ptr++;
}

char* MFSfgets(char* buffer, int count, MemFile* file) {
    if (count < 1 || unread(file) < 2) return nullptr;
    int stored = 0;
    // One byte is kept back for the terminator, and the newline is stored: ab CR LF with a count
    // of 10 gives ab and a newline, and moves four bytes.
    while (stored < count - 1) {
        int c = MFSfgetc(file);
        if (c < 0) break;
        buffer[stored++] = char(c);
        if (c == '\n') break;
    }
    buffer[stored] = 0;
    return buffer;
}

size_t MFSfread(void* destination, size_t size, size_t count, MemFile* file) {
    // The product is taken in 128 bits so that a huge size and count cannot wrap round to a small
    // number and pass the check. A request for more than is left copies nothing and leaves the
    // position alone.
    unsigned __int128 wanted = (unsigned __int128)size * count;
    if (!is_open(file) || wanted > unread(file)) return 0;
    std::memcpy(destination, file->_ptr, size_t(wanted));
    file->_ptr += size_t(wanted);
    return size_t(wanted);
}

int MFSfgetpos(MemFile* file, int32_t* position) {
    if (!is_open(file)) return 1;
    *position = int32_t(file->_ptr - file->_base);
    return 0;
}

int MFSfsetpos(MemFile* file, const int32_t* position) {
    // A position equal to the size is allowed and means end of file.
    if (!is_open(file) || *position < 0 || *position > file->_bufsize) return 1;
    file->_ptr = file->_base + *position;
    return 0;
}

// Accepts a null or already closed file, which mem_files_reset relies on when it goes through the
// slots. Clearing _base is what makes the slot free for MFSfopen.
int MFSfclose(MemFile* file) {
    if (!file) return 0;
    std::free(file->_base);
    file->_base = nullptr;
    file->_ptr = nullptr;
    file->_bufsize = 0;
    file->entry = nullptr;
    return 0;
}

PteFile* pteFileOpen(const char* name, const char* mode) {
    decide_use_mfs();
    // The MFS side reports a missing file through pteFatalError, while the disk side hands back
    // what plat_fopen returns.
    if (use_mfs) return reinterpret_cast<PteFile*>(MFSfopen(name, mode, nullptr));
    return reinterpret_cast<PteFile*>(plat_fopen(name, mode));
}

int pteFileClose(PteFile* file) {
    if (use_mfs) return MFSfclose(as_mem(file));
    return file ? std::fclose(as_disk(file)) : 0;
}

char* pteFileGets(char* buffer, int count, PteFile* file) {
    if (use_mfs) return MFSfgets(buffer, count, as_mem(file));
    return std::fgets(buffer, count, as_disk(file));
}

int pteFileGetc(PteFile* file) {
    if (use_mfs) return MFSfgetc(as_mem(file));
    return std::fgetc(as_disk(file));
}

size_t pteFileRead(void* destination, size_t size, size_t count, PteFile* file) {
    if (use_mfs) return MFSfread(destination, size, count, as_mem(file));
    return std::fread(destination, size, count, as_disk(file));
}

int pteFileGetPos(PteFile* file, int32_t* position) {
    if (use_mfs) return MFSfgetpos(as_mem(file), position);
    long at = std::ftell(as_disk(file));
    if (at < 0) return 1;
    *position = int32_t(at);
    return 0;
}

int pteFileSetPos(PteFile* file, const int32_t* position) {
    if (use_mfs) return MFSfsetpos(as_mem(file), position);
    return std::fseek(as_disk(file), *position, SEEK_SET);
}

MemFile* mem_file_slot(int index) {
    return index >= 0 && index < MEM_FILE_SLOTS ? &slots[index] : nullptr;
}
int mem_file_next_slot() {
    return next_slot;
}
int32_t mem_files_tools_library() {
    return tools_library;
}
int32_t mem_files_terrain_library() {
    return terrain_library;
}

// Frees the buffers of files still open, so their handles are closed too. With the library handles
// zeroed the next MFSfopen opens the libraries again, and USE_MFS is read again at the next
// pteFileOpen.
void mem_files_reset() {
    for (MemFile& s : slots) MFSfclose(&s);
    next_slot = 0;
    tools_library = 0;
    terrain_library = 0;
    use_mfs = 1;
    use_mfs_known = false;
}
