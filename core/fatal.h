// The program's ways out: the orderly shutdown and the fatal exits that every
// module uses. The shell implements them (shell/fatal.cpp); every module below
// it calls them through this header and registers its own shutdown steps.
#pragma once
#include <cstdint>

extern int32_t shutdown_done;
extern uint8_t emergency_shutdown;

// Runs the registered shutdown steps once, in their order; later calls do
// nothing. After an emergency (fatal_error, a fatal signal) the steps marked
// as freeing are skipped.
void game_shutdown();

// Memory allocation failure: game_shutdown, then with a module
// "Memory allocation failed at %s, line %d\n" on the error stream and exit 10;
// with a null module it only shuts down and returns.
void alloc_failed(const char* module, int line);
// game_shutdown, "FATAL ERROR, FRONTEND: %s\n" on the error stream, exit 1.
[[noreturn]] void frontend_fatal(const char* text);
// Sets the Mfs fatal flag and emergency_shutdown, game_shutdown, the message
// on standard output (a "\n" added unless empty or already ending in one),
// exit 10.
[[noreturn]] void fatal_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Orderly shutdown, then exit with this code (used for exits whose message the
// caller has already printed).
[[noreturn]] void shutdown_and_exit(int code);

// The shutdown steps, in the order game_shutdown runs them. A module registers
// the function for its step when it comes up; unregistered steps are skipped.
enum ShutdownStep {
    SHUTDOWN_LOG_LINE,  // "-- Game shutting down --"
    SHUTDOWN_LEAVE_GRAPH_MODE,
    SHUTDOWN_SOUND,
    SHUTDOWN_MFS_FREE_CACHE,  // freeing (skipped in an emergency)
    SHUTDOWN_KEYBOARD_CLOSE,
    SHUTDOWN_PROFILE_CLOSE,
    SHUTDOWN_UNLOCK_INTERRUPT_MEMORY,  // freeing from here ...
    SHUTDOWN_PLAYER_FREE,              // idx_tables_free, the PLAYER destroyed
    SHUTDOWN_PTE,
    SHUTDOWN_FILE,
    SHUTDOWN_WORLD_RESET,
    SHUTDOWN_FREE_GAME_DATA,
    SHUTDOWN_CLASS_FREE_ALL,
    SHUTDOWN_LOG_CLOSE,
    SHUTDOWN_PATHS_FREE,  // ... to here
    SHUTDOWN_CRITICAL_ERROR_REMOVE,
    SHUTDOWN_DIVIDE_TRAP_REMOVE,
    SHUTDOWN_EXCEPTION_TRAPS_REMOVE,
    SHUTDOWN_STACK_UNLOCK,  // freeing
    SHUTDOWN_PLATFORM,      // the layer itself, always last
    SHUTDOWN_STEP_COUNT
};
void shutdown_register(ShutdownStep step, void (*fn)());

// The handler for a close request of the platform (the window's close button,
// the end of a headless input script): game_shutdown, then exit code 0.
// Install it with plat_set_close_handler(shutdown_on_close).
[[noreturn]] void shutdown_on_close();
