// Services for code that runs "at interrupt time": memory locking, the
// critical-error handler, the processor-exception and divide traps, and the
// 10 Hz tick counter that paces the flight loop.
//
// There are no interrupts on the host: handlers run inside plat_poll(), the
// exception traps are the platform's fatal-signal handlers, and a division
// that the divide trap used to fix up saturates in core/satdiv.h instead.
// The locks go to the platform, which only counts them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// ---- Memory locking ----------------------------------------------------------
// Returns 1 on success, 0 otherwise (callers go on either way).
int32_t mem_lock_region(const void* address, uint32_t length, int32_t lock);
int32_t mem_lock(const void* address, uint32_t length);    // length 0: nothing, 1
int32_t mem_unlock(const void* address, uint32_t length);  // length 0: nothing, 1

// Where a routine's code starts, for locking it. The host cannot say where a
// function ends, so every routine is locked with the same nominal extent.
template <typename F>
const void* code_address(F* fn) {
    return reinterpret_cast<const void*>(fn);
}
constexpr uint32_t HANDLER_CODE_BYTES = 4096;

// Locks (1) or unlocks (0) what the graphics kit touches at interrupt time.
// Locking first checks the kit's SVGA data; a damaged block ends the program
// with "svga-32.obj data not verified." and exit code 10.
void lock_interrupt_memory(int32_t lock);

// The program stack, locked by main before anything else and unlocked as the
// last freeing step of the shutdown. Registers that step.
void stack_lock();
void stack_unlock();

// ---- Critical-error handler (DOS's Abort/Retry/Fail never shows) -------------
void critical_error_install();
void critical_error_remove();
bool critical_error_installed();

// ---- Processor-exception traps -------------------------------------------------
// mask: bit n asks for a trap on exception n (main passes -2: all but 0).
// A trap removes the traps, sets emergency_shutdown, runs game_shutdown once
// and hands the fault on, so the process ends with the signal.
void exception_traps_install(int32_t mask);
void exception_traps_remove();
bool exception_trap_installed(int exception);  // 0 .. 31
// The trap's routine itself (the platform calls it with the signal number).
void exception_trap(int signal_number);

// ---- Divide trap ------------------------------------------------------------------
// Only recorded: every division that could trap goes through core/satdiv.h.
void divide_trap_install();
void divide_trap_remove();
bool divide_trap_installed();

// The installs and removes of the handlers above, in the order they happened
// ("critical_error_install", "divide_trap_remove", ...), so the order of start
// and shutdown can be checked.
const std::string& interrupt_service_log();
void interrupt_service_log_clear();

// ---- 10 Hz tick counter ----------------------------------------------------------
extern int32_t tick_count;  // ticks since the program started
extern uint8_t tick_hold;   // while non-zero the ticks are not counted
void ticker_start();
void ticker_stop();
bool ticker_running();
void ticker_tick(void* user);
