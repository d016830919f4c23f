// The process: console test, the host's memory figures, counted memory locks,
// fatal signals, the exit.
#include "platform/process.h"

#include <signal.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/testsupport.h"

namespace {

// Locks minus unlocks. No memory is pinned; the count only shows whether the calls were paired.
std::atomic<long> lock_balance{0};

const int fatal_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
// Entry i holds the previous action of fatal_signals[i], so both arrays must keep the same length
// and order.
struct sigaction saved_actions[4];
bool signals_installed = false;
void (*fatal_handler)(int) = nullptr;
// Of a type that a signal handler may write; it marks that the reporting handler has already been
// entered.
volatile sig_atomic_t fatal_entered = 0;
// A stack of its own, so that a stack overflow can still be reported.
alignas(16) char alternate_stack[64 * 1024];

// Large hosts exceed the 32-bit fields: 8 GiB free is reported as 0x7FFFFFFF instead of wrapping.
int32_t clamp_i32(unsigned long long v) {
    return int32_t(std::min<unsigned long long>(v, 0x7FFFFFFF));
}

// A second fault raised inside fatal_handler finds the flag set, skips the handler and goes
// straight to the default action, so reporting cannot loop.
void on_fatal_signal(int signal_number) {
    if (!fatal_entered) {
        fatal_entered = 1;
        if (fatal_handler) fatal_handler(signal_number);
    }
    // Then end as the signal would have ended us.
    signal(signal_number, SIG_DFL);
    // SA_NODEFER left this signal unblocked, so the default action takes effect at once and the
    // parent sees death by signal.
    raise(signal_number);
}

}  // namespace

bool plat_stdout_is_console() {
    return isatty(STDOUT_FILENO) != 0;
}
bool plat_debugger_attached() {
    return false;
}

void plat_memory_info(PlatMemoryInfo* info) {
    *info = PlatMemoryInfo{};
    struct sysinfo s {};
    // On failure the caller gets the zeroed structure.
    if (sysinfo(&s) != 0) return;
    // sysinfo counts in units of mem_unit bytes, so each figure is scaled to bytes before it is
    // divided into pages: 1 GiB gives 262144.
    const unsigned long long unit = s.mem_unit ? s.mem_unit : 1;
    const unsigned long long ram = s.totalram * unit, free_ram = s.freeram * unit;
    const unsigned long long swap = s.totalswap * unit, free_swap = s.freeswap * unit;
    const unsigned long long page = 4096;
    info->largest_free_block = clamp_i32(free_ram + free_swap);
    info->max_unlocked_pages = clamp_i32((free_ram + free_swap) / page);
    info->max_locked_pages = clamp_i32(free_ram / page);
    info->linear_space_pages = clamp_i32((ram + swap) / page);
    info->total_unlocked_pages = clamp_i32((ram + swap) / page);
    info->total_free_pages = clamp_i32(free_ram / page);
    info->total_physical_pages = clamp_i32(ram / page);
    info->free_linear_space_pages = clamp_i32((free_ram + free_swap) / page);
    info->paging_file_pages = clamp_i32(swap / page);
    info->virtual_memory = swap > 0;
}

int plat_mem_lock(const void*, size_t) {
    ++lock_balance;
    return 1;
}

int plat_mem_unlock(const void*, size_t) {
    --lock_balance;
    return 1;
}

long plat_mem_lock_balance() {
    return lock_balance.load();
}

void plat_fatal_signals_install(void (*handler)(int signal_number)) {
    fatal_handler = handler;
    fatal_entered = 0;
    // A repeated install only swaps the handler and rearms the flag. Going on would save our own
    // handler as the previous action, and removal could no longer restore the real one.
    if (signals_installed) return;
    stack_t stack{};
    stack.ss_sp = alternate_stack;
    stack.ss_size = sizeof alternate_stack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    // SA_ONSTACK selects the alternate stack registered above; without it a stack overflow would
    // leave the handler no room to run.
    action.sa_flags = SA_ONSTACK | SA_NODEFER;
    for (int i = 0; i < 4; ++i) sigaction(fatal_signals[i], &action, &saved_actions[i]);
    signals_installed = true;
}

void plat_fatal_signals_remove() {
    if (!signals_installed) return;
    for (int i = 0; i < 4; ++i) sigaction(fatal_signals[i], &saved_actions[i], nullptr);
    signals_installed = false;
    fatal_handler = nullptr;
}

namespace {
void (*exit_hook)(int code) = nullptr;
}  // namespace

void plat_set_exit_hook(void (*hook)(int code)) {
    exit_hook = hook;
}

void plat_exit(int code) {
    // The hook runs while the layer is still up. plat_shutdown may run again from the atexit
    // handler set by plat_init, where it returns at once because the layer is no longer
    // initialised.
    if (exit_hook) exit_hook(code);
    plat_shutdown();
    std::fflush(nullptr);
    std::exit(code);
}
