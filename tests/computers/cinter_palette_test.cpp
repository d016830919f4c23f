#include "computers/cinter_palette.h"

#include "tests/computers/cinter_fixture.h"

namespace {

using Palette = CinterTest;

std::vector<uint8_t> dac_entry(int i) {
    std::vector<uint8_t> rgb(3);
    gk_dac_read(i, 1, rgb.data());
    return rgb;
}

// Every distinct value entry 1 of the DAC takes, seen at each poll.
std::vector<std::vector<uint8_t>> seen;
void watch_entry_1(void*) {
    const std::vector<uint8_t> now = dac_entry(1);
    if (seen.empty() || seen.back() != now) seen.push_back(now);
}

TEST_F(Palette, FadesStepOneRefreshApartThenSetTheTarget) {
    std::vector<uint8_t> target(768, 0);
    target[3] = 40, target[4] = 20, target[5] = 8;
    for (int steps : {-3, 0, 1}) {
        SCOPED_TRACE(steps);
        gk_dac_write(1, 1, std::vector<uint8_t>{0, 0, 0}.data());
        const uint32_t refreshes = plat_video_refresh_count();
        cinter_palette_fade(1, 1, steps, target.data());
        EXPECT_EQ(dac_entry(1), (std::vector<uint8_t>{40, 20, 8}));
        EXPECT_EQ(plat_video_refresh_count(), refreshes);  // at once
    }
    gk_dac_write(1, 1, std::vector<uint8_t>{0, 0, 0}.data());
    // Another start value beside it: each entry fades from its own.
    gk_dac_write(0, 1, std::vector<uint8_t>{60, 60, 60}.data());
    seen.clear();
    const int hook = plat_poll_hook_add(watch_entry_1, nullptr);
    const uint32_t refreshes = plat_video_refresh_count();
    cinter_palette_fade(1, 1, 4, target.data());
    plat_poll_hook_remove(hook);
    EXPECT_EQ(plat_video_refresh_count() - refreshes, 3u);
    // Each write waits for a refresh; the last step is followed by the
    // target at once, so a refresh shows the steps before it.
    EXPECT_EQ(seen, (std::vector<std::vector<uint8_t>>{{0, 0, 0}, {10, 5, 2}, {20, 10, 4}}));
    EXPECT_EQ(dac_entry(1), (std::vector<uint8_t>{40, 20, 8}));
    EXPECT_EQ(
        std::vector<uint8_t>(cinter_state.current_palette + 3, cinter_state.current_palette + 6),
        (std::vector<uint8_t>{40, 20, 8}));
    // To black: every entry.
    cinter_palette_fade(0, 256, 2, nullptr);
    std::vector<uint8_t> all(768);
    gk_dac_read(0, 256, all.data());
    EXPECT_EQ(all, std::vector<uint8_t>(768, 0));
}

TEST_F(Palette, RedFilterReachesTheDacButNotTheCurrentPalette) {
    std::vector<uint8_t> target(768, 0);
    target[4] = 63;  // colour 1 pure green
    cinter_state.palette_filter = cinter_palette_red_filter;
    for (int steps : {1, 5}) {
        cinter_palette_fade(0, 256, steps, target.data());
        EXPECT_EQ(dac_entry(1), (std::vector<uint8_t>{37, 0, 0}));
        EXPECT_EQ(cinter_state.current_palette[4], 63);
    }
}

TEST_F(Palette, FadesStayWithinTheDac) {
    // A heap target of exactly 768 bytes, so a read past it is seen.
    std::vector<uint8_t> target(768, 33);
    cinter_palette_fade(250, 10, 3, target.data());
    EXPECT_EQ(dac_entry(255), (std::vector<uint8_t>{33, 33, 33}));
    EXPECT_EQ(dac_entry(249), (std::vector<uint8_t>{0, 0, 0}));
    std::vector<uint8_t> start(768, 0), to(768, 20);
    cinter_palette_fade_steps(start.data() + 3 * 250, to.data() + 3 * 250, 2, 250, 10);
    EXPECT_EQ(cinter_palette_filter(to.data(), 300), cinter_palette_filter(to.data(), 256));
}

TEST_F(Palette, CyclesTurnAtBothEnds) {
    uint8_t table[5 * 3];
    for (int i = 0; i < 5; ++i)
        table[i * 3] = uint8_t(i), table[i * 3 + 1] = 0, table[i * 3 + 2] = 0;
    ColourCycle c{};
    cinter_cycle_init(&c, 200, 5, table, 1);
    std::vector<int> shown;
    for (int step = 0; step < 12; ++step) {
        const int32_t t = cinter_clock();
        while (cinter_clock() == t) plat_sleep_ms(1);
        cinter_cycle_step(&c);
        shown.push_back(dac_entry(200)[0]);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 1, 2}));

    // One entry shows it at every due step; none does nothing. Heap tables
    // of their exact size, so an overrun is seen.
    std::vector<uint8_t> one = {9, 8, 7};
    std::vector<uint8_t> empty_table(1, 5);
    ColourCycle single{}, none{};
    cinter_cycle_init(&single, 201, 1, one.data(), 0);
    cinter_cycle_init(&none, 202, 0, empty_table.data(), 0);
    for (int step = 0; step < 4; ++step) {
        cinter_cycle_step(&single);
        cinter_cycle_step(&none);
        EXPECT_EQ(dac_entry(201), one);
        EXPECT_EQ(dac_entry(202), (std::vector<uint8_t>{0, 0, 0}));
    }
}

TEST_F(Palette, ClockDividesTheTickCountAndNeverRunsBackwards) {
    open_library();
    start_sound();
    ASSERT_TRUE(sound_tick_registered());
    sound_tick_count = 800;
    EXPECT_EQ(cinter_clock(), 100);
    // The counter starts again from 0 while the quotient is small.
    sound_tick_count = 8000;
    const int32_t before = cinter_clock();
    sound_tick_count = 0;
    EXPECT_GT(cinter_clock(), before);
    // The 32-bit wrap of the counter.
    sound_tick_count = int32_t(0xFFFFFFF8u);
    const int32_t high = cinter_clock();
    EXPECT_EQ(high, 536870911 + 1573041);
    sound_tick_count = 16;
    const int32_t wrapped = cinter_clock();
    EXPECT_GT(wrapped, high);
    sound_tick_count = 24;
    EXPECT_EQ(cinter_clock(), wrapped + 1);
    // The tick counts inside the poll: a unit is 8 ticks of 157 a second.
    sound_tick_count = 0;
    cinter_clock_reset();
    plat_sleep_ms(1000);
    EXPECT_NEAR(cinter_clock(), 157 / 8, 1);
}

TEST_F(Palette, ClockRunsWithoutTheSoundTick) {
    ASSERT_FALSE(sound_tick_registered());
    const int32_t t = cinter_clock();
    int polls = 0;
    while (cinter_clock() == t && polls < 1000) {
        plat_sleep_ms(1);
        ++polls;
    }
    EXPECT_LE(polls, 52);
    EXPECT_EQ(cinter_clock(), t + 1);
}

}  // namespace
