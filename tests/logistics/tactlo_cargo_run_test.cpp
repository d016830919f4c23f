// The cargo and drone pages and the flight-status sub-screen in a whole run
// of the program: a career saved on the tactical computer, started with /R;
// a shuttle's cargo moved and unloaded, a drone taken aboard and its ore
// stored, and IC-1 given a mission, an engineer and a pilot with the mouse.
// The same clicks in-process leave the career as the operations called
// directly do, and show the pages' golden frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/random.h"
#include "logistics/flight_status.h"
#include "logistics/tactlo_cargo.h"
#include "logistics/tactlo_drone.h"
#include "player/craft_ops.h"
#include "player/player_stock.h"
#include "shell/handover.h"
#include "tests/logistics/tactlo_career.h"
#include "tests/logistics/tactlo_run.h"
#include "tests/support/platform_png.h"

namespace {

constexpr int START = 2500;

using TactloCargoRun = TactloRunTest;

TEST_F(TactloCargoRun, CargoDroneAndFlightStatusWithTheMouse) {
    // After unload-all, after store-all, and the flight status.
    const char* const frames[3] = {"refresh-000665.png", "refresh-000945.png", "last.png"};
    const uint32_t pinned[3] = {0x89289e82u, 0x7011376cu, 0xc78c4e78u};
    run_twice(prepare_cargo_career,
              "0 mouse 300 300\n" + cargo_career_clicks(START) + "18500 end\n", frames, pinned);
}

class TactloCargoInProcess : public TactloScreenTest {};

TEST_F(TactloCargoInProcess, TheClicksDoWhatTheOperationsDo) {
    prepare_cargo_career(p);
    game_srand(5);
    PLAYER* q = player_construct();
    player_new_game(q, 0);
    prepare_cargo_career(q);
    player_add_items(q, CARGO_CAREER_KIT, 3);
    player_add_items(q, CARGO_CAREER_FOOD, 4);
    q->shuttles[0].cargo[CARGO_CAREER_KIT] = 0;
    q->shuttles[0].cargo[CARGO_CAREER_FOOD] = 0;
    q->shuttles[0].carried_drone = CARGO_CAREER_DRONE;
    player_add_items(q, CARGO_CAREER_ORE[0], 6);
    player_add_items(q, CARGO_CAREER_ORE[1], 2);
    for (int i = 0; i < 5; ++i) {
        q->drones[CARGO_CAREER_DRONE].ore_kinds[i] = 9999;
        q->drones[CARGO_CAREER_DRONE].ore_amounts[i] = 0;
    }
    q->interceptors[0].mission = 1;
    crew_assign_duty(q, CARGO_CAREER_ENGINEER, 314);
    crew_assign_duty(q, pilot_place(CARGO_CAREER_PILOT), 302);

    using namespace tactlo_spots;
    run(SCREEN_TACTICAL, "0 mouse 300 300\n" + cargo_career_clicks(START) + leave(START + 15500),
        {{START + 5800,
          [&] {
              EXPECT_EQ(p->shuttles[0].cargo[CARGO_CAREER_KIT], 4);
              EXPECT_GOLDEN(golden_from_video(), "tactlo_shuttle_cargo", 0xf3cd4573u);
          }},
         {START + 6900,
          [&] {
              EXPECT_EQ(p->shuttles[0].cargo[CARGO_CAREER_FOOD], 0);
              EXPECT_EQ(tactlo_cargo_top, 0);
          }},
         {START + 9000, [&] { EXPECT_EQ(p->shuttles[0].carried_drone, CARGO_CAREER_DRONE); }},
         {START + 10300,
          [&] {
              EXPECT_EQ(tactlo_drone_shown, CARGO_CAREER_DRONE);
              EXPECT_GOLDEN(golden_from_video(), "tactlo_drone_ore", 0xe779d80fu);
          }},
         {START + 15300, [&] {
              EXPECT_EQ(portrait_shown, CARGO_CAREER_PILOT);
              EXPECT_GOLDEN(golden_from_video(), "flight_status_ic1", 0x3125bb1fu);
          }}});
    expect_same_career(p, q);
    player_delete(q);
}

}  // namespace
