/*
 * Installs and removes the low-level services of the game: memory locks for the graphics kit and
 * the stack, the critical error, exception and divide traps, and the timer tick. Each service
 * keeps a flag, pointer or handle that tells whether it is active, so a removal without an
 * installation does nothing. All but the ticker register their own removal with the shutdown list
 * when they are set up. A caught fatal signal enters exception_trap, which takes the traps out and
 * then runs the game's shutdown.
 */
#include "core/interrupts.h"

#include <cinttypes>
#include <cstdio>

#include "core/fatal.h"
#include "core/satdiv.h"
#include "platform/gkit.h"
#include "platform/process.h"
#include "platform/timer.h"

// Advanced by ticker_tick and not reset by ticker_start or ticker_stop, so readers should compare
// differences rather than expect a count from zero.
int32_t tick_count = 0;
uint8_t tick_hold = 0;

namespace {

// One event name per line, written when the critical error, exception or divide traps really
// change state; calls that find nothing to do leave no line.
std::string service_log;

void log_service(const char* event) {
    service_log += event;
    service_log += '\n';
}

// ---- graphics kit and stack ----
bool kit_memory_locked = false;

struct CodeRange {
    const void* address;
    uint32_t length;
};
// What the kit runs from the mouse and SVGA paths. The kit has no separate
// real-mode mouse buffer, so that range is absent.
CodeRange kit_ranges[] = {
    {code_address(gk_mode_set), HANDLER_CODE_BYTES},
    {code_address(gk_mouse_init), HANDLER_CODE_BYTES},
    {code_address(gk_mouse_state), HANDLER_CODE_BYTES},
    {code_address(gk_mouse_show), HANDLER_CODE_BYTES},
    {code_address(gk_svga_init), HANDLER_CODE_BYTES},
};

// The kit's SVGA data lives in the platform, out of reach of stray writes
// from the game, so there is nothing that could fail to verify.
bool kit_svga_data_verified() {
    return true;
}

constexpr uintptr_t STACK_BYTES = 64 * 1024;
// Low end of the locked stack range; null means that the stack is not locked.
const void* stack_low = nullptr;

// ---- critical error ----
bool critical_error_on = false;
// Does nothing when called; its address marks the code range that install locks and remove
// unlocks.
void critical_error_isr() {}

// ---- exception traps ----
constexpr int TRAP_STACK_BYTES = 8192;
uint8_t trap_stack[TRAP_STACK_BYTES];
uint8_t* trap_stack_top = nullptr;
uint8_t trap_flag = 0;
// True for each exception number whose trap is in place. The host handler is shared, so
// signals_installed tracks it separately.
bool trap_saved[32] = {};
bool signals_installed = false;

bool has_trap(int exception) {
    switch (exception) {
        case 0:
        case 1:
        case 3:
        case 6:
        case 8:
        case 12:
        case 13:
        case 14:
            return true;
        default:
            return false;
    }
}

// ---- divide trap ----
bool divide_trap_on = false;

// ---- ticker ----
int ticker_handle = -1;

}  // namespace

// ---------------------------------------------------------------- locking

int32_t mem_lock_region(const void* address, uint32_t length, int32_t lock) {
    int result = lock ? plat_mem_lock(address, length) : plat_mem_unlock(address, length);
    return result == 1 ? 1 : 0;
}

int32_t mem_lock(const void* address, uint32_t length) {
    // An empty range counts as success and does not reach the platform.
    if (length == 0) return 1;
    return mem_lock_region(address, length, 1);
}

int32_t mem_unlock(const void* address, uint32_t length) {
    if (length == 0) return 1;
    // The address is printed as the host's flat address, 16 hex digits.
    if (!plat_stdout_is_console())
        std::printf("Unlocking %016" PRIXPTR " (%6u)\n", reinterpret_cast<uintptr_t>(address),
                    static_cast<unsigned>(length));
    return mem_lock_region(address, length, 0);
}

void lock_interrupt_memory(int32_t lock) {
    if (lock) {
        if (!kit_svga_data_verified()) {
            std::fputs("svga-32.obj data not verified.\n", stderr);
            if (!plat_stdout_is_console()) std::fputs("svga-32.obj data not verified.\n", stdout);
            plat_exit(10);
        }
        if (kit_memory_locked) return;
        for (const CodeRange& r : kit_ranges) mem_lock(r.address, r.length);
        kit_memory_locked = true;
        // The wrapper is needed because the registered function takes no argument, while this one
        // must be told to unlock.
        shutdown_register(SHUTDOWN_UNLOCK_INTERRUPT_MEMORY, [] { lock_interrupt_memory(0); });
    } else {
        if (!kit_memory_locked) return;
        for (const CodeRange& r : kit_ranges) mem_unlock(r.address, r.length);
        kit_memory_locked = false;
    }
}

void stack_lock() {
    if (stack_low) return;
    // Everything the program will ever push lies below this frame.
    uint8_t marker = 0;
    // The address of a local stands in for the stack pointer. With marker at 0x7FFF0000 the locked
    // range is 0x7FFE0000 to 0x7FFEFFFF. The low end is stored because stack_unlock runs in
    // another frame and could not work out the same address.
    uintptr_t top = reinterpret_cast<uintptr_t>(&marker);
    stack_low = reinterpret_cast<const void*>(top - STACK_BYTES);
    mem_lock(stack_low, STACK_BYTES);
    shutdown_register(SHUTDOWN_STACK_UNLOCK, stack_unlock);
}

void stack_unlock() {
    if (!stack_low) return;
    mem_unlock(stack_low, STACK_BYTES);
    stack_low = nullptr;
}

// ---------------------------------------------------------------- critical error

void critical_error_install() {
    if (critical_error_on) return;
    mem_lock(code_address(critical_error_isr), HANDLER_CODE_BYTES);
    critical_error_on = true;
    log_service("critical_error_install");
    shutdown_register(SHUTDOWN_CRITICAL_ERROR_REMOVE, critical_error_remove);
}

void critical_error_remove() {
    if (!critical_error_on) return;
    critical_error_on = false;
    mem_unlock(code_address(critical_error_isr), HANDLER_CODE_BYTES);
    log_service("critical_error_remove");
}

bool critical_error_installed() {
    return critical_error_on;
}

// ---------------------------------------------------------------- exception traps

void exception_traps_install(int32_t mask) {
    // Under a debugger nothing is locked, installed or registered, which leaves faults to the
    // debugger.
    if (plat_debugger_attached()) return;
    mem_lock(code_address(exception_trap), HANDLER_CODE_BYTES);
    // The pointer doubles as a first-time flag: removal does not clear it, so a later install does
    // not lock the trap stack again.
    if (!trap_stack_top) {
        trap_stack_top = trap_stack + TRAP_STACK_BYTES;
        mem_lock(trap_stack, TRAP_STACK_BYTES);
    }
    mem_lock(trap_saved, sizeof trap_saved);
    mem_lock(&trap_stack_top, sizeof trap_stack_top);
    mem_lock(&trap_flag, sizeof trap_flag);

    bool installed_any = false;
    for (int e = 0; e < 32; ++e) {
        // Bit e of mask asks for exception e. A mask of 0x4001 selects 0 and 14, while 0x24
        // selects nothing, since has_trap refuses 2 and 5. Entries already set are skipped, so a
        // second call can add further exceptions to those in place.
        if (!has_trap(e) || !((static_cast<uint32_t>(mask) >> e) & 1u) || trap_saved[e]) continue;
        trap_saved[e] = true;
        installed_any = true;
    }
    // One host installation serves all exceptions, so adding more later must not repeat it.
    if (installed_any && !signals_installed) {
        plat_fatal_signals_install(exception_trap);
        signals_installed = true;
    }
    if (installed_any) log_service("exception_traps_install");
    shutdown_register(SHUTDOWN_EXCEPTION_TRAPS_REMOVE, exception_traps_remove);
}

void exception_traps_remove() {
    bool removed_any = false;
    for (bool& saved : trap_saved) {
        removed_any = removed_any || saved;
        saved = false;
    }
    if (signals_installed) {
        plat_fatal_signals_remove();
        signals_installed = false;
    }
    if (removed_any) log_service("exception_traps_remove");
}

bool exception_trap_installed(int exception) {
    // The range test comes first because it guards the array index.
    return exception >= 0 && exception < 32 && trap_saved[exception];
}

void exception_trap(int /*signal_number*/) {
    // The host always pages, so the trap always takes the way out that frees
    // nothing and only undoes what faces the machine.
    exception_traps_remove();
    // Must be set before game_shutdown runs, since it selects the emergency way out. The traps are
    // already removed by then, so that a fault during shutdown does not start this sequence again.
    emergency_shutdown = 1;
    game_shutdown();
}

// ---------------------------------------------------------------- divide trap

void divide_trap_install() {
    if (divide_trap_on) return;
    divide_trap_on = true;
    // No handler is hooked here; the service consists of the flag and the lock on the code of
    // div_s32.
    mem_lock(code_address(div_s32), HANDLER_CODE_BYTES);
    log_service("divide_trap_install");
    shutdown_register(SHUTDOWN_DIVIDE_TRAP_REMOVE, divide_trap_remove);
}

void divide_trap_remove() {
    if (!divide_trap_on) return;
    divide_trap_on = false;
    mem_unlock(code_address(div_s32), HANDLER_CODE_BYTES);
    log_service("divide_trap_remove");
}

bool divide_trap_installed() {
    return divide_trap_on;
}

const std::string& interrupt_service_log() {
    // This is a reference to the live log, so later events show up in it and a clear empties it;
    // copy the string to keep a snapshot.
    return service_log;
}
void interrupt_service_log_clear() {
    service_log.clear();
}

// ---------------------------------------------------------------- ticker

void ticker_tick(void* /*user*/) {
    // Ticks that arrive while tick_hold is set are dropped, not made up afterwards.
    if (!tick_hold) ++tick_count;
}

void ticker_start() {
    if (ticker_handle >= 0) return;
    // Locked before the timer is added, because the callback may run as soon as it is registered.
    mem_lock(code_address(ticker_tick), HANDLER_CODE_BYTES);
    mem_lock(&tick_count, sizeof tick_count);
    mem_lock(&tick_hold, sizeof tick_hold);
    ticker_handle = plat_timer_add(10, ticker_tick, nullptr);
    // The flight loop waits for these ticks; without them it would wait for ever.
    if (ticker_handle < 0) fatal_error("No timer free for the 10 Hz ticker");
}

void ticker_stop() {
    if (ticker_handle < 0) return;
    // The timer goes first, so that the callback's code and counters stay locked for as long as it
    // can still be called.
    plat_timer_remove(ticker_handle);
    ticker_handle = -1;
    mem_unlock(code_address(ticker_tick), HANDLER_CODE_BYTES);
    mem_unlock(&tick_count, sizeof tick_count);
    mem_unlock(&tick_hold, sizeof tick_hold);
}

bool ticker_running() {
    return ticker_handle >= 0;
}
