// The crew computers in a whole run of the program: a career saved on the
// crew roster, started with /R, the roster's menu, the tactical computer's
// personnel page and the medibay used with the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "shell/handover.h"
#include "tests/logistics/crew_career.h"
#include "tests/shell/shell_run.h"
#include "tests/support/platform_png.h"

namespace {

using CrewRun = ShellRunTest;

TEST_F(CrewRun, RosterTacticalPersonnelAndMedibayWithTheMouse) {
    save_new_career(5, [](PLAYER* p) {
        prepare_crew_career(p);
        state_previous = SCREEN_ROSTER;  // the screen to resume
    });
    state_previous = SCREEN_FLIGHT;
    // Refreshes every half second: the service record, the pilot's row
    // after the second click, and the medibay after the heal.
    const char* const frames[3] = {"refresh-000070.png", "refresh-001015.png", "last.png"};
    const uint32_t pinned[3] = {0xea7a0adeu, 0x9c5c869cu, 0x66d39cb8u};
    std::vector<uint32_t> checksums;
    for (int pass = 0; pass < 2; ++pass) {
        std::filesystem::remove_all(dir / "frames");
        const RunResult r =
            run("/R /D2", "0 mouse 300 300\n" + crew_career_clicks(1500) + "22000 end\n",
                "ORBITANE_DUMP=frames ORBITANE_DUMP_EVERY=35");
        ASSERT_EQ(r.code, 0) << r.err;
        const std::vector<std::string> log = split_lines(read_text(dir / "debug.txt"));
        EXPECT_NE(std::find(log.begin(), log.end(), "Initiailising frontend with 11"), log.end());
        for (const char* name : frames) {
            TestPicture picture;
            ASSERT_TRUE(test_png_read((dir / "frames" / name).string(), &picture)) << name;
            checksums.push_back(test_picture_checksum(picture));
        }
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(checksums[k], checksums[k + 3]) << "the same frames in two runs: " << frames[k];
        EXPECT_EQ(checksums[k], pinned[k]) << frames[k] << " " << std::hex << checksums[k];
    }
}

}  // namespace
