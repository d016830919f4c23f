// The 3D library's timer, video mode, mouse and line on the virtual clock.
#include "platform/gkit.h"
#include "platform/video.h"
#include "tests/pte/pte_fixture.h"

namespace {

// Drives the library's timer, video mode, mouse and line functions on a virtual clock that
// plat_sleep_ms moves forward. The timer tests install, change the rate and remove, reading the
// count in between. The video and mouse tests first set the game's own mode, because the library's
// calls to end a mode or switch off the mouse must also work when it has started neither.
class V3dMachine : public PteTest {};

TEST_F(V3dMachine, TimerAt72HzPassesOnAtTheSystemRate) {
    timer_remove();  // nothing installed: nothing happens
    EXPECT_FALSE(timer_installed());
    EXPECT_EQ(timer_divisor(), 65536);
    timer_install(72);
    EXPECT_EQ(timer_divisor(), 16555);
    plat_sleep_ms(10000);
    EXPECT_NEAR(double(timer_get_ticks()), 720.0, 2.0);
    // Each tick counts for its divisor, and each full 65536 is one pass-on: 720 * 16555 / 65536 =
    // 181.9, so 181.
    EXPECT_EQ(timer_pass_ons(), uint32_t(uint64_t(timer_get_ticks()) * 16555 / 65536));
    EXPECT_EQ(timer_pass_ons(), 181u);
    // A second install keeps the count and only changes the rate.
    timer_install(100);
    EXPECT_EQ(timer_divisor(), 11920);
    EXPECT_GE(timer_get_ticks(), 720u);
    timer_remove();
    EXPECT_FALSE(timer_installed());
    EXPECT_EQ(timer_divisor(), 65536);
    uint32_t ticks = timer_get_ticks();
    plat_sleep_ms(1000);
    EXPECT_EQ(timer_get_ticks(), ticks);
}

TEST_F(V3dMachine, TimerDivisorIsHeldToTheCountersRange) {
    struct Case {
        int32_t rate;
        int32_t divisor;
    };
    // The divisor is about 1.192 million over the rate. Rate 18 would give some 66200 and is held
    // to 65536; a million would give 1 and is raised to 12.
    const Case cases[] = {{0, 65536},  {-5, 65536},   {18, 65536},
                          {19, 62738}, {1000000, 12}, {99336, 12}};
    timer_install(72);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        timer_set_rate(c.rate);
        EXPECT_EQ(timer_divisor(), c.divisor);
    }
    // On the PC's timer chip a count of 0 stands for 65536.
    timer_set_divisor(0);
    EXPECT_EQ(timer_divisor(), 65536);
}

TEST_F(V3dMachine, TickCounterWrapsAfterItsLastValue) {
    timer_install(1000);
    timer_set_ticks(0xFFFFFFF1u);
    plat_sleep_ms(2);
    // A plain 32-bit wrap would take 15 more ticks, but 2 ms at 1000 Hz give about two, so the
    // counter starts again earlier.
    EXPECT_LT(timer_get_ticks(), 3u);
}

TEST_F(V3dMachine, ModeReportPauseAndTextModeOnlyAfterIt) {
    gk_mode_set(PLAT_MODE_640x480);
    gfx_set_mode(0);  // the library set no mode: the game's stays
    EXPECT_EQ(plat_video_mode_get(), PLAT_MODE_640x480);
    testing::internal::CaptureStdout();
    uint32_t start = plat_ticks_ms();
    EXPECT_EQ(gfx_set_mode(PLAT_MODE_320x200), 1);
    uint32_t took = plat_ticks_ms() - start;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "SVGA chipset:  VESA\nvideo memory:  320 kilobytes\nSVGA version:  1.00\n");
    EXPECT_GE(took, 2000u);
    EXPECT_LT(took, 2100u);
    EXPECT_EQ(plat_video_mode_get(), PLAT_MODE_320x200);
    EXPECT_EQ(plat_video_bank(), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(gfx_set_mode(PLAT_MODE_640x480), 1);  // already set: nothing more
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // A mode set by the library stays until 0 ends it; a request for another one succeeds without
    // effect.
    EXPECT_EQ(plat_video_mode_get(), PLAT_MODE_320x200);
    EXPECT_EQ(gfx_set_mode(0), 1);
    EXPECT_EQ(plat_video_mode_get(), PLAT_MODE_TEXT);
    EXPECT_FALSE(gfx_mode_is_set());
    testing::internal::CaptureStdout();
    EXPECT_EQ(gfx_set_mode(77), 0);  // no such mode
    // The text is read only to end the capture, which would otherwise stay open after this test.
    testing::internal::GetCapturedStdout();
}

TEST_F(V3dMachine, MouseOffLeavesTheGamesMouseAlone) {
    gk_mode_set(PLAT_MODE_640x480);
    gk_mouse_show(true);
    gfx_mouse_off();
    EXPECT_FALSE(gfx_mouse_is_on());
    EXPECT_EQ(gfx_mouse_on(), 1);
    EXPECT_TRUE(gfx_mouse_is_on());
    gfx_mouse_off();
    EXPECT_FALSE(gfx_mouse_is_on());
}

TEST_F(V3dMachine, LineThroughTheKit) {
    gk_mode_set(PLAT_MODE_320x200);
    v3dDrawLine(10, 20, 14, 20, 9);
    // Both end points are drawn, five pixels from 10 to 14.
    for (int x = 10; x <= 14; ++x) EXPECT_EQ(gk_pixel(x, 20), 9);
    EXPECT_EQ(gk_pixel(15, 20), 0);
}

}  // namespace
