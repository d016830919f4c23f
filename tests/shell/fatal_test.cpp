// The program's ways out: messages, streams and exit codes of the fatal
// exits, and the once-only orderly shutdown with its emergency form.
#include "core/fatal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/debuglog.h"
#include "core/mfs.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// Puts numbered test steps in place of the program's shutdown steps and checks which of them run,
// in what order, and what is printed on the way out. Calls that return are checked in this process
// through the string trace. Calls that end the program run in a child under EXPECT_EXIT, whose
// memory is lost to the parent, so the steps file and the redirected stdout carry the result back.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each step appends its number to a file, so that the parent of a death test
// can see which steps the child ran.
std::string trace_path;
std::string trace;
template <int N>
void step() {
    trace += std::to_string(N) + " ";
    if (!trace_path.empty()) {
        // Opening and closing the file for each step puts the number on disk before the next step
        // runs, so it survives a child that ends halfway through the shutdown.
        FILE* f = std::fopen(trace_path.c_str(), "a");
        std::fprintf(f, "%d ", N);
        std::fclose(f);
    }
}

// Each step<N> is a function of its own, so a step knows its number without being passed one. The
// fold registers them for N from 0 to SHUTDOWN_STEP_COUNT - 1.
template <int... N>
void register_all(std::integer_sequence<int, N...>) {
    (shutdown_register(ShutdownStep(N), step<N>), ...);
}

class FatalTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        // The shutdown runs once per process, so a flag left at 1 by an earlier test would make
        // game_shutdown do nothing here.
        shutdown_done = 0;
        emergency_shutdown = 0;
        mfs_fatal_flag = 0;
        trace.clear();
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = fs::current_path() / ("fatal_test_" + name);
        // Steps are appended to their file, so one left by an earlier run would add its numbers to
        // this test's.
        fs::remove_all(dir);
        fs::create_directories(dir);
        trace_path = (dir / "steps").string();
        out_path = (dir / "stdout").string();
        register_all(std::make_integer_sequence<int, SHUTDOWN_STEP_COUNT>());
    }
    void TearDown() override {
        // Null takes the test steps out again, including the lambdas some tests register over
        // them.
        for (int s = 0; s < SHUTDOWN_STEP_COUNT; ++s) shutdown_register(ShutdownStep(s), nullptr);
        trace_path.clear();
        shutdown_done = 0;
        emergency_shutdown = 0;
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string out_path;
};

// Must match what step() writes, down to the space after the last number, and changes with
// SHUTDOWN_STEP_COUNT.
const std::string all_steps = "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 ";
// In an emergency nothing is freed: the Mfs cache (3), the steps from
// unlocking the interrupt memory to freeing the paths (6-14), and the stack
// unlock (18) are skipped.
const std::string emergency_steps = "0 1 2 4 5 15 16 17 19 ";

TEST_F(FatalTest, ShutdownRunsEveryStepInOrderOnce) {
    game_shutdown();
    EXPECT_EQ(trace, all_steps);
    EXPECT_EQ(shutdown_done, 1);
    game_shutdown();
    EXPECT_EQ(trace, all_steps);
}

TEST_F(FatalTest, EmergencyShutdownSkipsTheFreeingSteps) {
    emergency_shutdown = 1;
    game_shutdown();
    EXPECT_EQ(trace, emergency_steps);
}

// With a null module alloc_failed returns to its caller, so the trace can be checked in this
// process. The full list shows that it is not an emergency shutdown.
TEST_F(FatalTest, AllocFailedWithoutModuleOnlyShutsDown) {
    alloc_failed(nullptr, 0);
    EXPECT_EQ(trace, all_steps);
}

TEST_F(FatalTest, ShutdownWritesTheLogLineWhenNoStepIsRegistered) {
    shutdown_register(SHUTDOWN_LOG_LINE, nullptr);
    FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    log_file = log;
    game_shutdown();
    // Cleared before the fclose below, so that log_file is not left pointing at a closed stream.
    log_file = nullptr;
    std::rewind(log);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, log), nullptr);
    std::fclose(log);
    EXPECT_STREQ(line, "-- Game shutting down --\n");
}

TEST_F(FatalTest, FatalErrorMessagesOnStandardOutput) {
    struct Case {
        const char* format;
        const char* arg;
        const char* printed;
    } cases[] = {
        {"Bad library %s", "ZRNLIB2.RES", "Bad library ZRNLIB2.RES\n"},
        {"Ends in a line feed %s\n", "x", "Ends in a line feed x\n"},
        // Only the format decides: a text argument ending in a line feed gets another.
        {"%s", "text\n", "text\n\n"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        fs::remove(out_path);
        // Without this the second case would find the first case's numbers in front of its own.
        fs::remove(trace_path);
        // The freopen happens in the child, so the test program keeps its own stdout. The empty
        // pattern accepts whatever the child writes to stderr.
        EXPECT_EXIT(
            {
                std::freopen(out_path.c_str(), "w", stdout);
                fatal_error(c.format, c.arg);
            },
            ::testing::ExitedWithCode(10), "")
            << c.format;
        EXPECT_EQ(read_file(out_path), c.printed) << c.format;
        EXPECT_EQ(read_file(trace_path), emergency_steps) << c.format;
    }
}

// The replaced step reports on stderr because that is the stream EXPECT_EXIT matches. Starting at
// 4 and expecting 5 shows that the earlier value is kept: a plain assignment of 1 would print 1.
TEST_F(FatalTest, FatalErrorSetsTheMfsFlagBeforeTheShutdown) {
    shutdown_register(SHUTDOWN_SOUND, [] {
        std::fprintf(stderr, "flag %d emergency %d\n", int(mfs_fatal_flag),
                     int(emergency_shutdown));
    });
    mfs_fatal_flag = 4;
    EXPECT_EXIT(fatal_error("stop"), ::testing::ExitedWithCode(10), "flag 5 emergency 1\n");
}

// The patterns are anchored at both ends, so the message must be all that reaches stderr, and
// stdout must stay empty. Unlike fatal_error, both exits run the full list of steps.
TEST_F(FatalTest, AllocFailedAndFrontendFatalOnTheErrorStream) {
    EXPECT_EXIT(
        {
            std::freopen(out_path.c_str(), "w", stdout);
            alloc_failed("diruruvi", 412);
        },
        ::testing::ExitedWithCode(10), "^Memory allocation failed at diruruvi, line 412\n$");
    EXPECT_EQ(read_file(out_path), "");
    EXPECT_EQ(read_file(trace_path), all_steps);

    fs::remove(trace_path);
    EXPECT_EXIT(
        {
            std::freopen(out_path.c_str(), "w", stdout);
            frontend_fatal("no screen");
        },
        ::testing::ExitedWithCode(1), "^FATAL ERROR, FRONTEND: no screen\n$");
    EXPECT_EQ(read_file(out_path), "");
    EXPECT_EQ(read_file(trace_path), all_steps);
}

// The lambda takes the place of step 2 and writes no number, so the file ends after 0 and 1. A
// second pass started by the nested fatal_error would append more.
TEST_F(FatalTest, FatalErrorDuringShutdownDoesNotShutDownAgain) {
    shutdown_register(SHUTDOWN_SOUND, [] { fatal_error("during shutdown"); });
    EXPECT_EXIT(
        {
            std::freopen(out_path.c_str(), "w", stdout);
            game_shutdown();
        },
        ::testing::ExitedWithCode(10), "");
    EXPECT_EQ(read_file(out_path), "during shutdown\n");
    EXPECT_EQ(read_file(trace_path), "0 1 ");  // the steps after it never ran
}

// If the handler came back from plat_poll, the text on stderr and exit code 3 would each fail the
// expectation.
TEST_F(FatalTest, CloseRequestEndsThroughTheShutdownWithCodeZero) {
    EXPECT_EXIT(
        {
            plat_set_close_handler(shutdown_on_close);
            plat_request_close();
            plat_poll();
            std::fputs("still running\n", stderr);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "^$");
    EXPECT_EQ(read_file(trace_path), all_steps);
}

TEST_F(FatalTest, ShutdownAndExitUsesTheGivenCode) {
    EXPECT_EXIT(shutdown_and_exit(7), ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(read_file(trace_path), all_steps);
}

}  // namespace
