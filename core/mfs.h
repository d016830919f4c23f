// The memory file system: the one way the game reads its data.
//
// Up to 16 record libraries are open in numbered slots (1 to 16). The six
// game libraries are opened at start-up in slots 1 to 6 (their numbers are
// kept in lib_ids below, by LibrarySlot, and shell/startup.cpp opens them).
// A loose file of the same name in the local data directories replaces a
// record when it is not older, and a loose file that no library holds is
// found through any slot.
//
// Every caller follows one pattern:
//     MfsEntry* e = MfsFindEntry(lib, "objects.dat");
//     if (!e) ... not there ...
//     const uint8_t* data = static_cast<const uint8_t*>(DerefLink(lib, e));
//     copy e->size bytes out of data at once
// (or MfsLoad(lib, name), which does the first two steps). The data lives in
// one shared cache buffer that the next DerefLink overwrites. No single read
// may exceed MFS_MAX_READ bytes. Errors end the program through fatal_error.
#pragma once
#include <cstdint>

#include "core/fatal.h"
#include "core/reslib.h"

constexpr int MFS_MAX_SLOTS = 16;
constexpr int32_t MFS_MAX_READ = 262144;
constexpr uint16_t MFS_FIRST_LOOSE_NUMBER = 4001;

struct MfsEntry {
    int16_t kind;     // 0 = a library record, -1 = a loose file on disk
    uint16_t number;  // 1-based record index; 4001 up for loose-only files
    uint32_t record;  // kind 0: the 1-based record index
    char* path;       // kind -1: the loose file's full path (owned by the entry)
    int32_t size;     // bytes of data
};

// The Mfs fatal flag, a byte: bit 0 is set by fatal_error before it shuts
// down, and then the cache is never freed.
extern uint8_t mfs_fatal_flag;

// The six resource libraries start-up opens, in this order; lib_ids[slot] is
// each one's Mfs number (0 until it is open).
enum LibrarySlot : int {
    LIB_SLOT_FRONTEND,  // ZRNLIB1A.RES: the title, the computers, the index tables
    LIB_SLOT_PICTURES,  // ZRNLIB2.RES: overlays and animation frames
    LIB_SLOT_TEXTURES,  // ZRNLIB3.RES
    LIB_SLOT_WORLD,     // RAVADO4.ZID: the world's data tables and sintab
    LIB_SLOT_SOUNDS,    // ZRNLIB5.RES
    LIB_SLOT_MUSIC,     // ZRNLIB6.RES
    LIB_SLOT_COUNT
};
// The libraries' file names by slot; start-up and the data builder both use it.
extern const char* const library_file_names[LIB_SLOT_COUNT];
extern int32_t lib_ids[LIB_SLOT_COUNT];
// 1 once start-up has opened every library.
extern int32_t mfs_ready;
// The number of ZRNLIB1A.RES, also kept for the title screen and the
// computer screens, for the headquarters screens, and for the index tables
// and mission control.
extern int32_t lib_frontend;
extern int32_t lib_headquarters;
extern int32_t lib_tables;

// Cache limit = kb * 1024; the buffer holds max(limit, MFS_MAX_READ) bytes.
// The second argument plays no part.
void MfsSetLimits(int32_t kb, int32_t spare);
// Opens the library at path in the next free slot: its number 1..16, or 0
// when 16 are open or the file cannot be opened. mode plays no part.
int32_t MFS_INIT(int32_t mode, const char* path);
// The entry for name in slot lib, or null when neither the library nor a
// loose file has it.
MfsEntry* MfsFindEntry(int32_t lib, const char* name);
// Reads the entry into the cache buffer and returns the buffer; null for a
// null entry.
void* DerefLink(int32_t lib, MfsEntry* entry);
void MfsAllocSlot(int32_t lib, MfsEntry* entry);
// MfsFindEntry then DerefLink.
void* MfsLoad(int32_t lib, const char* name);
Library* Get_Mfs_Lib(int32_t lib);
// Frees the cache buffer, unless bit 0 of the fatal flag is set.
void MfsFreeCache();

// Our own helpers.
int32_t mfs_slot_count();  // slots open
int32_t mfs_cache_size();  // bytes of the cache buffer, 0 when none
// Closes every slot, frees the loose-only list and the cache, restarts the
// running numbers (the game never does this; tests do).
void mfs_reset();
