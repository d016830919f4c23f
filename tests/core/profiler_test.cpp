/*
 * Exercises the stage profiler through globals: a test sets render_stage, lets clock ticks arrive
 * during plat_sleep_ms or calls profile_tick itself, then reads profile_counters. Where the tick
 * is installed and removed, plat_mem_lock_balance has to return to its starting value. The chart
 * test fills counters by hand, calls profile_draw and scans the back buffer for label pixels.
 * Because these globals outlive a test, the fixture resets the profiler's own state before each
 * one.
 */
#include "core/profiler.h"

#include <gtest/gtest.h>

#include <vector>

#include "flight/profiler_draw.h"
#include "gfx2d/clip.h"
#include "gfx2d/screen.h"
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
        // Closing the profiler keeps the counts, so they have to be zeroed by hand or one test's
        // ticks would leak into the next.
        for (int32_t& c : profile_counters) c = 0;
        render_stage = RENDER_STAGE_OTHER;
    }
    void TearDown() override { profile_close(); }
    // Comparing this sum with one stage's counter shows that no other stage was credited with a
    // tick.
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
    // A second holds 18 whole ticks, and a 19th when it starts just before one falls due.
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
    // The balance with one tick installed; a second installation by profile_open would raise it
    // further.
    long on = plat_mem_lock_balance();
    profile_open();
    EXPECT_EQ(plat_mem_lock_balance(), on);
    render_stage = RENDER_STAGE_HUD;
    plat_sleep_ms(1000);
    // Two installed ticks would count about 36 in this second.
    EXPECT_LE(profile_counters[RENDER_STAGE_HUD], 19);
    profile_close();
    EXPECT_EQ(plat_mem_lock_balance(), balance);
}

TEST_F(ProfilerTest, StageOutsideTheTableIsNotCounted) {
    // Stage 20 is the last valid index, so these are the nearest values on either side of the
    // table and the two int16_t extremes. The direct call needs neither the clock nor a profiler
    // that is switched on.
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

// Rows of the back buffer that hold a pixel of the label colour.
std::vector<bool> label_rows() {
    // Sized for the tallest mode, so rows below the current screen stay false and results from
    // both modes compare with the same blank vector.
    std::vector<bool> rows(SCREEN_MAX_HEIGHT);
    for (int32_t y = 0; y < screen_height; ++y)
        for (int32_t x = 0; x < screen_width; ++x)
            if (row_table[y][x] == 15) rows[y] = true;
    return rows;
}

TEST_F(ProfilerTest, ChartLabelsOneLineAStageInBothResolutions) {
    struct Case {
        int32_t hires, step, text_rows;
    };
    for (const Case& c : {Case{0, 6, 5}, Case{1, 12, 7}}) {
        SCOPED_TRACE(c.hires);
        hires = c.hires;
        init_graph_mode();
        clip_reset();
        // Labels left from an earlier drawing would otherwise be found by the scan.
        clear_back_buffer(0);
        profile_draw();  // all counters 0: nothing at all
        EXPECT_EQ(label_rows(), std::vector<bool>(SCREEN_MAX_HEIGHT));

        // Two stages get counts, yet the loop below expects a label for each stage, including
        // those at zero.
        profile_counters[RENDER_STAGE_OTHER] = 5;
        profile_counters[RENDER_STAGE_DRAWGRP] = 15;
        profile_draw();
        std::vector<bool> rows = label_rows();
        for (int i = 0; i < PROFILE_STAGE_COUNT; ++i) {
            bool any = false;
            // One lit row is enough, since a glyph need not touch each text row. With step 6,
            // stage 2 owns rows 12 to 17: its text lies in 12 to 16 and row 17 must stay blank.
            for (int r = 0; r < c.text_rows; ++r) any = any || rows[i * c.step + r];
            EXPECT_TRUE(any) << "no label for stage " << i;
            for (int r = c.text_rows; r < c.step; ++r)
                EXPECT_FALSE(rows[i * c.step + r]) << "stage " << i << " row " << r;
        }
        for (int32_t y = PROFILE_STAGE_COUNT * c.step; y < screen_height; ++y)
            EXPECT_FALSE(rows[y]) << "row " << y;
        // The next pass begins by checking that zero counters draw nothing.
        for (int32_t& n : profile_counters) n = 0;
    }
    hires = 0;
    init_graph_mode();
}

}  // namespace
