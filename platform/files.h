// Files, seen the way the game saw DOS: paths with backslashes, ".\",
// drive letters, and names matched without regard to case.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// DOS attributes.
enum {
    DOS_ATTR_READONLY = 0x01,
    DOS_ATTR_HIDDEN = 0x02,
    DOS_ATTR_SYSTEM = 0x04,
    DOS_ATTR_DIRECTORY = 0x10,
    DOS_ATTR_ARCHIVE = 0x20
};

// Translates a DOS path into a host path: backslashes, ".\", a drive letter
// (mapped through [DRIVES] X=dir in orbitane.ini or ORBITANE_DRIVE_X, which
// wins), each component matched case-insensitively against the directory.
// The last component need not exist (files to create). Returns false when the
// path would leave the directories the game was configured with (the current
// directory and the mapped drives), names an unmapped drive, or is empty.
bool plat_path_translate(const char* dos_path, std::string* host_path);

// Reads [DRIVES] from the ini file at this host path; relative directories are
// taken from the ini file's directory. Called by the game's ini reader.
void plat_drives_load(const char* ini_host_path);
void plat_drives_clear();

// fopen through the translation. "r+b", "w", "a" and the like on a read-only
// file fail as they did on DOS (read-only = no write bit in the mode, so it
// holds for root too). Null on failure.
FILE* plat_fopen(const char* dos_path, const char* mode);
bool plat_file_exists(const char* dos_path);  // directories too
bool plat_dir_exists(const char* dos_path);
long plat_file_size(const char* dos_path);  // -1 when missing
bool plat_file_read_only(const char* dos_path);
bool plat_file_delete(const char* dos_path);
// DOS date and time (local time, 2-second steps) of the last write.
bool plat_file_dos_datetime(const char* dos_path, uint16_t* dos_date, uint16_t* dos_time);
// Reads a whole file; false when it cannot be read.
bool plat_file_read_all(const char* dos_path, std::vector<uint8_t>* out);

struct PlatDirEntry {
    std::string name;  // as on disk
    uint8_t attributes;
    uint32_t size;
    uint16_t dos_date, dos_time;
};
// Lists a directory given as a DOS pattern ("C:\\DATA\\*.*", "save\\*.SAV"):
// '*' and '?' wildcards, case-insensitive.
bool plat_dir_list(const char* dos_pattern, std::vector<PlatDirEntry>* out);

// Writes a whole file through a temporary file, flush and rename, so a crash
// leaves either the old or the new file. Refuses (false) to replace a
// read-only file.
bool plat_write_atomic(const char* dos_path, const void* data, size_t length);
// Two files that belong together: both temporary files are complete before
// either replaces its file (the first, then the second). A read-only target
// or a failed write of either leaves both old files as they were. A program
// killed while the two are replaced leaves a note beside the second file
// ("<second>.~pair"); plat_pair_settle (and the next pair written there)
// finishes the replacement, so a reader sees both old files or both new.
// Programs writing pairs in one directory take turns (a lock on it).
bool plat_write_atomic_pair(const char* first_path, const void* first, size_t first_length,
                            const char* second_path, const void* second, size_t second_length);
// Called before reading a pair, with its second file: finishes a
// replacement that a killed program left.
void plat_pair_settle(const char* second_path);
// Appends to a file through plat_write_atomic (the whole file rewritten), so
// a crash leaves the file without the new bytes or with all of them. A
// missing file is created only when `create` is set; false when it is not
// there (and not created) or cannot be read or written.
bool plat_file_append(const char* dos_path, const void* data, size_t length, bool create);

// For tests: makes plat_write_atomic stop after writing this many bytes of
// its temporary file, as a full disk (crash false: the call fails) or a
// crash (crash true: the process ends at once with code 3). -1 turns it off.
void plat_files_fail_writes(long after_bytes, bool crash);
// For tests: every write of a temporary file's piece (4 KB while this hook is
// on) and every rename of the atomic writes counts one call from the start of
// the program; the Nth ends it with SIGKILL (nothing flushed or cleaned), as
// a power cut would. ORBITANE_KILL_AT_FILE_CALL=N sets it for a whole run of
// the game; 0 turns it off. plat_files_call_count gives the calls so far.
void plat_files_kill_at(long call);
long plat_files_call_count();
