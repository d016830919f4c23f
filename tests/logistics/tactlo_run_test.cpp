// The tactical logistics screen in a whole run of the program: a career
// saved on the tactical computer, started with /R; the lost shuttle replaced,
// a marine put aboard it and a weapon mount loaded with the mouse. The same
// clicks in-process leave the career as the operations called directly do.
#include "tests/logistics/tactlo_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/random.h"
#include "player/craft_ops.h"
#include "player/player_stock.h"
#include "shell/handover.h"
#include "tests/logistics/tactlo_career.h"
#include "tests/support/platform_png.h"

namespace {

constexpr int START = 2500;

using TactloRun = TactloRunTest;

TEST_F(TactloRun, ReplaceAShuttleCrewItAndLoadAMount) {
    // The notice, the crew page after the assignment, and the weapons page.
    const char* const frames[3] = {"refresh-000525.png", "refresh-000875.png", "last.png"};
    const uint32_t pinned[3] = {0xe347dcccu, 0x7002240eu, 0x03e67f75u};
    run_twice(prepare_tactlo_career,
              "0 mouse 300 300\n" + tactlo_career_clicks(START) + "21000 end\n", frames, pinned);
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
    expect_same_career(p, q);
    player_delete(q);
}

}  // namespace
