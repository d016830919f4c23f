#include "core/profiler.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/process.h"
#include "platform/testsupport.h"

namespace {

class ProfilerTest : public ::testing::Test {
   protected:
    void SetUp() override {
        plat_init();
        plat_reset_for_tests();
        profile_close();
        profile_paused = 0;
        for (int32_t& c : profile_counters) c = 0;
        render_stage = RENDER_STAGE_OTHER;
    }
    void TearDown() override { profile_close(); }
    int32_t total() {
        int32_t t = 0;
        for (int32_t c : profile_counters) t += c;
        return t;
    }
};

TEST_F(ProfilerTest, StageNames) {
    EXPECT_STREQ(profile_stage_names[0], "OTHER");
    EXPECT_STREQ(profile_stage_names[RENDER_STAGE_TEXT], "TEXT");
    EXPECT_STREQ(profile_stage_names[RENDER_STAGE_DEPTH_SORT], "DEPTH SORT");
    EXPECT_STREQ(profile_stage_names[20], "PTE");
    EXPECT_EQ(RENDER_STAGE_PTE, 20);
}

TEST_F(ProfilerTest, CountsTheRunningStageOnTheClockTick) {
    long balance = plat_mem_lock_balance();
    profile_toggle();
    EXPECT_EQ(profile_enabled, 1);
    EXPECT_EQ(profile_shown, 1);
    EXPECT_TRUE(profile_tick_installed());
    render_stage = RENDER_STAGE_FILLG;
    plat_sleep_ms(1000);
    // About 18.2 ticks a second.
    EXPECT_GE(profile_counters[RENDER_STAGE_FILLG], 18);
    EXPECT_LE(profile_counters[RENDER_STAGE_FILLG], 19);
    EXPECT_EQ(total(), profile_counters[RENDER_STAGE_FILLG]);
    profile_paused = 1;
    plat_sleep_ms(1000);
    EXPECT_EQ(total(), profile_counters[RENDER_STAGE_FILLG]);
    profile_paused = 0;
    profile_toggle();
    EXPECT_EQ(profile_enabled, 0);
    EXPECT_FALSE(profile_tick_installed());
    EXPECT_EQ(plat_mem_lock_balance(), balance);
}

TEST_F(ProfilerTest, OffAndOnClearsTheCountersCloseAndOpenKeepsThem) {
    profile_toggle();
    profile_counters[3] = 7;
    profile_toggle();
    EXPECT_EQ(profile_counters[3], 7);  // switching off keeps them for a look
    profile_toggle();
    EXPECT_EQ(profile_counters[3], 0);

    // The configuration screen closes and opens again: the counts stay, and
    // the profiler comes back switched off.
    profile_counters[3] = 9;
    profile_close();
    profile_open();
    EXPECT_EQ(profile_counters[3], 9);
    EXPECT_EQ(profile_enabled, 0);
    EXPECT_FALSE(profile_tick_installed());
}

TEST_F(ProfilerTest, OpenWhileOnKeepsOneTick) {
    long balance = plat_mem_lock_balance();
    profile_toggle();
    long on = plat_mem_lock_balance();
    profile_open();
    EXPECT_EQ(plat_mem_lock_balance(), on);
    render_stage = RENDER_STAGE_HUD;
    plat_sleep_ms(1000);
    EXPECT_LE(profile_counters[RENDER_STAGE_HUD], 19);
    profile_close();
    EXPECT_EQ(plat_mem_lock_balance(), balance);
}

TEST_F(ProfilerTest, StageOutsideTheTableIsNotCounted) {
    for (int16_t stage : {int16_t{-1}, int16_t{21}, int16_t{32767}, int16_t{-32768}}) {
        render_stage = stage;
        profile_tick(nullptr);
    }
    EXPECT_EQ(total(), 0);
    render_stage = 20;
    profile_tick(nullptr);
    EXPECT_EQ(profile_counters[20], 1);
}

TEST_F(ProfilerTest, DrawingIsNotCountedAndUnpausesAfter) {
    profile_toggle();
    profile_draw();  // all counters 0: nothing drawn
    EXPECT_EQ(profile_paused, 0);
    profile_counters[0] = 5;
    profile_counters[9] = 15;
    profile_draw();
    EXPECT_EQ(profile_paused, 0);
    EXPECT_EQ(render_stage, RENDER_STAGE_OTHER);
}

}  // namespace
