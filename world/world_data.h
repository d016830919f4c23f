// What the world's loaders share: reading a data file of the fourth library
// into a private copy, and the ways out when a file is missing or bad.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Copies the named entry of the fourth library (a loose file of the same
// name wins as the Mfs decides) into out. False when there is no such entry.
bool world_data_read(const char* name, std::vector<uint8_t>* out);

// Releases the object types with their names and mount arrays, the region
// table with its statics and wing generators, and the station table (the
// shutdown's release of the game data calls it; the interned names are
// freed after it).
void world_data_free();

// The orderly shutdown, then the printf-style message on standard output,
// then the exit code.
[[noreturn]] void world_exit(int code, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// A data file whose contents cannot be right (a count, length, index or
// reference outside what was read or what exists): the file and the fault
// are named, exit code 1.
[[noreturn]] void world_bad_file(const char* file, const char* what);

// A bounded reader over a file's bytes: every take checks the end first and
// a short file ends the program through world_bad_file.
struct ByteCursor {
    const uint8_t* data;
    size_t size;
    size_t pos;
    const char* file;  // named in the message

    bool has(size_t n) const { return n <= size - pos; }
    const uint8_t* take(size_t n, const char* what);
    int8_t s8(const char* what) { return static_cast<int8_t>(*take(1, what)); }
    uint8_t u8(const char* what) { return *take(1, what); }
    int16_t s16(const char* what);
    uint16_t u16(const char* what);
    int32_t s32(const char* what);
};

// Names of files, regions and models compare without regard to case (ASCII
// letters only, as DOS did). A null name equals nothing.
bool names_equal(const char* a, const char* b);

// The byte-cursor reader of the class and mission loaders: copies size x
// count bytes from cursor to destination and advances the cursor; returns
// the number copied. The cursor never passes end: a read that would is cut
// short at end (and the shorter count returned), so a caller that checks the
// result sees the truncation.
size_t buffer_read(void* destination, size_t size, size_t count, const uint8_t** cursor,
                   const uint8_t* end);
