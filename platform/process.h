// The process: console, memory figures, memory locking, fatal signals.
#pragma once
#include <cstddef>
#include <cstdint>

bool plat_stdout_is_console();  // standard output is a terminal
bool plat_debugger_attached();  // always false here

// The host's memory figures, in the shape of the DPMI free-memory block
// (bytes for the largest block, 4 KB pages for the rest).
struct PlatMemoryInfo {
    int32_t largest_free_block;
    int32_t max_unlocked_pages, max_locked_pages;
    int32_t linear_space_pages, total_unlocked_pages, total_free_pages;
    int32_t total_physical_pages, free_linear_space_pages, paging_file_pages;
    bool virtual_memory;
};
void plat_memory_info(PlatMemoryInfo* info);

// Memory locking has no effect here but is counted, so tests can check that
// every lock has its unlock. Both return 1.
int plat_mem_lock(const void* address, size_t length);
int plat_mem_unlock(const void* address, size_t length);
long plat_mem_lock_balance();  // locks minus unlocks

// SIGSEGV, SIGBUS, SIGILL and SIGFPE: the handler is called once (the game's
// emergency shutdown), then the process ends with the signal.
void plat_fatal_signals_install(void (*handler)(int signal_number));
void plat_fatal_signals_remove();

// Ends the process at once with this code (after plat_shutdown).
[[noreturn]] void plat_exit(int code);
