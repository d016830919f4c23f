// Process services: lock counting, memory figures, fatal signals, the exit.
#include "platform/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace {

// The balance is shared by the process, so it is compared with its value at the start. Locking the
// same range twice counts twice and needs two unlocks.
TEST(ProcessTest, LocksAreCountedAndSucceed) {
    long before = plat_mem_lock_balance();
    int x = 0;
    EXPECT_EQ(plat_mem_lock(&x, sizeof x), 1);
    EXPECT_EQ(plat_mem_lock(&x, sizeof x), 1);
    EXPECT_EQ(plat_mem_lock_balance(), before + 2);
    EXPECT_EQ(plat_mem_unlock(&x, sizeof x), 1);
    EXPECT_EQ(plat_mem_unlock(&x, sizeof x), 1);
    EXPECT_EQ(plat_mem_lock_balance(), before);
}

TEST(ProcessTest, MemoryFiguresComeFromTheHost) {
    PlatMemoryInfo info;
    plat_memory_info(&info);
    EXPECT_GT(info.total_physical_pages, 0);
    EXPECT_GT(info.largest_free_block, 0);
    EXPECT_LE(info.total_free_pages, info.total_physical_pages);
    EXPECT_GE(info.linear_space_pages, info.total_physical_pages);
    EXPECT_FALSE(plat_debugger_attached());
}

void report_signal(int signal_number) {
    std::fprintf(stderr, "handler %d\n", signal_number);
}

// EXPECT_EXIT runs the block in a child process, so the handlers do not stay in the test program.
// The handler returns, yet the child must still die of the same signal; the anchored pattern fails
// if "survived" follows.
TEST(ProcessTest, FatalSignalCallsTheHandlerThenEndsWithTheSignal) {
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE}) {
        EXPECT_EXIT(
            {
                plat_fatal_signals_install(report_signal);
                std::raise(sig);
                std::fputs("survived\n", stderr);
                std::exit(0);
            },
            ::testing::KilledBySignal(sig), "^handler " + std::to_string(sig) + "\n$");
    }
}

void fault_again(int signal_number) {
    std::fprintf(stderr, "handler %d\n", signal_number);
    std::raise(SIGSEGV);  // the shutdown itself breaks
}

// SIGFPE is signal 8. The SIGSEGV raised inside the handler must end the process directly: a
// second call would print another line, which the pattern does not allow.
TEST(ProcessTest, HandlerThatFaultsIsNotCalledTwice) {
    EXPECT_EXIT(
        {
            plat_fatal_signals_install(fault_again);
            std::raise(SIGFPE);
        },
        ::testing::KilledBySignal(SIGSEGV), "^handler 8\n$");
}

TEST(ProcessTest, RemovingTheHandlersPutsBackThePreviousOnes) {
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE}) {
        struct sigaction before {
        }, during{}, after{};
        // With a null new action sigaction just reads the current one, so the three snapshots
        // change nothing themselves.
        sigaction(sig, nullptr, &before);
        plat_fatal_signals_install(report_signal);
        sigaction(sig, nullptr, &during);
        plat_fatal_signals_remove();
        sigaction(sig, nullptr, &after);
        EXPECT_NE(during.sa_handler, before.sa_handler) << sig;
        EXPECT_EQ(after.sa_handler, before.sa_handler) << sig;
    }
}

// The empty pattern matches whatever is printed, leaving the exit code as the one thing checked.
TEST(ProcessTest, ExitEndsWithTheCode) {
    EXPECT_EXIT(
        {
            plat_init();
            plat_exit(42);
        },
        ::testing::ExitedWithCode(42), "");
}

}  // namespace
