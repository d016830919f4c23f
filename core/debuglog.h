// The debug log (log_file at log_level) and the monochrome debug console.
//
// The console was a second, monochrome adapter whose text memory the game
// wrote into. Here it is a buffer of text cells of the chosen mode (80 x 25,
// 132 x 25 or 132 x 43), chosen by DUAL_MONITOR as before; while it is on,
// everything printed to it is also appended to "mono.txt" in the current
// directory, so it can be read beside the game window.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <cstdio>

// The log start-up opens for switch D: "debug.txt", standard output, or null.
extern FILE* log_file;
extern int32_t log_level;  // 0 when there is no log

// ---- Debug log ------------------------------------------------------------------
// True when the log is open and its level is above `above` (start-up steps
// need above 1, the shell's own reports above 0).
bool log_wanted(int32_t above);
// Writes to the log when log_wanted(above).
void log_printf(int32_t above, const char* format, ...) __attribute__((format(printf, 2, 3)));
void log_vprintf(int32_t above, const char* format, va_list args);

// ---- Monochrome console -------------------------------------------------------------
constexpr int MONO_MAX_COLUMNS = 132;
constexpr int MONO_MAX_ROWS = 43;
constexpr const char* MONO_MIRROR_FILE = "mono.txt";

struct MonoConsole {
    int32_t state;  // 2 not yet set up, 1 active, 0 not in use
    int32_t mode;   // 0, 1 or 2
    int32_t columns, rows;
    int32_t cursor_column, cursor_row;
    // The text memory: per cell a character byte and an attribute byte.
    uint8_t memory[MONO_MAX_COLUMNS * MONO_MAX_ROWS * 2];
    // The display controller's registers as last written.
    uint8_t crtc[32];
};
extern MonoConsole mono;

void mono_setup();
void mono_clear();
void mono_scroll();
void mono_print(const char* text);
void mono_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void mono_printf_at(int32_t row, int32_t column, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int32_t mono_state();

// The character and attribute of one cell (0 outside the screen).
uint8_t mono_char_at(int32_t row, int32_t column);
uint8_t mono_attribute_at(int32_t row, int32_t column);
// Back to "not yet set up", the screen and the mirror closed (tests).
void mono_reset();
