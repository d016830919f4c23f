// The tactical logistics screen in a whole run of the program: a career
// saved on the tactical computer, started with /R; the lost shuttle replaced,
// a marine put aboard it and a weapon mount loaded with the mouse. The same
// clicks in-process leave the career as the operations called directly do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/random.h"
#include "player/craft_ops.h"
#include "player/player_stock.h"
#include "shell/handover.h"
#include "tests/logistics/tactlo_career.h"
#include "tests/shell/shell_run.h"
#include "tests/support/platform_png.h"

namespace {

constexpr int START = 2500;

using TactloRun = ShellRunTest;

TEST_F(TactloRun, ReplaceAShuttleCrewItAndLoadAMount) {
    // The notice, the crew page after the assignment, and the weapons page.
    const char* const frames[3] = {"refresh-000525.png", "refresh-000875.png", "last.png"};
    const uint32_t pinned[3] = {0xe347dcccu, 0x7002240eu, 0x03e67f75u};
    std::vector<uint32_t> checksums;
    for (int pass = 0; pass < 2; ++pass) {
        // The first run saved the career it changed: each starts afresh.
        save_new_career(5, [](PLAYER* p) {
            prepare_tactlo_career(p);
            state_previous = SCREEN_TACTICAL;  // the screen to resume
        });
        state_previous = SCREEN_FLIGHT;
        std::filesystem::remove_all(dir / "frames");
        const RunResult r =
            run("/R /D2", "0 mouse 300 300\n" + tactlo_career_clicks(START) + "21000 end\n",
                "ORBITANE_DUMP=frames ORBITANE_DUMP_EVERY=35 ORBITANE_TRACE=trace" +
                    std::to_string(pass) + ".txt");
        ASSERT_EQ(r.code, 0) << r.err;
        const std::vector<std::string> log = split_lines(read_text(dir / "debug.txt"));
        EXPECT_NE(std::find(log.begin(), log.end(), "Initiailising frontend with 19"), log.end());
        for (const char* name : frames) {
            TestPicture picture;
            ASSERT_TRUE(test_png_read((dir / "frames" / name).string(), &picture)) << name;
            checksums.push_back(test_picture_checksum(picture));
        }
    }
    EXPECT_TRUE(read_text(dir / "trace0.txt") == read_text(dir / "trace1.txt"))
        << "the same trace in two runs";
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(checksums[k], checksums[k + 3]) << "the same frames in two runs: " << frames[k];
        EXPECT_EQ(checksums[k], pinned[k]) << frames[k] << " " << std::hex << checksums[k];
    }
}

class TactloInProcess : public TactloScreenTest {};

TEST_F(TactloInProcess, TheClicksDoWhatTheOperationsDo) {
    prepare_tactlo_career(p);
    // The same career, changed by the operations themselves.
    game_srand(5);
    PLAYER* q = player_construct();
    player_new_game(q, 0);
    prepare_tactlo_career(q);
    shuttle_init(&q->shuttles[TACTLO_CAREER_SHUTTLE], TACTLO_CAREER_SHUTTLE);
    q->shuttles[TACTLO_CAREER_SHUTTLE].carried_atv = NO_CARRIED_CRAFT;
    shuttle_stow(q, TACTLO_CAREER_SHUTTLE);
    player_add_items(q, 225, -1);
    crew_assign_duty(q, TACTLO_CAREER_MARINE, 327 + TACTLO_CAREER_SHUTTLE);
    q->weapon_mounts[TACTLO_CAREER_MOUNT] = TACTLO_CAREER_WEAPON;
    player_add_items(q, TACTLO_CAREER_WEAPON, -1);

    run(SCREEN_TACTICAL, "0 mouse 300 300\n" + tactlo_career_clicks(START) + leave(START + 18000),
        {});
    std::vector<uint8_t> got(PLAYER_IMAGE_SIZE), want(PLAYER_IMAGE_SIZE);
    player_image_write(p, got.data());
    player_image_write(q, want.data());
    size_t first_difference = 0;
    while (first_difference < got.size() && got[first_difference] == want[first_difference])
        ++first_difference;
    EXPECT_EQ(first_difference, got.size()) << "the images differ from byte " << first_difference;
    for (int i = 0; i < ROSTER_PLACES; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(crew_duty(p, i), crew_duty(q, i));
        EXPECT_EQ(crew_flags(p, i), crew_flags(q, i));
        EXPECT_EQ(crew_member(p, i)->destination_id, crew_member(q, i)->destination_id);
    }
    player_delete(q);
}

}  // namespace
