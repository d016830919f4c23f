/*
 * Finds game data by name in up to MFS_MAX_SLOTS open libraries or in loose files, and reads it
 * into one shared buffer. MFS_INIT opens a library and returns its 1-based id, MfsFindEntry turns
 * a name into an entry, and DerefLink has MfsAllocSlot read that entry into g_cache. MfsSetLimits
 * must have allocated the buffer before the first load. Each load overwrites the one before, so a
 * caller must finish with the data or copy it first.
 */
#include "core/mfs.h"

#include <cstdlib>
#include <cstring>

#include "platform/files.h"

const char* const library_file_names[LIB_SLOT_COUNT] = {
    "ZRNLIB1A.RES", "ZRNLIB2.RES", "ZRNLIB3.RES", "RAVADO4.ZID", "ZRNLIB5.RES", "ZRNLIB6.RES"};
int32_t lib_ids[LIB_SLOT_COUNT] = {};
int32_t mfs_ready = 0;
int32_t lib_frontend = 0;
int32_t lib_headquarters = 0;
int32_t lib_tables = 0;
uint8_t mfs_fatal_flag = 0;

namespace {

// entries[i] belongs to record i of lib and carries the number i + 1.
struct Slot {
    Library lib;
    MfsEntry* entries;  // one per record
};

Slot g_slots[MFS_MAX_SLOTS];
int32_t g_slot_count = 0;

// Loose files that no library holds, newest first.
struct LooseNode {
    // Nodes are allocated singly and never moved, so an entry pointer handed out by MfsFindEntry
    // stays valid until mfs_reset.
    LooseNode* next;
    MfsEntry entry;
};
LooseNode* g_loose_list = nullptr;
uint16_t g_next_loose_number = MFS_FIRST_LOOSE_NUMBER;

uint8_t* g_cache = nullptr;
int32_t g_cache_limit = 0;
int32_t g_cache_size = 0;

char* copy_text(const char* text) {
    size_t n = std::strlen(text) + 1;
    char* p = static_cast<char*>(std::malloc(n));
    if (!p) alloc_failed("mfs", __LINE__);
    std::memcpy(p, text, n);
    return p;
}

// The entry owns its path. The old text is freed before the new one is copied, so path must not
// point into the entry's own text.
void set_path(MfsEntry* entry, const char* path) {
    std::free(entry->path);
    entry->path = path ? copy_text(path) : nullptr;
}

void free_cache_on_shutdown() {
    if (mfs_ready) MfsFreeCache();
}

}  // namespace

// Sets the limit and replaces the buffer, so pointers from earlier loads become invalid. The
// product is formed in 64 bits and capped: 3000000 KB would not fit in an int32_t.
void MfsSetLimits(int32_t kb, int32_t /*spare*/) {
    if (kb < 0) kb = 0;
    int64_t limit = static_cast<int64_t>(kb) * 1024;
    if (limit > INT32_MAX) limit = INT32_MAX;
    g_cache_limit = static_cast<int32_t>(limit);
    std::free(g_cache);
    g_cache = nullptr;
    g_cache_size = 0;
    // Never smaller than MFS_MAX_READ, the largest read MfsAllocSlot lets through.
    int32_t size = g_cache_limit > MFS_MAX_READ ? g_cache_limit : MFS_MAX_READ;
    g_cache = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
    if (!g_cache) alloc_failed("mfs", __LINE__);
    g_cache_size = size;
    shutdown_register(SHUTDOWN_MFS_FREE_CACHE, free_cache_on_shutdown);
}

// Returns 0 when the slots are used up, path is null or the library does not load. A failed load
// does not raise the count, so the next call uses the same slot.
int32_t MFS_INIT(int32_t /*mode*/, const char* path) {
    if (g_slot_count >= MFS_MAX_SLOTS || !path) return 0;
    Slot& slot = g_slots[g_slot_count];
    std::memset(&slot.lib, 0, sizeof slot.lib);
    Load_Library(&slot.lib, path);
    if (slot.lib.handle == -1) {
        // Get_Mfs_Lib takes a handle of 0 or less as closed.
        slot.lib.handle = 0;
        return 0;
    }
    slot.entries = nullptr;
    if (slot.lib.count) {
        slot.entries = static_cast<MfsEntry*>(std::calloc(slot.lib.count, sizeof(MfsEntry)));
        if (!slot.entries) alloc_failed("mfs", __LINE__);
        for (uint32_t i = 0; i < slot.lib.count; ++i)
            slot.entries[i].number = static_cast<uint16_t>(i + 1);
    }
    return ++g_slot_count;
}

// The search ends in a library record, a loose file standing in for a record, a loose file no
// library holds, or null when there is nothing.
MfsEntry* MfsFindEntry(int32_t lib, const char* name) {
    if (lib < 1 || lib > MFS_MAX_SLOTS)
        fatal_error("Bad thread id in MfsFindEntry(%d, \"%s\")", lib, name ? name : "(null)");
    Slot& slot = g_slots[lib - 1];
    int32_t found = Find_Library_Record(&slot.lib, name);
    if (found >= 0) {
        MfsEntry* e = &slot.entries[found];
        // The same entry may have stood for a loose file in an earlier search, so every field is
        // set again.
        e->kind = 0;
        set_path(e, nullptr);
        e->record = static_cast<uint32_t>(found + 1);
        e->number = static_cast<uint16_t>(found + 1);
        e->size = library_record_size(&slot.lib, static_cast<uint32_t>(found));
        return e;
    }
    // -2 and below encode the index of the record whose place the loose file takes: -2 is index 0,
    // -5 is index 3. Record 0 marks that the data is not in the library.
    if (found <= -2) {
        int32_t index = -2 - found;
        MfsEntry* e = &slot.entries[index];
        e->kind = -1;
        set_path(e, Loose_File_Path());
        e->record = 0;
        e->number = static_cast<uint16_t>(index + 1);
        e->size = static_cast<int32_t>(Loose_File_Length());
        return e;
    }
    if (Loose_File_Handle() == -1) return nullptr;
    const char* path = Loose_File_Path();
    // A path found before gets its old node back, so repeated searches return the same pointer and
    // number.
    for (LooseNode* n = g_loose_list; n; n = n->next) {
        if (std::strcmp(n->entry.path, path) == 0) {
            // The file may have changed since it was first found.
            n->entry.size = static_cast<int32_t>(Loose_File_Length());
            return &n->entry;
        }
    }
    LooseNode* node = static_cast<LooseNode*>(std::calloc(1, sizeof(LooseNode)));
    if (!node) alloc_failed("mfs", __LINE__);
    node->entry.kind = -1;
    node->entry.path = copy_text(path);
    node->entry.number = g_next_loose_number++;
    node->entry.size = static_cast<int32_t>(Loose_File_Length());
    node->next = g_loose_list;
    g_loose_list = node;
    return &node->entry;
}

// Fills g_cache from the start; any failure ends the program. For a loose file lib is not looked
// at, and entry->size is updated to the length found now.
void MfsAllocSlot(int32_t lib, MfsEntry* entry) {
    if (!entry) fatal_error("NULL slot passed to MfsAllocSlot");
    if (entry->kind == -1) {
        const char* path = entry->path ? entry->path : "";
        FILE* f = plat_fopen(path, "rb");
        if (!f) fatal_error("Can't open %s (out of file handles?)", path);
        long length = -1;
        if (fseek(f, 0, SEEK_END) == 0) length = ftell(f);
        if (length > MFS_MAX_READ) {
            fclose(f);
            fatal_error("File '%s' to big to read into MFS buffer.\n", path);
        }
        // A failed seek or tell leaves length negative, and the test stops there before it could
        // be cast to a huge size.
        bool ok = length >= 0 && fseek(f, 0, SEEK_SET) == 0 &&
                  fread(g_cache, 1, static_cast<size_t>(length), f) == static_cast<size_t>(length);
        fclose(f);
        if (!ok) fatal_error("Can't read %s into the MFS buffer.", path);
        entry->size = static_cast<int32_t>(length);
        return;
    }
    if (lib < 1 || lib > MFS_MAX_SLOTS) fatal_error("Bad thread id in MfsAllocSlot(%d)", lib);
    Library* library = &g_slots[lib - 1].lib;
    // Records count from 1 in an entry and from 0 in the library calls, hence the - 1 below.
    if (entry->record > library->count || entry->record == 0)
        fatal_error("AllocSlot: Bad record number (%d)\n", static_cast<int>(entry->record));
    int32_t size = 0;
    int32_t handle = Open_Library_Record(library, entry->record - 1, &size);
    if (size < 0 || size > MFS_MAX_READ) {
        char what[300];
        snprintf(what, sizeof what, "lib %s, rec %d", Library_Name(library),
                 static_cast<int>(entry->record - 1));
        fatal_error("File '%s' to big to read into MFS buffer.\n", what);
    }
    if (lib_handle_read(handle, g_cache, static_cast<uint32_t>(size)) !=
        static_cast<uint32_t>(size))
        fatal_error("Can't read record %d of library %s into the MFS buffer.",
                    static_cast<int>(entry->record - 1), Library_Name(library));
}

// A null entry gives null, which is how MfsLoad reports a name that was not found. Otherwise the
// result is the shared buffer itself, which the caller must not free.
void* DerefLink(int32_t lib, MfsEntry* entry) {
    if (!entry) return nullptr;
    if (!g_cache) fatal_error("DerefLink without any cache memory!");
    MfsAllocSlot(lib, entry);
    return g_cache;
}

void* MfsLoad(int32_t lib, const char* name) {
    return DerefLink(lib, MfsFindEntry(lib, name));
}

Library* Get_Mfs_Lib(int32_t lib) {
    if (lib < 1 || lib > MFS_MAX_SLOTS) fatal_error("Bad thread id in Get_Mfs_Lib(%d)", lib);
    if (lib > g_slot_count || g_slots[lib - 1].lib.handle <= 0)
        fatal_error("Get_Mfs_Lib for a closed library.");
    return &g_slots[lib - 1].lib;
}

void MfsFreeCache() {
    // Bit 0 of mfs_fatal_flag keeps the buffer allocated, also when the shutdown step calls this.
    if (mfs_fatal_flag & 1) return;
    std::free(g_cache);
    g_cache = nullptr;
    g_cache_size = 0;
}

int32_t mfs_slot_count() {
    return g_slot_count;
}
int32_t mfs_cache_size() {
    // The allocated size, which is larger than the limit set when that was below MFS_MAX_READ.
    return g_cache ? g_cache_size : 0;
}

// Returns the slots, loose files and buffer to their starting state. Every entry pointer and
// loaded block handed out before is invalid afterwards, and MfsSetLimits must run again before the
// next load.
void mfs_reset() {
    for (int i = 0; i < g_slot_count; ++i) {
        Slot& slot = g_slots[i];
        // The paths go first, while lib.count still tells how many entries there are and the array
        // holding them exists.
        for (uint32_t k = 0; k < slot.lib.count; ++k) std::free(slot.entries[k].path);
        std::free(slot.entries);
        slot.entries = nullptr;
        Close_Library(&slot.lib);
    }
    g_slot_count = 0;
    while (g_loose_list) {
        LooseNode* next = g_loose_list->next;
        std::free(g_loose_list->entry.path);
        std::free(g_loose_list);
        g_loose_list = next;
    }
    g_next_loose_number = MFS_FIRST_LOOSE_NUMBER;
    std::free(g_cache);
    g_cache = nullptr;
    g_cache_size = 0;
    g_cache_limit = 0;
    Open_Loose_File(nullptr);
}
