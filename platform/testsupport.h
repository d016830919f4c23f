// Headless test support.
//  ORBITANE_INPUT       input script (see the README's testing section)
//  ORBITANE_DUMP        directory that receives refreshes as PNG files
//  ORBITANE_DUMP_EVERY  write every Nth refresh (default: only the last)
//  ORBITANE_TRACE       host file that receives the flight loop's trace
//  ORBITANE_SOAK_LOG    host file that receives, every 10 s of virtual time
//                       and at the end, a line "seconds refreshes gap rss
//                       heap": the longest gap between two refreshes so far
//                       (ms of virtual time), the resident set (KB) and the
//                       program's allocated blocks still in use (KB)
// A script with a bad line, a dump directory that cannot be created or
// written, or a dump rate that is not a whole number makes plat_init fail,
// with the reason on the error stream.
#pragma once
#include <cstdint>
#include <string>

// The host path ORBITANE_TRACE names, or null when it is unset or empty.
const char* plat_trace_path();
// Loads an input script from text (tests) instead of ORBITANE_INPUT.
bool plat_script_load_text(const std::string& text);
bool plat_script_finished();
// Writes the current video memory through the DAC as a PNG file.
bool plat_dump_png(const char* host_path);
// Headless: feeds a key as the script would (scan code of set 1, extended flag),
// delivered at the next poll. Pause is scan 0x45 with the extended flag.
void plat_inject_key(uint8_t scan, bool extended, bool pressed);
void plat_inject_mouse(int x, int y, int buttons);
// Pictures the layer presented (or, headless, would have handed to a
// window) since the start: a refresh with the picture unchanged adds none.
uint32_t plat_video_present_count();
// Virtual clock control for tests.
void plat_advance_ms(uint32_t ms);
// Puts the headless layer back to its start state (clock, timers, video, input).
void plat_reset_for_tests();
// Fuzz harnesses: plat_exit calls the hook first with the exit code; a hook
// that throws ends the exit there, with the layer still up, so a refused
// input ends that input and not the run. Null restores the plain exit.
void plat_set_exit_hook(void (*hook)(int code));
