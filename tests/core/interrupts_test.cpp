/*
 * Checks that the memory-lock, trap, handler and ticker services tolerate repeated calls and give
 * back what they took. The tests of these services inside the test process share a fixture that
 * resets the platform and empties the service log, and they compare lock balances with a value
 * read at the start rather than with zero. A full shutdown and a fatal signal are run in
 * death-test children instead. The shutdown child reports what is left through its error stream,
 * while the signal child leaves its trace in a file that the parent reads afterwards.
 */
#include "core/interrupts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/fatal.h"
#include "core/keyboard.h"
#include "core/profiler.h"
#include "core/satdiv.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/testsupport.h"

namespace {

class InterruptsTest : public ::testing::Test {
   protected:
    // The ticker, the hold flag and the service log outlive a single test, so they are put back
    // here. Tests that compare the whole log text depend on it starting empty.
    void SetUp() override {
        plat_init();
        plat_reset_for_tests();
        ticker_stop();
        tick_hold = 0;
        interrupt_service_log_clear();
    }
    // Keeps a ticker left running by one test from advancing tick_count in the next.
    void TearDown() override { ticker_stop(); }
};

TEST_F(InterruptsTest, ZeroLengthLocksDoNothing) {
    long balance = plat_mem_lock_balance();
    int x = 0;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(mem_lock(&x, 0), 1);
    EXPECT_EQ(mem_unlock(&x, 0), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(plat_mem_lock_balance(), balance);
}

TEST_F(InterruptsTest, UnlockReportsAddressAndLengthWhenOutputIsRedirected) {
    long balance = plat_mem_lock_balance();
    int x[4] = {};
    EXPECT_EQ(mem_lock(x, sizeof x), 1);
    EXPECT_EQ(plat_mem_lock_balance(), balance + 1);
    ::testing::internal::CaptureStdout();
    // Asked while the capture is active, because capturing redirects standard output and
    // mem_unlock must be judged by the state it will see. In the redirected case the length is
    // padded to six columns, so 16 bytes print as four spaces and "16".
    bool console = plat_stdout_is_console();
    EXPECT_EQ(mem_unlock(x, sizeof x), 1);
    std::string out = ::testing::internal::GetCapturedStdout();
    if (console)
        EXPECT_EQ(out, "");
    else
        EXPECT_THAT(out, ::testing::MatchesRegex("Unlocking [0-9A-F]{16} \\(    16\\)\n"));
    EXPECT_EQ(plat_mem_lock_balance(), balance);
}

// Repeated calls must neither take a second lock nor add a log line: seven install and remove
// calls leave four lines. The balance rises by two, one lock for each handler.
TEST_F(InterruptsTest, InstallsAreRecordedOnceAndBalanceTheirLocks) {
    long balance = plat_mem_lock_balance();
    critical_error_install();
    critical_error_install();
    divide_trap_install();
    divide_trap_install();  // a second install changes nothing
    EXPECT_TRUE(critical_error_installed());
    EXPECT_TRUE(divide_trap_installed());
    EXPECT_EQ(plat_mem_lock_balance(), balance + 2);
    critical_error_remove();
    divide_trap_remove();
    divide_trap_remove();
    EXPECT_FALSE(critical_error_installed());
    EXPECT_FALSE(divide_trap_installed());
    EXPECT_EQ(plat_mem_lock_balance(), balance);
    EXPECT_EQ(interrupt_service_log(),
              "critical_error_install\ndivide_trap_install\ncritical_error_remove\n"
              "divide_trap_remove\n");
}

// Bit e of the mask asks for exception e, but only some numbers can be trapped at all. -2 has
// every bit set except bit 0, so exception 0 stays out until -1 adds it. Unlike the other
// installs, a repeated one here is logged again.
TEST_F(InterruptsTest, ExceptionTrapsFollowTheMask) {
    exception_traps_install(-2);
    for (int e = 0; e < 32; ++e) {
        bool trapped = e == 1 || e == 3 || e == 6 || e == 8 || e == 12 || e == 13 || e == 14;
        EXPECT_EQ(exception_trap_installed(e), trapped) << "exception " << e;
    }
    exception_traps_install(-1);  // adds exception 0, keeps the others
    EXPECT_TRUE(exception_trap_installed(0));
    exception_traps_remove();
    for (int e = 0; e < 32; ++e) EXPECT_FALSE(exception_trap_installed(e));
    // Numbers just outside 0 to 31 must answer false.
    EXPECT_FALSE(exception_trap_installed(-1));
    EXPECT_FALSE(exception_trap_installed(32));
    EXPECT_EQ(interrupt_service_log(),
              "exception_traps_install\nexception_traps_install\nexception_traps_remove\n");
}

// The lock is a switch, not a counter: after two calls with 1, a single call with 0 already
// releases everything, and a second 0 must not push the balance below its start.
TEST_F(InterruptsTest, InterruptMemoryLocksOnceAndUnlocksAll) {
    long balance = plat_mem_lock_balance();
    lock_interrupt_memory(1);
    long locked = plat_mem_lock_balance();
    EXPECT_GT(locked, balance);
    lock_interrupt_memory(1);
    EXPECT_EQ(plat_mem_lock_balance(), locked);
    lock_interrupt_memory(0);
    lock_interrupt_memory(0);
    EXPECT_EQ(plat_mem_lock_balance(), balance);
}

TEST_F(InterruptsTest, TickerCountsTenASecondUnlessHeld) {
    long balance = plat_mem_lock_balance();
    ticker_start();
    ticker_start();  // one timer, not two
    EXPECT_TRUE(ticker_running());
    int32_t start = tick_count;
    plat_sleep_ms(1000);
    // Ten ticks in 1000 ms means one per 100 ms; a second timer from the repeated start would show
    // up here as extra counts.
    EXPECT_EQ(tick_count - start, 10);
    tick_hold = 1;
    int32_t held = tick_count;
    plat_sleep_ms(1000);
    EXPECT_EQ(tick_count, held);
    tick_hold = 0;
    plat_sleep_ms(500);
    // Ticks missed during the hold are not made up: 500 ms adds 5 to the held value, not 15.
    EXPECT_EQ(tick_count - held, 5);
    ticker_stop();
    EXPECT_FALSE(ticker_running());
    int32_t stopped = tick_count;
    plat_sleep_ms(1000);
    EXPECT_EQ(tick_count, stopped);
    EXPECT_EQ(plat_mem_lock_balance(), balance);
}

// A zero divisor gives the largest magnitude with the dividend's sign, and the negative limit is
// -2147483647, not INT32_MIN. INT32_MIN / -1 would be 2147483648, which does not fit, and it also
// yields the negative limit. The remainder is 0 in these cases.
TEST(DivisionWithoutTrap, SaturatesAsTheTrapDid) {
    struct Case {
        int32_t a, b, quotient, remainder;
    };
    const Case cases[] = {
        {7, 0, 2147483647, 0},
        {-7, 0, -2147483647, 0},
        {INT32_MIN, -1, -2147483647, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(div_s32(c.a, c.b), c.quotient) << c.a << " / " << c.b;
        EXPECT_EQ(mod_s32(c.a, c.b), c.remainder);
    }
    EXPECT_EQ(div_u16(1234, 0), 65535);
}

// ---- the whole shutdown, in a child process (it runs once per process) ------

// Brings up every handler of these modules as start-up does, shuts down and
// says on the error stream what was left.
[[noreturn]] void start_and_shut_down(bool emergency) {
    plat_init();
    exception_traps_install(-2);
    // Cleared after the exception traps go in, so the reported log shows their removal but not
    // their installation.
    interrupt_service_log_clear();
    // The baseline must come before stack_lock, or the stack's lock would be missing from the
    // reported difference.
    long before = plat_mem_lock_balance();
    stack_lock();
    critical_error_install();
    lock_interrupt_memory(1);
    divide_trap_install();
    keyhandler_enabled = 1;
    keyboard_open();
    profile_toggle();
    // Must be set before game_shutdown, which decides by it what to skip.
    emergency_shutdown = emergency ? 1 : 0;
    game_shutdown();
    std::fprintf(stderr, "left: keyboard %d profiler %d traps %d locks %ld\n%s",
                 keyboard_installed() || plat_keyboard_handler() != nullptr,
                 profile_tick_installed(), exception_trap_installed(13),
                 plat_mem_lock_balance() - before, interrupt_service_log().c_str());
    std::exit(0);
}

// The same removal lines are expected in both runs: an emergency still takes the handlers out in
// the same order and differs only in the locks it leaves.
TEST(InterruptsDeathTest, ShutdownRemovesHandlersInOrderAndBalancesLocks) {
    const char* removed =
        "critical_error_install\ndivide_trap_install\n"
        "critical_error_remove\ndivide_trap_remove\nexception_traps_remove\n";
    EXPECT_EXIT(start_and_shut_down(false), ::testing::ExitedWithCode(0),
                std::string("left: keyboard 0 profiler 0 traps 0 locks 0\n") + removed);
    // An emergency skips unlocking the stack (1) and the kit's memory (5).
    EXPECT_EXIT(start_and_shut_down(true), ::testing::ExitedWithCode(0),
                std::string("left: keyboard 0 profiler 0 traps 0 locks 6\n") + removed);
}

// ---- the trap path, in a child process ----------------------------------------

std::string trap_record_path;

// The temporary stream closes at the end of the statement, so the text is in the file even if the
// process dies right after. Appending keeps the order of the steps and would show a step that ran
// twice.
void record(const char* what) {
    std::ofstream(trap_record_path, std::ios::app) << what;
}
// Notes the flag as it stands when the step runs, which proves the trap set it before starting the
// shutdown steps.
void keyboard_step() {
    record(emergency_shutdown ? "K(emergency)" : "K");
}
// Registered so that its "F" would betray an emergency shutdown that still ran the freeing step.
void freeing_step() {
    record("F");
}

// A file that cannot be opened reads as an empty string, so a child that recorded nothing fails
// the comparison.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(InterruptsDeathTest, FatalSignalRunsTheEmergencyShutdownOnce) {
    namespace fs = std::filesystem;
    // The working directory is the build directory, which no other build shares.
    trap_record_path = (fs::current_path() / "interrupts_trap_record.txt").string();
    for (int signal_number : {SIGSEGV, SIGILL}) {
        SCOPED_TRACE(signal_number);
        // The steps append, so a record from the previous signal or an earlier run has to go
        // first.
        fs::remove(trap_record_path);
        // AddressSanitizer may report the signal itself before the process
        // ends; what matters is what the shutdown did.
        EXPECT_EXIT(
            {
                plat_init();
                exception_traps_install(-2);
                divide_trap_install();
                shutdown_register(SHUTDOWN_KEYBOARD_CLOSE, keyboard_step);
                shutdown_register(SHUTDOWN_PLAYER_FREE, freeing_step);
                std::raise(signal_number);
                record("survived");
                std::exit(0);
            },
            [](int) { return true; }, "");
        // The exact text carries several checks: one "K" means the keyboard step ran once, no "F"
        // means freeing was skipped, and no "survived" means raise did not return.
        EXPECT_EQ(read_file(trap_record_path), "K(emergency)");
    }
    fs::remove(trap_record_path);
}

}  // namespace
