// Program start-up: the command-line switches, the start-up sequence that
// brings every module up in its fixed order, the memory report, the release
// of the game data, and the program's entry with its end.
#pragma once
#include <cstdint>
#include <cstdio>

// The chip chosen with switch V<n> (0: detect).
extern int32_t svga_chip_requested;

constexpr int SVGA_CHIP_COUNT = 35;  // 0 "UNKNOWN" .. 34 "SiS"
extern const char* const svga_chip_names[SVGA_CHIP_COUNT];
// The name of a chip number; "UNKNOWN" outside the table.
const char* svga_chip_name(int32_t chip);

// Reads the switches of every argument that begins with "/" or "-". J, O with
// a missing file and V? end the program.
void parse_switches(int argc, char** argv);

// The switches, then the start-up steps in their order; 1 when it completes
// (every failure ends the program).
int32_t init(int argc, char** argv);

// The host's memory figures in the form of the DPMI free-memory report.
void print_dpmi_memory(FILE* stream);

// Releases what start-up loaded; every pointer is cleared, so a second call
// (or one on a half-built start) is harmless.
void free_game_data();

// The program: locks, traps, banner, memory report, start-up, the test run or
// the main loop, and the end with exit code 0.
[[noreturn]] void game_main(int argc, char** argv);
