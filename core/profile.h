// Profiles: INI-style text files ("[SECTION]", "Key = value") read and
// edited wholly in memory and written back on close when they changed. The
// sound drivers read hmiset.cfg through this.
//
// Lines end at CR LF, LF or CR; a value ends at its line end. Lines added by
// an edit end the way the file's first line does (CR LF in a file without
// any), so a file written back keeps its line ends.
//
// All operations return 1 on success and 0 on failure, unless stated; a
// failure changes nothing. Section and key names are matched exactly (case
// matters); a key is found at the start of a line of the current section
// (blanks before it allowed), never inside a value, and the line may go on
// with more characters, so "Device" finds the line of "DeviceID". After an
// edit every position still lies in the buffer: one inside the replaced text
// moves to the start of the new text.
#pragma once
#include <cstdint>

constexpr uint8_t PROF_MODIFIED = 0x80;
constexpr int32_t PROF_NONE = -1;  // an unset position

struct ProfFile {
    uint8_t flags;        // PROF_MODIFIED
    char file_name[128];  // the path given to prof_open
    char* buffer;         // the file's bytes
    int32_t length;       // bytes in use
    int32_t capacity;     // file size at loading + 1024
    // Positions are byte indexes into buffer (PROF_NONE when unset).
    int32_t scan_start;   // where key searches begin: the current section's body
    int32_t section;      // the "[" of the current section
    int32_t key;          // where the last found key begins
    int32_t value;        // first character after its "=" (PROF_NONE: no "=")
    int32_t list_cursor;  // next item of the value's list (PROF_NONE: at the value)
    int32_t line_cursor;  // next line of the current section for prof_next_line
};

int32_t prof_open(ProfFile* pf, const char* path);
// Writes the buffer back when modified (atomically) and frees it; 0 when
// the file cannot be written (the buffer is freed anyway).
int32_t prof_close(ProfFile* pf);
int32_t prof_find_section(ProfFile* pf, const char* name);
int32_t prof_find_key(ProfFile* pf, const char* key);
int32_t prof_get_int(ProfFile* pf, int32_t* out);
int32_t prof_get_string(ProfFile* pf, char* out, int32_t size);
int32_t prof_next_line(ProfFile* pf, char* out, int32_t size);
int32_t prof_set_int(ProfFile* pf, int32_t value);
int32_t prof_set_string(ProfFile* pf, const char* text);
int32_t prof_read_int(ProfFile* pf, const char* key, int32_t* out);
int32_t prof_read_string(ProfFile* pf, const char* key, char* out, int32_t size);
// 1 when the key's first item is "YES" in any case, else 0.
int32_t prof_read_yes(ProfFile* pf, const char* key);
// Sets the key's value to "Yes" or "No"; 0 when the key is missing.
int32_t prof_write_yesno(ProfFile* pf, const char* key, int32_t flag);
int32_t prof_delete_key(ProfFile* pf, const char* key);
int32_t prof_delete_section(ProfFile* pf, const char* name);
int32_t prof_add_section(ProfFile* pf, const char* name);
// Sets the key, inserting "key<blanks to width>= value" as the first line of
// the current section when it is missing.
int32_t prof_add_string(ProfFile* pf, const char* key, const char* text, int32_t width);
// The same with a number in radix 10 or 16 ("0x" and hexadecimal digits).
int32_t prof_add_int(ProfFile* pf, const char* key, int32_t value, int32_t width, int32_t radix);
