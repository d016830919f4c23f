// What every fuzz harness shares: one set-up per process, the program's
// exit turned into something a harness can catch, and scratch files.
//
// A harness is written as
//     FUZZ_TARGET(name) { ... read data, size as the game reads the file ... }
// which defines int fuzz_name(const uint8_t* data, size_t size). Built as a
// fuzz program (ORBITANE_FUZZ_MAIN set) the same file also defines the
// libFuzzer entry calling it; the normal test build links the harnesses
// without it and runs the regression set through them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The exit code of the last guarded read that ended through the program's
// exit (a refused file: correct behaviour), or -1 when the reader returned.
extern int fuzz_last_exit;

// Once per process: the headless layer without a soundfont, the log off, and
// an empty scratch directory as the current directory.
void fuzz_setup();
// Runs one input's reading; an exit of the program on the way ends only this
// input. cleanup runs afterwards either way, to free what the reader kept.
void fuzz_guard(const std::function<void()>& read, const std::function<void()>& cleanup = {});
// Writes bytes as a file of the scratch directory (a relative path).
void fuzz_write_file(const std::string& name, const uint8_t* data, size_t size);
void fuzz_write_file(const std::string& name, const std::vector<uint8_t>& bytes);
// A record library of one record (dated, so the name keeps its extension)
// written to the scratch directory and opened through the memory file
// system; the slot number. Close it with mfs_reset().
int32_t fuzz_library_with(const std::string& record_name, const uint8_t* data, size_t size);

#ifdef ORBITANE_FUZZ_MAIN
#define FUZZ_ENTRY(name)                                                      \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        return fuzz_##name(data, size);                                       \
    }
#else
#define FUZZ_ENTRY(name)
#endif

#define FUZZ_TARGET(name)                              \
    int fuzz_##name(const uint8_t* data, size_t size); \
    FUZZ_ENTRY(name)                                   \
    int fuzz_##name(const uint8_t* data, size_t size)
