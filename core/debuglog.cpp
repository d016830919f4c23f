/*
 * Writes debug text to a log file filtered by level and to a text console kept as cells in memory.
 * The console sets itself up from the environment on first use. Formatted prints end in
 * mono_print, which moves the cursor through the cells, scrolls at the bottom and copies the raw
 * text to the mirror file. The cursor must be inside the screen before each character, because the
 * cell writers do not check bounds.
 */
#include "core/debuglog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/process.h"

FILE* log_file = nullptr;
int32_t log_level = 0;

MonoConsole mono = {2, 0, 80, 25, 0, 0, {}, {}};

namespace {

constexpr uint8_t NORMAL = 7;
constexpr int PRINTF_BUFFER = 2048;

struct ModeRegisters {
    int32_t columns, rows;
    uint8_t crtc[12];
};
const ModeRegisters modes[3] = {
    {80, 25, {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C}},
    {132, 25, {0xA3, 0x84, 0x88, 0x1B, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C}},
    {132, 43, {0xA3, 0x84, 0x88, 0x1B, 0x2D, 0x02, 0x2B, 0x2B, 0x02, 0x07, 0x06, 0x07}},
};

FILE* mirror = nullptr;

void crtc_write(uint8_t index, uint8_t value) {
    mono.crtc[index & 0x1F] = value;
}
uint8_t crtc_read(uint8_t index) {
    return mono.crtc[index & 0x1F];
}

// The callers keep row and column on the screen. At 80 columns, row 1, column 2 is byte (80 + 2) *
// 2 = 164.
uint8_t* cell(int32_t row, int32_t column) {
    return &mono.memory[(row * mono.columns + column) * 2];
}

void put(int32_t row, int32_t column, uint8_t ch) {
    uint8_t* c = cell(row, column);
    c[0] = ch;
    c[1] = NORMAL;
}

void blank_row(int32_t row) {
    for (int32_t x = 0; x < mono.columns; ++x) put(row, x, ' ');
}

// On the last row the cursor stays and the text moves up instead.
void line_break() {
    mono.cursor_column = 0;
    if (mono.cursor_row < mono.rows - 1)
        ++mono.cursor_row;
    else
        mono_scroll();
}

bool ready() {
    if (mono.state == 2) mono_setup();
    return mono.state == 1;
}

}  // namespace

// ---------------------------------------------------------------- debug log

bool log_wanted(int32_t above) {
    // Strictly above: level 1 passes 0 but not 1.
    return log_file != nullptr && log_level > above;
}

void log_vprintf(int32_t above, const char* format, va_list args) {
    if (!log_wanted(above)) return;
    std::vfprintf(log_file, format, args);
}

void log_printf(int32_t above, const char* format, ...) {
    va_list args;
    va_start(args, format);
    log_vprintf(above, format, args);
    va_end(args);
}

// ---------------------------------------------------------------- console

void mono_setup() {
    // Each early return below leaves the console off, and ready() does not try again.
    mono.state = 0;
    const char* setting = std::getenv("DUAL_MONITOR");
    if (!setting || setting[0] < '1' || setting[0] > '3') return;
    // With a debugger attached the digit must be followed by D: "2D" gives mode 1, 132 x 25.
    if (plat_debugger_attached() && setting[1] != 'D') return;
    mono.mode = setting[0] - '1';
    const ModeRegisters& m = modes[mono.mode];
    mono.columns = m.columns;
    mono.rows = m.rows;
    mono.state = 1;
    for (uint8_t r = 0; r < 12; ++r) crtc_write(r, m.crtc[r]);
    if (mono.mode == 1 || mono.mode == 2) crtc_write(0x12, (crtc_read(0x12) & 0x61) | 0x01);
    if (!mirror) mirror = plat_fopen(MONO_MIRROR_FILE, "w");
}

void mono_clear() {
    if (!ready()) return;
    // Under a debugger the text stays and the cursor goes to the last row. Later line breaks only
    // blank that row, as mono_scroll then moves nothing.
    if (plat_debugger_attached()) {
        mono.cursor_column = 0;
        mono.cursor_row = mono.rows - 1;
        return;
    }
    for (int32_t y = 0; y < mono.rows; ++y) blank_row(y);
    mono.cursor_column = 0;
    mono.cursor_row = 0;
}

void mono_scroll() {
    if (!ready()) return;
    if (!plat_debugger_attached()) {
        // Source and target rows overlap, hence memmove.
        size_t row_bytes = static_cast<size_t>(mono.columns) * 2;
        std::memmove(cell(0, 0), cell(1, 0), row_bytes * (mono.rows - 1));
    }
    blank_row(mono.rows - 1);
}

void mono_print(const char* text) {
    if (!text || !ready()) return;
    for (const char* p = text; *p; ++p) {
        switch (*p) {
            case '\b':
                if (mono.cursor_column > 0) put(mono.cursor_row, --mono.cursor_column, ' ');
                break;
            case '\t':
                // At least one blank is written, so a tab at column 8 goes on to 16. At column 128
                // of 132 the edge stops it and the line breaks.
                do {
                    put(mono.cursor_row, mono.cursor_column++, ' ');
                } while (mono.cursor_column % 8 != 0 && mono.cursor_column < mono.columns);
                if (mono.cursor_column >= mono.columns - 1) line_break();
                break;
            case '\n':
                line_break();
                break;
            case '\r':
                mono.cursor_column = 0;
                break;
            default:
                put(mono.cursor_row, mono.cursor_column++, static_cast<uint8_t>(*p));
                // Wraps as soon as the last column is filled, so the next character has a cell.
                if (mono.cursor_column >= mono.columns) line_break();
                break;
        }
    }
    if (mirror) {
        std::fputs(text, mirror);
        // Flushed on each call so the file can be read while the program runs.
        std::fflush(mirror);
    }
}

void mono_printf(const char* format, ...) {
    char buffer[PRINTF_BUFFER];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 2047 characters.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    mono_print(buffer);
}

void mono_printf_at(int32_t row, int32_t column, const char* format, ...) {
    if (!ready()) return;
    // A place off the screen prints nothing rather than writing past it.
    if (row < 0 || row >= mono.rows || column < 0 || column >= mono.columns) return;
    char buffer[PRINTF_BUFFER];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // Saved so that a placed message does not move the running output. The mirror gets its text
    // without the position.
    int32_t saved_row = mono.cursor_row, saved_column = mono.cursor_column;
    mono.cursor_row = row;
    mono.cursor_column = column;
    mono_print(buffer);
    mono.cursor_row = saved_row;
    mono.cursor_column = saved_column;
}

int32_t mono_state() {
    if (mono.state == 2) mono_setup();
    return mono.state;
}

uint8_t mono_char_at(int32_t row, int32_t column) {
    if (row < 0 || row >= mono.rows || column < 0 || column >= mono.columns) return 0;
    return cell(row, column)[0];
}

uint8_t mono_attribute_at(int32_t row, int32_t column) {
    if (row < 0 || row >= mono.rows || column < 0 || column >= mono.columns) return 0;
    return cell(row, column)[1];
}

// The next use reads the environment again and, if the console comes on, reopens the mirror file,
// emptying it.
void mono_reset() {
    if (mirror) std::fclose(mirror);
    mirror = nullptr;
    std::memset(&mono, 0, sizeof mono);
    mono.state = 2;
    mono.columns = 80;
    mono.rows = 25;
}
