// Record libraries: one file holding many named records followed by a
// directory, and the rule that lets a loose file of the same name in the
// local data directories replace a record.
//
// A library file is its header (LibraryHeader), the records, then the
// directory: one entry per record, in record order (LibraryEntryImage). A
// dated library carries the tag "2BIL" in its header and entries with the
// extension and the DOS time and date of each record's source file; an
// undated one has the short header, with the records right behind it, and
// short entries (offset and a zero-padded base name). A record's size is the
// next entry's offset minus its own (the directory offset for the last one).
//
// Handles are small DOS-style numbers; read from them with lib_handle_read
// or reach the stream with lib_handle_stream.
#pragma once
#include <cstdint>
#include <cstdio>

#include "core/record_image.h"

// The images of the header and the directory entries.
struct LibraryHeader {
    uint16_t count;
    uint32_t directory_offset;  // in the file
    char tag[4];                // "2BIL": dated; absent in an undated library
};
struct LibraryEntryImage {
    uint32_t offset;  // of the record in the file
    char name[8];     // zero padded
    char extension[3];
    uint8_t zero;
    uint16_t dos_time, dos_date;  // of the source file
};
constexpr uint32_t LIBRARY_HEADER_SIZE = 10;
constexpr uint32_t LIBRARY_UNDATED_HEADER_SIZE = 6;
constexpr uint32_t LIBRARY_DATED_ENTRY = 20;
constexpr uint32_t LIBRARY_UNDATED_ENTRY = 12;
// The undated forms are the first fields of the dated ones.
extern const ImageRecord library_header_layout;
extern const ImageRecord library_undated_header_layout;
extern const ImageRecord library_entry_layout;
extern const ImageRecord library_undated_entry_layout;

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
