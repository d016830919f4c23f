// The tactical scope as a person uses it: the test flight, headless, at
// 640x480; Alt+S opens the scope on null space with the pointer at the
// centre over the ship, a left click on empty space zooms in there, a right
// click zooms out, Esc opens the panel, and its buttons turn the camera
// window on, the grid off and the simulation to Hold. Followed through the
// loop's trace and the dumped frames, the same in two runs.
#include <gtest/gtest.h>

#include "tests/shell/shell_run.h"
#include "tests/support/platform_png.h"

namespace {

// Each click comes after the pointer stands at its point, so the press is no
// drag. The panel's buttons: Cam On at (151, 32), Grid at (193, 50), Hold
// at (193, 32).
const char* const scope_script =
    "1000 key A\n"
    "1500 press LALT\n"
    "1600 key S\n"
    "1700 release LALT\n"
    "2500 mouse 480 360\n"
    "3000 click 480 360\n"
    "4000 click 480 360 right\n"
    "5000 key ESC\n"
    "5500 click 151 32\n"
    "6500 click 193 50\n"
    "7500 click 193 32\n"
    "10000 end\n";

enum StepField {
    S_STEP = 0,
    S_MINUTES = 1,
    S_MINUTE_MS = 2,
    S_PAUSED = 48,
    S_VIEW_KIND = 51,
    S_FIELDS = 106
};
constexpr int VIEW_TACTICAL = 10;
constexpr long long ALT_S_MS = 1600, HOLD_MS = 7500, STEP_MS = 100;

// The end: the panel with "Cam Off" and "Update", no grid, and the camera
// window's empty box, looked at before it was pinned.
constexpr uint32_t LAST_CHECKSUM = 0x53cc33d9u;

class ScopeRun : public ShellRunTest {
   protected:
    RunResult fly(const std::string& trace, const std::string& frames) {
        return run("/OTESTOBJ.3D", scope_script,
                   "ORBITANE_TRACE=" + trace + " ORBITANE_DUMP=" + frames +
                       " ORBITANE_DUMP_EVERY=35 OBJTEX=objtex");
    }
};

TEST_F(ScopeRun, OpenZoomPanelCameraGridAndHold) {
    const RunResult r = fly("trace1.txt", "frames1");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto steps = trace_lines(read_text(dir / "trace1.txt"), size_t(S_FIELDS));
    ASSERT_GT(steps.size(), 90u);

    // The scope's view from the step that took Alt+S on, to the end.
    size_t opened = 0;
    while (opened < steps.size() && steps[opened][S_VIEW_KIND] != VIEW_TACTICAL) ++opened;
    ASSERT_LT(opened, steps.size()) << "the scope never opened";
    EXPECT_GE(steps[opened][S_STEP] * STEP_MS, ALT_S_MS);
    EXPECT_LE(steps[opened][S_STEP] * STEP_MS, ALT_S_MS + STEP_MS);
    for (size_t i = opened; i < steps.size(); ++i)
        EXPECT_EQ(steps[i][S_VIEW_KIND], VIEW_TACTICAL) << i;
    // Hold: paused from the click on, the world's clock standing still.
    size_t held = 0;
    while (held < steps.size() && steps[held][S_PAUSED] == 0) ++held;
    ASSERT_LT(held, steps.size()) << "Hold never paused";
    EXPECT_GE(steps[held][S_STEP] * STEP_MS, HOLD_MS);
    EXPECT_LT(steps[held][S_STEP] * STEP_MS, HOLD_MS + 500);
    EXPECT_GT(steps.size() - held, 20u);
    for (size_t i = held; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i][S_PAUSED], 1) << i;
        EXPECT_EQ(steps[i][S_MINUTES], steps[held][S_MINUTES]) << i;
        EXPECT_EQ(steps[i][S_MINUTE_MS], steps[held][S_MINUTE_MS]) << i;
    }
    EXPECT_NE(steps[0][S_MINUTE_MS], steps[held][S_MINUTE_MS]);  // it ran before

    TestPicture last;
    ASSERT_TRUE(test_png_read((dir / "frames1" / "last.png").string(), &last));
    EXPECT_EQ(test_picture_checksum(last), LAST_CHECKSUM)
        << "the end: checksum 0x" << std::hex << test_picture_checksum(last);

    ASSERT_EQ(fly("trace2.txt", "frames2").code, 0);
    EXPECT_GE(expect_two_runs_alike(), 20);
}

}  // namespace
