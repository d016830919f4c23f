// Record libraries: one file holding many named records followed by a
// directory, and the rule that lets a loose file of the same name in the
// local data directories replace a record.
//
// Library file (little-endian):
//   0  u16  record count n
//   2  u32  file offset of the directory
//   6  4    "2BIL" in a dated library; in an undated one the records start here
//   10 ...  records of a dated library
// Directory entries, n of them, in record order:
//   undated (12 bytes): u32 offset, 8 name (zero padded, no extension)
//   dated   (20 bytes): u32 offset, 8 name, 3 extension, 1 zero,
//                       u16 DOS time, u16 DOS date of the source file
// A record's size is the next entry's offset minus its own (the directory
// offset for the last one).
//
// Handles are small DOS-style numbers; read from them with lib_handle_read
// or reach the stream with lib_handle_stream.
#pragma once
#include <cstdint>
#include <cstdio>

struct Library {
    int32_t handle;             // 0 = not open, -1 = the file could not be opened
    uint16_t count;             // number of records
    uint8_t* directory;         // the entries as read, then the library's file name
    uint32_t directory_offset;  // from the header
    uint32_t base;              // offset of the library inside its file; always 0
    int32_t hint;               // one past the entry found last by name (0 = none)
    uint32_t entry_size;        // 20 (tag "2BIL") or 12, as decided by the header
};

// One directory entry as the lookups see it.
struct LibraryDirEntry {
    uint32_t offset;
    char name[9];                 // zero terminated
    char extension[4];            // zero terminated; empty in an undated library
    uint16_t dos_time, dos_date;  // 0 in an undated library
};

// Opens a library file read-only. A missing file leaves handle = -1 (no
// message); a bad header or directory ends the program through fatal_error.
void Load_Library(Library* lib, const char* path);
void Read_Library_Header(Library* lib, int32_t handle, const char* name);
void Close_Library(Library* lib);

// The loose file of a name in the local data directories: closes the one
// opened before, opens this one; its handle, or -1 (and an empty path).
int32_t Open_Loose_File(const char* name);
int32_t Loose_File_Handle();
const char* Loose_File_Path();  // full path of the open loose file ("" when none)
long Loose_File_Length();       // its length, -1 when none is open

// Index (0-based) of the named record; -2 - index when a loose file of that
// name is at least as new; -1 when the library has no such record.
int32_t Find_Library_Record(Library* lib, const char* name);
// Handle positioned at the named data (library record or loose file) with its
// size; -1 when neither has it.
int32_t Open_File_In_Library(Library* lib, const char* name, int32_t* size);
// The library handle positioned at record index (0-based) with its size; -1
// when index >= count.
int32_t Open_Library_Record(Library* lib, uint32_t index, int32_t* size);
const char* Library_Name(const Library* lib);

// The 16-byte lookup key: base name (after the last "/", "\" or ":") up to 8
// characters, then the extension's first three characters in bytes 8-10.
void Split_File_Name(uint8_t key[16], const char* path);
// The "." of the extension among the last four characters of [start, end),
// searching backwards and stopping at a separator; null when there is none.
const char* Find_Extension(const char* start, const char* end);

// Reads entry i of an open library (i < count).
LibraryDirEntry library_dir_entry(const Library* lib, uint32_t index);
// Size of record i (i < count): up to the next entry or the directory.
int32_t library_record_size(const Library* lib, uint32_t index);

// The handles given out above.
FILE* lib_handle_stream(int32_t handle);
// Reads up to length bytes; the count read (0 on a bad handle).
uint32_t lib_handle_read(int32_t handle, void* buffer, uint32_t length);
