// The target lists as a person uses them: the test flight, headless, on the
// bridge picture at 640x480; a debug wing of the player's own race comes in,
// the TACSCAN display's menu leads through Targets and Friendly to the list
// of the wing's craft, and choosing the first selects it. Followed through
// the loop's trace (its last field, the place of the selected object in the
// contact list) and the dumped frames, the same in two runs.
#include <gtest/gtest.h>

#include "tests/shell/shell_run.h"
#include "tests/support/platform_png.h"

namespace {

// Each menu opens with its first item under the pointer, moved up where the
// menu would reach past the screen's bottom: TACSCAN Menu at (300, 400) has
// Targets one row below; Tactical Targets, clamped, shows Friendly at
// y 384, and the Friendly list opens with its first craft there.
const char* const targets_script =
    "1000 key A\n"
    "2000 key F1\n"
    "3000 key F1\n"
    "4000 press LSHIFT\n"
    "4000 press LALT\n"
    "+100 key G\n"
    "+100 release LALT\n"
    "+0 release LSHIFT\n"
    "5000 click 300 400\n"  // the TACSCAN screen: its menu, Hide under the pointer
    "6000 click 300 409\n"  // Targets: Tactical Targets
    "7000 click 300 384\n"  // Friendly: the list
    "8000 click 300 384\n"  // its first craft
    "9000 end\n";

enum StepField { S_PAUSED = 48, S_SELECTED_CONTACT = 105, S_FIELDS = 106 };

std::vector<std::vector<long long>> steps_of(const std::string& text) {
    return trace_lines(text, size_t(S_FIELDS));
}

// The refresh at 7.5 s (70 a second): the Friendly list open; and the last.
constexpr int FRIENDLY_LIST_REFRESH = 525;
constexpr uint32_t FRIENDLY_LIST_CHECKSUM = 0xcbf50b3fu, LAST_CHECKSUM = 0x0ae2d638u;

class TargetsRun : public ShellRunTest {
   protected:
    RunResult fly(const std::string& trace, const std::string& frames) {
        return run("/D2 /OTESTOBJ.3D", targets_script,
                   "ORBITANE_TRACE=" + trace + " ORBITANE_DUMP=" + frames +
                       " ORBITANE_DUMP_EVERY=35 OBJTEX=objtex");
    }
    uint32_t checksum_of(const std::string& frames, const char* name) {
        TestPicture p;
        EXPECT_TRUE(test_png_read((dir / frames / name).string(), &p)) << name;
        return test_picture_checksum(p);
    }
};

TEST_F(TargetsRun, AFriendlyCraftChosenFromTheTacscanMenu) {
    const RunResult r = fly("trace1.txt", "frames1");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string text = read_text(dir / "trace1.txt");
    const auto steps = steps_of(text);
    ASSERT_GT(steps.size(), 60u);
    // Nothing is selected until the last click; then the chosen craft, the
    // first friendly contact, which the wing's coming made the list's first.
    size_t chosen = 0;
    while (chosen < steps.size() && steps[chosen][S_SELECTED_CONTACT] == -1) ++chosen;
    ASSERT_LT(chosen, steps.size()) << "nothing was selected";
    EXPECT_GT(chosen, 40u);
    for (size_t i = chosen; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i][S_SELECTED_CONTACT], 0) << i;
        EXPECT_EQ(steps[i][S_PAUSED], 0) << i;
    }
    EXPECT_EQ(steps[chosen - 1][S_PAUSED], 1);

    char name[32];
    std::snprintf(name, sizeof name, "refresh-%06d.png", FRIENDLY_LIST_REFRESH);
    const uint32_t list = checksum_of("frames1", name);
    EXPECT_EQ(list, FRIENDLY_LIST_CHECKSUM) << "the Friendly list: checksum " << std::hex << list;
    const uint32_t last = checksum_of("frames1", "last.png");
    EXPECT_EQ(last, LAST_CHECKSUM) << "the end: checksum " << std::hex << last;

    ASSERT_EQ(fly("trace2.txt", "frames2").code, 0);
    EXPECT_TRUE(frames_and_trace("frames1", "trace1.txt") ==
                frames_and_trace("frames2", "trace2.txt"))
        << "the two runs differ";
}

}  // namespace
