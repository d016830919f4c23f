// Memory files: a named entry of the terrain engine's two resource libraries
// ("ptetools.res" and the library named by ptefiles=) copied whole into a
// buffer of its own and read with stream-like operations.
//
//   MemFile* f = MFSfopen("pte\\ice.pal", "rb", nullptr);  // entry "ice.pal"
//   MFSfread(palette, 1, 768, f);
//   MFSfclose(f);
//
// MFSfopen never returns null: a library or entry that cannot be had ends the
// program through pteFatalError. At most 64 memory files are open at once
// (slots are taken in turn). The configuration-file switch (pteFile*) reads
// pte.cfg and its includes from the memory files, or from disk when USE_MFS
// starts with '0'.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/mfs.h"

constexpr int MEM_FILE_SLOTS = 64;

struct MemFile {
    uint8_t* _ptr;     // next byte to read
    uint8_t* _base;    // the buffer; null when the slot is free
    MfsEntry* entry;   // the entry it was filled from; null when free
    int32_t _bufsize;  // bytes in the buffer
};

MemFile* MFSfopen(const char* name, const char* mode, void* unused);
// A line as the runtime's line read gives it (the line feed kept); null once
// fewer than two bytes are unread, or for a count below 1.
char* MFSfgets(char* buffer, int count, MemFile* file);
// The next byte, or -1 at the end; CR LF reads as LF.
int MFSfgetc(MemFile* file);
// All or nothing: size x count bytes and that count returned, or 0 and the
// position unchanged.
size_t MFSfread(void* destination, size_t size, size_t count, MemFile* file);
// 0, or 1 for a closed slot (nothing changes).
int MFSfgetpos(MemFile* file, int32_t* position);
// 0, or 1 for a closed slot or an offset outside 0 to the buffer size.
int MFSfsetpos(MemFile* file, const int32_t* position);
int MFSfclose(MemFile* file);

// The configuration-file switch: memory files, or the runtime's files on disk
// (DOS paths) when USE_MFS starts with '0'.
struct PteFile;
PteFile* pteFileOpen(const char* name, const char* mode);
int pteFileClose(PteFile* file);
char* pteFileGets(char* buffer, int count, PteFile* file);
int pteFileGetc(PteFile* file);
size_t pteFileRead(void* destination, size_t size, size_t count, PteFile* file);
int pteFileGetPos(PteFile* file, int32_t* position);
int pteFileSetPos(PteFile* file, const int32_t* position);

// Our own, for tests: the slot table, the next slot index, the library ids.
MemFile* mem_file_slot(int index);
int mem_file_next_slot();
int32_t mem_files_tools_library();
int32_t mem_files_terrain_library();
// Frees every slot, forgets both libraries and the USE_MFS decision (the
// Mfs libraries themselves are closed by mfs_reset).
void mem_files_reset();
