/*
 * Drives the timer service from the virtual clock and checks how often events run and what the
 * emulated timer chip would read. Tests register plain callbacks that count their calls, move time
 * by polling or by a jump, and compare the counts with rate times elapsed time. A jump needs a
 * call to run the events that fell due. The fastest registered event sets the chip's period, and
 * the interrupt and channel counts follow from that period.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/sos_timer.h"
#include "platform/testsupport.h"

namespace {

// Callbacks take no arguments, so their counters have to live outside the fixture. SetUp clears
// them, since they outlast each test.
int fast_calls = 0;
int slow_calls = 0;
int self_removing_calls = 0;
int self_removing_handle = -1;
void fast_event() {
    ++fast_calls;
}
void slow_event() {
    ++slow_calls;
}
void self_removing_event() {
    ++self_removing_calls;
    // Reads the handle that registration stored, so the event must be registered with this same
    // variable before time moves on.
    sos_timer_event_remove(self_removing_handle);
}

class AudioTimer : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        plat_reset_for_tests();
        fast_calls = slow_calls = self_removing_calls = 0;
        ASSERT_EQ(sos_timer_init(SOS_TIMER_DOS_RATE), SOS_TIMER_OK);
    }
    void TearDown() override {
        sos_timer_shutdown();
        plat_reset_for_tests();
    }
    // Timer counts since the period was set, as the joystick reads them.
    static uint64_t timestamp() {
        uint64_t p = sos_timer_period();
        return uint64_t(sos_timer_interrupt_count()) * p + (p - sos_timer_channel0_count());
    }
};

TEST_F(AudioTimer, EventsRunAtTheirRatesOverAVirtualSecond) {
    int fast = -1, slow = -1;
    ASSERT_EQ(sos_timer_event_register(157, fast_event, &fast), SOS_TIMER_OK);
    ASSERT_EQ(sos_timer_event_register(60, slow_event, &slow), SOS_TIMER_OK);
    EXPECT_NE(fast, slow);
    for (int ms = 1; ms <= 1000; ++ms) {
        plat_poll();  // one virtual millisecond; the service runs as a poll hook
        // Runs are rate times time, rounded down: 157 * 0.5 = 78.5 gives 78, and 60 * 0.5 gives
        // exactly 30.
        if (ms == 500) {
            EXPECT_EQ(fast_calls, 78);
            EXPECT_EQ(slow_calls, 30);
        }
        // One millisecond short of the second, 156.8 and 59.9 runs are due, so the last run of
        // each comes exactly at 1000 ms.
        if (ms == 999) {
            EXPECT_EQ(fast_calls, 156);
            EXPECT_EQ(slow_calls, 59);
        }
    }
    EXPECT_EQ(fast_calls, 157);
    EXPECT_EQ(slow_calls, 60);

    // A stretch without polls is made up at the next one.
    plat_advance_ms(2000);
    sos_timer_run_due();
    // One second of polls plus two of jump: three times the rate, with no run lost or doubled.
    EXPECT_EQ(fast_calls, 3 * 157);
    EXPECT_EQ(slow_calls, 3 * 60);

    sos_timer_event_remove(slow);
    plat_advance_ms(1000);
    sos_timer_run_due();
    EXPECT_EQ(fast_calls, 4 * 157);
    EXPECT_EQ(slow_calls, 3 * 60);
}

// With no events the period is the one given at init. Removing the fastest event must slow the
// chip to the next fastest, not straight back to the idle period.
TEST_F(AudioTimer, PeriodFollowsTheFastestEvent) {
    EXPECT_EQ(sos_timer_period(), 0xFF00u);
    int slow = -1, fast = -1;
    ASSERT_EQ(sos_timer_event_register(60, slow_event, &slow), SOS_TIMER_OK);
    EXPECT_EQ(sos_timer_period(), 19886u);  // 1193180 / 60, rounded
    ASSERT_EQ(sos_timer_event_register(157, fast_event, &fast), SOS_TIMER_OK);
    // 1193180 / 157 is 7599.87, which shows rounding to the nearest count and not down.
    EXPECT_EQ(sos_timer_period(), 7600u);
    sos_timer_event_remove(fast);
    EXPECT_EQ(sos_timer_period(), 19886u);
    sos_timer_event_remove(slow);
    EXPECT_EQ(sos_timer_period(), 0xFF00u);
    sos_timer_shutdown();
    EXPECT_EQ(sos_timer_period(), 65536u);
    EXPECT_EQ(sos_timer_init(0), SOS_TIMER_OK);  // 0 is the chip's 65536
    EXPECT_EQ(sos_timer_period(), 65536u);
}

TEST_F(AudioTimer, InterruptCountAndChannelCountMakeARunningTimestamp) {
    int fast = -1;
    ASSERT_EQ(sos_timer_event_register(157, fast_event, &fast), SOS_TIMER_OK);
    struct Point {
        uint32_t ms;  // since the period was set
        uint32_t interrupts;
        uint32_t channel0;
    };
    // 1193180 counts a second: 1193 after 1 ms, 11931 after 10 ms (one
    // reload of 7600 and 4331 into the next), 1193180 after a second.
    const Point points[] = {
        {0, 0, 7600},
        {1, 0, 7600 - 1193},
        {10, 1, 7600 - 4331},
        {1000, 156, 7600 - 7580},
    };
    uint32_t at = 0;
    for (const Point& p : points) {
        // Points hold absolute times and the clock moves by differences, so only the step from the
        // last point is added.
        plat_advance_ms(p.ms - at);
        at = p.ms;
        SCOPED_TRACE(p.ms);
        EXPECT_EQ(sos_timer_interrupt_count(), p.interrupts);
        EXPECT_EQ(sos_timer_channel0_count(), p.channel0);
    }
    EXPECT_EQ(timestamp(), 1193180u);
    // Monotonic from one millisecond to the next, through every reload.
    uint64_t last = timestamp();
    for (int i = 0; i < 50; ++i) {
        plat_advance_ms(1);
        uint64_t now = timestamp();
        EXPECT_GT(now, last);
        // A reading of 0 would give the same timestamp as the full count after the next reload, so
        // the range is 1 to the period.
        EXPECT_GE(sos_timer_channel0_count(), 1u);
        EXPECT_LE(sos_timer_channel0_count(), 7600u);
        last = now;
    }
}

TEST_F(AudioTimer, RegistrationErrorsAndRemovalInsideAnEvent) {
    int h = -1;
    EXPECT_EQ(sos_timer_event_register(0, fast_event, &h), SOS_TIMER_ERR_BAD_RATE);
    EXPECT_EQ(sos_timer_event_register(SOS_TIMER_INPUT_HZ + 1, fast_event, &h),
              SOS_TIMER_ERR_BAD_RATE);
    EXPECT_EQ(sos_timer_event_register(60, nullptr, &h), SOS_TIMER_ERR_BAD_ARGUMENT);
    EXPECT_EQ(sos_timer_event_register(60, fast_event, nullptr), SOS_TIMER_ERR_BAD_ARGUMENT);
    // Refused registrations took no slot, so the whole table can still be filled. Slow events of
    // rate 1 do, as no time passes.
    for (int i = 0; i < SOS_TIMER_MAX_EVENTS; ++i)
        ASSERT_EQ(sos_timer_event_register(1, fast_event, &h), SOS_TIMER_OK);
    EXPECT_EQ(sos_timer_event_register(1, fast_event, &h), SOS_TIMER_ERR_FULL);
    // Handles just outside the table on both sides are ignored.
    sos_timer_event_remove(-1);
    sos_timer_event_remove(SOS_TIMER_MAX_EVENTS);
    sos_timer_shutdown();
    EXPECT_EQ(sos_timer_event_register(60, fast_event, &h), SOS_TIMER_ERR_NOT_STARTED);

    // An event that removes itself runs once, even when many runs were due.
    ASSERT_EQ(sos_timer_init(SOS_TIMER_DOS_RATE), SOS_TIMER_OK);
    ASSERT_EQ(sos_timer_event_register(157, self_removing_event, &self_removing_handle),
              SOS_TIMER_OK);
    // At 157 Hz about 15 runs are due after 100 ms. The removal in the first must cancel the rest,
    // and the second call must find nothing left.
    plat_advance_ms(100);
    sos_timer_run_due();
    sos_timer_run_due();
    EXPECT_EQ(self_removing_calls, 1);
}

}  // namespace
