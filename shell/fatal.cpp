/*
 * Ends the program in order: modules register one function for a shutdown step, game_shutdown runs
 * them by rising step number, and the failure and exit functions call it before they leave through
 * plat_exit. A fatal error also sets emergency_shutdown, which leaves out the steps that give
 * memory back.
 */
#include "core/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/debuglog.h"
#include "core/mfs.h"
#include "platform/platform.h"

int32_t shutdown_done = 0;
uint8_t emergency_shutdown = 0;

namespace {

// A null slot is a step nobody registered; registering a step again replaces its function.
void (*steps[SHUTDOWN_STEP_COUNT])() = {};

// Steps that give memory back: pointless, and dangerous, when the program is
// ending because something is already broken.
bool step_frees(int step) {
    return step == SHUTDOWN_MFS_FREE_CACHE ||
           (step >= SHUTDOWN_UNLOCK_INTERRUPT_MEMORY && step <= SHUTDOWN_PATHS_FREE) ||
           step == SHUTDOWN_STACK_UNLOCK;
}

void write_log_line() {
    if (log_file) std::fputs("-- Game shutting down --\n", log_file);
}

void shut_platform() {
    plat_shutdown();
}

}  // namespace

void shutdown_register(ShutdownStep step, void (*fn)()) {
    if (step >= 0 && step < SHUTDOWN_STEP_COUNT) steps[step] = fn;
}

void game_shutdown() {
    if (shutdown_done) return;
    // Set before the loop, so a step that itself ends in fatal_error does not start the steps
    // over.
    shutdown_done = 1;
    for (int step = 0; step < SHUTDOWN_STEP_COUNT; ++step) {
        if (emergency_shutdown && step_frees(step)) continue;
        void (*fn)() = steps[step];
        // The log line and the layer itself need no module to register them.
        if (!fn && step == SHUTDOWN_LOG_LINE) fn = write_log_line;
        if (!fn && step == SHUTDOWN_PLATFORM) fn = shut_platform;
        if (fn) fn();
    }
}

void alloc_failed(const char* module, int line) {
    game_shutdown();
    // Without a module name this is a plain shutdown that returns to the caller; game_main uses it
    // so at the normal end.
    if (!module) return;
    std::fprintf(stderr, "Memory allocation failed at %s, line %d\n", module, line);
    plat_exit(10);
}

void frontend_fatal(const char* text) {
    game_shutdown();
    std::fprintf(stderr, "FATAL ERROR, FRONTEND: %s\n", text ? text : "");
    plat_exit(1);
}

void fatal_error(const char* format, ...) {
    // The message is made before the shutdown, while whatever it names still exists.
    std::string message;
    if (format) {
        va_list args;
        va_start(args, format);
        // vsnprintf uses up its argument list, so the measuring call gets a copy and the writing
        // call the original.
        va_list copy;
        va_copy(copy, args);
        int length = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        if (length > 0) {
            // One byte more for the closing zero: a message of 3 characters is written into 4,
            // then cut back to 3.
            message.resize(size_t(length) + 1);
            std::vsnprintf(message.data(), message.size(), format, args);
            message.resize(size_t(length));
        }
        va_end(args);
    }
    mfs_fatal_flag |= 1;
    emergency_shutdown = 1;
    game_shutdown();
    std::fputs(message.c_str(), stdout);
    size_t format_length = format ? std::strlen(format) : 0;
    if (format_length > 0 && format[format_length - 1] != '\n') std::fputc('\n', stdout);
    std::fflush(stdout);
    plat_exit(10);
}

void shutdown_and_exit(int code) {
    game_shutdown();
    plat_exit(code);
}

void shutdown_on_close() {
    shutdown_and_exit(0);
}
