// A new game's first frame, in process on the sample data: the player in
// flight with no commanded craft, so the frame restarts the world, launches
// the capital ship from its station and draws EARTHZ.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flight/flight_loop.h"
#include "gfx2d/screen.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "scene/view.h"
#include "shell/handover.h"
#include "tests/gfx2d/draw_fixture.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/golden.h"
#include "tests/world/sample_game.h"
#include "tests/world/world_files.h"
#include "world/approach.h"
#include "world/dynobject.h"
#include "world/region.h"
#include "world/restart.h"

namespace {

std::vector<std::string> calls;
GoldenFrame drawn;

void record_restart() {
    calls.push_back("restart");
    restart();
}
void record_launch() {
    calls.push_back("launch_from_station");
    launch_from_station();
}
void record_render() {
    calls.push_back("scene_render");
    scene_render();
    drawn = golden_from_back_buffer();
    flight_exit = 1;  // one frame is enough
}

TEST(NewGameFrame, RestartsLaunchesAndDrawsEarthz) {
    scene_test::load_sine_table();
    ASSERT_TRUE(plat_init());
    draw_setup(0);
    WorldFiles files(sample_world_with_missions());
    ASSERT_NO_FATAL_FAILURE(sample_game_begin());
    player_new_game(gamer, 0);
    state_current = SCREEN_FLIGHT;
    commanded_craft = nullptr;

    flight_calls = flight_calls_default();
    flight_calls.message_line_draw = [](int32_t, int32_t, int32_t, int32_t) { return 0; };
    flight_calls.sound_update = [](const Matrix34&) {};
    flight_calls.sound_update_ship_loops = [](CraftRecord*) {};
    flight_calls.control_update = [](int32_t) {};
    flight_calls.flight_keys = [] {};
    flight_calls.restart = record_restart;
    flight_calls.launch_from_station = record_launch;
    flight_calls.scene_render = record_render;
    flight_loop();

    EXPECT_EQ(calls, (std::vector<std::string>{"restart", "launch_from_station", "scene_render"}));
    ASSERT_EQ(commanded_craft, &craft_table[CRAFT_CAPITAL_SHIP]);
    EXPECT_STREQ(commanded_craft->region->name, "EARTHZ");
    EXPECT_FALSE(setup_options[SETUP_HANDOVER] & START_LAUNCH_FROM_STATION);
    // The launch hands the view to the external camera behind the ship, which
    // faces away from the station it starts beside: the frame shows the ship.
    EXPECT_EQ(view_kind, VIEW_EXTERNAL);
    EXPECT_EQ(camera_external, 1);
    EXPECT_GOLDEN(drawn, "new_game_earthz", 0xbb253e32u);

    flight_calls = flight_calls_default();
    sample_game_end();
    plat_reset_for_tests();
}

}  // namespace
