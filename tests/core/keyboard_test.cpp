/*
 * Feeds raw keyboard scan bytes to keyboard_isr and checks the held-key table, the shift state and
 * the queue of key codes that result. Most tests run in a fixture that reinstalls the handler, and
 * send bytes directly or inject keys through the platform and poll. All of them share the global
 * keyboard_state, so keyboard_open is also the reset between cases. The Ctrl+Alt+Del tests end the
 * process, so they run as death tests in a child.
 */
#include "core/keyboard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "core/fatal.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/testsupport.h"

namespace {

// Pops until the 0 that key_queue_pop returns for an empty queue, so a queued 0 would end the list
// early.
std::vector<int32_t> drain_queue() {
    std::vector<int32_t> codes;
    while (int32_t c = key_queue_pop()) codes.push_back(c);
    return codes;
}

void feed(const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) keyboard_isr(b);
}

class KeyboardTest : public ::testing::Test {
   protected:
    void SetUp() override {
        plat_init();
        plat_reset_for_tests();
        // The handler has to be out first, because opening while it is installed keeps the
        // existing installation.
        keyboard_close();
        // Must be set before the open, which installs nothing while this is 0.
        keyhandler_enabled = 1;
        keyboard_open();
    }
    void TearDown() override {
        keyboard_close();
        // One test clears the switch; putting it back keeps that from reaching later tests.
        keyhandler_enabled = 1;
    }
};

struct ScanCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<int32_t> queued;
    // Only the listed entries are checked; an empty list checks none.
    std::vector<std::pair<int, int>> table;  // (scan, key_down_state) afterwards
    uint8_t shift_state;
};

TEST_F(KeyboardTest, ScanByteSequences) {
    // A code is the scan code plus 100 times the shift state at the press, with shift as 1, alt as
    // 2 and ctrl as 4. Alt, ctrl, Q gives 56, then 29 + 200 = 229, then 16 + 600 = 616. The top
    // bit of a byte means release, so 0x9E releases 30, and the prefix 0xE0 acts as a release of
    // 0x60, entry 96. Either shift key puts 1 in entry 42, where other held keys have 255.
    const ScanCase cases[] = {
        {"typematic repeats queue one code", {0x1E, 0x1E, 0x1E, 0x1E}, {30}, {{30, 255}}, 0},
        {"release clears the entry", {0x1E, 0x9E}, {30}, {{30, 0}}, 0},
        {"press again after release", {0x1E, 0x9E, 0x1E}, {30, 30}, {{30, 255}}, 0},
        {"release of a key never pressed", {0x9E}, {}, {{30, 0}}, 0},
        {"shift then A", {0x2A, 0x1E, 0x9E, 0xAA}, {42, 130}, {{42, 0}, {30, 0}}, 0},
        {"right shift then A", {0x36, 0x1E}, {54, 130}, {{42, 1}, {54, 255}}, 1},
        {"ctrl S", {0x1D, 0x1F}, {29, 431}, {{29, 255}}, 4},
        {"alt, ctrl, Q", {0x38, 0x1D, 0x10}, {56, 229, 616}, {{56, 255}, {29, 255}}, 6},
        {"shift held through a release of A", {0x2A, 0x1E, 0x9E, 0x1E}, {42, 130, 130}, {}, 1},
        {"grey up arrow", {0xE0, 0x48, 0xE0, 0xC8}, {72}, {{72, 0}, {96, 0}}, 0},
        {"0xE0 clears entry 96", {0x60, 0xE0, 0x4B}, {96, 75}, {{96, 0}, {75, 255}}, 0},
        {"right ctrl is ctrl", {0xE0, 0x1D, 0x1F}, {29, 431}, {{29, 255}}, 4},
        {"pause arrives as ctrl + num lock",
         {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5},
         {29, 469},
         {{29, 0}, {69, 0}, {97, 0}},
         0},
        {"del without alt", {0x1D, 0x53}, {29, 483}, {{83, 255}}, 4},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        keyboard_open();
        feed(c.bytes);
        // The raw byte is kept, release bit included.
        EXPECT_EQ(keyboard_state.last_scan, c.bytes.back());
        EXPECT_EQ(keyboard_state.shift_state, c.shift_state);
        for (auto [scan, state] : c.table)
            EXPECT_EQ(key_down_state(scan), state) << "scan " << scan;
        EXPECT_EQ(drain_queue(), c.queued);
    }
}

TEST_F(KeyboardTest, EleventhPressIsDroppedButHeld) {
    const uint8_t keys[11] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16};
    for (uint8_t k : keys) keyboard_isr(k);
    // The queue holds ten codes and a full one refuses the newest, yet the table is still updated
    // for key 16.
    EXPECT_EQ(keyboard_state.queue_count, KEY_QUEUE_SIZE);
    EXPECT_EQ(key_down_state(16), 255);
    EXPECT_EQ(drain_queue(), (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(KeyboardTest, QueueIsARingInOrder) {
    // Passing seven codes through first moves the ring's positions on without leaving anything
    // queued.
    for (int i = 1; i <= 7; ++i) key_queue_push(i);
    EXPECT_EQ(drain_queue().size(), 7u);
    // The next ten wrap around the end of the ring.
    for (int i = 101; i <= 112; ++i) key_queue_push(i);
    std::vector<int32_t> expected;
    // Twelve were pushed into ten places, so 111 and 112 are lost.
    for (int i = 101; i <= 110; ++i) expected.push_back(i);
    EXPECT_EQ(drain_queue(), expected);
    EXPECT_EQ(key_queue_pop(), 0);
}

TEST_F(KeyboardTest, KeyDownStateOutsideTheTableReadsReleased) {
    for (int32_t scan : {-1, 128, 255, 100000}) EXPECT_EQ(key_down_state(scan), 0) << scan;
}

TEST_F(KeyboardTest, OpenForgetsQueueAndHeldKeys) {
    feed({0x2A, 0x1E});
    keyboard_open();
    EXPECT_EQ(key_queue_pop(), 0);
    EXPECT_EQ(key_down_state(42), 0);
    EXPECT_EQ(key_down_state(30), 0);
    EXPECT_EQ(keyboard_state.shift_state, 0);
    EXPECT_EQ(keyboard_state.last_scan, 0);
}

TEST_F(KeyboardTest, InstallAndCloseBalanceLocksAndRestoreTheHandler) {
    // The fixture has already opened the keyboard; closing it gives the handler and lock balance
    // without an installation as the baseline.
    keyboard_close();
    PlatKeyHandler before = plat_keyboard_handler();
    long balance = plat_mem_lock_balance();
    keyboard_open();
    EXPECT_TRUE(keyboard_installed());
    EXPECT_EQ(plat_keyboard_handler(), keyboard_isr);
    EXPECT_GT(plat_mem_lock_balance(), balance);
    keyboard_open();  // a second open keeps one installation
    keyboard_close();
    EXPECT_FALSE(keyboard_installed());
    EXPECT_EQ(plat_keyboard_handler(), before);
    EXPECT_EQ(plat_mem_lock_balance(), balance);
    keyboard_close();  // twice is harmless
    EXPECT_EQ(plat_mem_lock_balance(), balance);
    EXPECT_EQ(plat_keyboard_handler(), before);
}

TEST_F(KeyboardTest, KeysFromThePlatformReachTheQueue) {
    plat_inject_key(42, false, true);
    plat_inject_key(30, false, true);
    plat_inject_key(30, false, false);
    plat_inject_key(72, true, true);
    for (int i = 0; i < 5; ++i) plat_poll();
    // Shift is never released, so the up arrow comes out as 72 + 100.
    EXPECT_EQ(drain_queue(), (std::vector<int32_t>{42, 130, 172}));
    EXPECT_EQ(key_down_state(42), 1);
    EXPECT_EQ(key_down_state(72), 255);
}

TEST_F(KeyboardTest, SwitchKInstallsNothing) {
    // The fixture's installation must go before the switch is cleared, since the flag is tested on
    // opening.
    keyboard_close();
    keyhandler_enabled = 0;
    keyboard_open();
    EXPECT_FALSE(keyboard_installed());
    EXPECT_NE(plat_keyboard_handler(), keyboard_isr);
    plat_inject_key(30, false, true);
    for (int i = 0; i < 5; ++i) plat_poll();
    EXPECT_EQ(key_queue_pop(), 0);
    EXPECT_EQ(key_down_state(30), 0);
    EXPECT_TRUE(plat_bios_key_waiting());  // the computer screens read these
}

// Writes to stderr because that is the stream EXPECT_EXIT matches.
void report_shutdown() {
    std::fputs("orderly shutdown ran\n", stderr);
}

TEST(KeyboardDeathTest, CtrlAltDelEndsThroughTheShutdownWithCodeZero) {
    const std::vector<std::vector<uint8_t>> orders = {
        {0x1D, 0x38, 0x53},
        {0x38, 0x1D, 0x53},
        {0xE0, 0x38, 0xE0, 0x1D, 0xE0, 0x53},  // the grey keys of the same names
    };
    for (const auto& bytes : orders) {
        // The exit code 3 is reached only if feed returns, and then fails the expected code 0.
        EXPECT_EXIT(
            {
                keyhandler_enabled = 1;
                keyboard_open();
                shutdown_register(SHUTDOWN_LOG_LINE, report_shutdown);
                feed(bytes);
                std::fputs("still running\n", stderr);
                std::exit(3);
            },
            ::testing::ExitedWithCode(0), "orderly shutdown ran");
    }
}

// Runs as a shutdown step, so the handler is entered again while the first shutdown is still under
// way.
void press_ctrl_alt_del_again() {
    feed({0x1D, 0x38, 0x53});
}
void report_later_step() {
    std::fputs("later step ran\n", stderr);
}

// If the nested press ended the process at once, the later step's line would be missing from
// stderr.
TEST(KeyboardDeathTest, CtrlAltDelDuringTheShutdownDoesNotCutItShort) {
    EXPECT_EXIT(
        {
            keyhandler_enabled = 1;
            keyboard_open();
            shutdown_register(SHUTDOWN_LOG_LINE, press_ctrl_alt_del_again);
            shutdown_register(SHUTDOWN_PROFILE_CLOSE, report_later_step);
            feed({0x1D, 0x38, 0x53});
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "later step ran");
}

}  // namespace
