// The Logistix in a whole run of the program: a career saved on screen 18,
// started with /R, the power, cargo and systems pages used with the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/paths.h"
#include "core/random.h"
#include "player/player_files.h"
#include "player/player_record.h"
#include "shell/handover.h"
#include "tests/logistics/logistix_career.h"
#include "tests/player/idx_fixture.h"
#include "tests/shell/shell_run.h"
#include "tests/support/platform_png.h"

namespace {

// Refreshes every half second: 17 after the jettison, 31 after the order.
constexpr int AFTER_JETTISON = 17, AFTER_ORDER = 31;
constexpr uint32_t AFTER_JETTISON_CHECKSUM = 0x2cac8516u;
constexpr uint32_t AFTER_ORDER_CHECKSUM = 0x851814eeu;

using LogistixRun = ShellRunTest;

TEST_F(LogistixRun, PowerCargoAndARepairOrderWithTheMouse) {
    save_new_career(5, [](PLAYER* p) {
        prepare_logistix_career(p);
        state_previous = SCREEN_LOGISTIX;  // the screen to resume
    });
    state_previous = SCREEN_FLIGHT;
    std::vector<uint32_t> checksums;
    for (int pass = 0; pass < 2; ++pass) {
        std::filesystem::remove_all(dir / "frames");
        const RunResult r =
            run("/R /D2", "0 mouse 300 300\n" + logistix_career_clicks(1500) + "16500 end\n",
                "ORBITANE_DUMP=frames ORBITANE_DUMP_EVERY=35");
        ASSERT_EQ(r.code, 0) << r.err;
        const std::vector<std::string> log = split_lines(read_text(dir / "debug.txt"));
        EXPECT_NE(std::find(log.begin(), log.end(), "Initiailising frontend with 18"), log.end());
        for (int n : {AFTER_JETTISON, AFTER_ORDER}) {
            char name[32];
            std::snprintf(name, sizeof name, "refresh-%06d.png", n * 35);
            TestPicture picture;
            ASSERT_TRUE(test_png_read((dir / "frames" / name).string(), &picture)) << name;
            checksums.push_back(test_picture_checksum(picture));
        }
    }
    EXPECT_EQ(checksums[0], checksums[2]) << "the same frames in two runs";
    EXPECT_EQ(checksums[1], checksums[3]);
    EXPECT_EQ(checksums[0], AFTER_JETTISON_CHECKSUM) << std::hex << checksums[0];
    EXPECT_EQ(checksums[1], AFTER_ORDER_CHECKSUM) << std::hex << checksums[1];
}

}  // namespace
