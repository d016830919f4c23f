#include "pte/pte_fatal.h"

#include <cstdarg>
#include <cstdio>

#include "core/fatal.h"
#include "platform/process.h"
#include "pte/pte_config.h"
#include "pte/pte_log.h"
#include "pte/v3d/gfx.h"
#include "pte/v3d/timer.h"

namespace {

constexpr size_t MESSAGE_SIZE = 512;

// Our own copy of the message: a caller may pass text from a table that
// pteFreeConfig frees, and the shutdown may free what it names.
void format_into(char* out, const char* format, va_list args) {
    std::vsnprintf(out, MESSAGE_SIZE, format ? format : "", args);
}

void undo_library_machine_state() {
    timer_remove();
    gfx_mouse_off();
    gfx_set_mode(0);
}

bool fatal_error_running = false;

}  // namespace

void pteFatalExit(const char* message) {
    char text[MESSAGE_SIZE];
    std::snprintf(text, sizeof text, "%s", message ? message : "");
    game_shutdown();
    std::fprintf(stderr, "FATAL ERROR, PTE: %s\n", text);
    std::fflush(stderr);
    plat_exit(1);
}

void pteEngineAbort(const char* format, ...) {
    char text[MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    format_into(text, format, args);
    va_end(args);
    undo_library_machine_state();
    pteFatalExit(text);
}

void pteFatalError(const char* format, ...) {
    char text[MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    format_into(text, format, args);
    va_end(args);
    // A failure inside the steps below (a log that cannot be written, the
    // freeing) must not start them again.
    if (fatal_error_running) pteFatalExit(text);
    fatal_error_running = true;
    undo_library_machine_state();
    if (pte_log) {
        std::fprintf(pte_log, "%s\n", text);
        std::fputs("\nFATAL ERROR ENCOUNTERED! CLOSING LOG ...\n", pte_log);
        std::fclose(pte_log);
        pte_log = nullptr;
    }
    pteFreeConfig();
    pteFatalExit(text);
}
