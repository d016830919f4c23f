// A new game's first frame, in process on the sample data set as mkdata
// writes it: the player in flight with no commanded craft, so the frame
// restarts the world, launches the capital ship from its station and draws
// EARTHZ through the sample palette, with the stars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mfs.h"
#include "flight/flight_loop.h"
#include "gfx2d/palette.h"
#include "gfx2d/screen.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "scene/clouds.h"
#include "scene/sky.h"
#include "scene/view.h"
#include "shell/handover.h"
#include "tests/gfx2d/draw_fixture.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/temp_dir.h"
#include "tests/world/sample_game.h"
#include "tests/world/world_files.h"
#include "tools/databuild/sample.h"
#include "world/approach.h"
#include "world/dynobject.h"
#include "world/object_names.h"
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
    {
        TempDir dir;
        ASSERT_TRUE(databuild::write_sample_data(dir.path()));
        mfs_reset();
        mfs_fatal_flag = 0;
        MfsSetLimits(128, 0);
        for (int i = 0; i < LIB_SLOT_COUNT; ++i) {
            lib_ids[i] = MFS_INIT(0, library_file_names[i]);
            ASSERT_NE(lib_ids[i], 0) << library_file_names[i];
        }
        lib_frontend = lib_headquarters = lib_tables = lib_ids[LIB_SLOT_FRONTEND];
        ASSERT_NO_FATAL_FAILURE(sample_game_begin());
        // What start-up prepares for the renderer.
        palette_load(nullptr, 0);
        clouds_init();
        stars_init();
        planet_init(Vec3{0, 0, 0}, 0x8000000);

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

        EXPECT_EQ(calls,
                  (std::vector<std::string>{"restart", "launch_from_station", "scene_render"}));
        ASSERT_EQ(commanded_craft, &craft_table[CRAFT_CAPITAL_SHIP]);
        CraftRecord* ship = commanded_craft;
        EXPECT_STREQ(ship->region->name, "EARTHZ");
        EXPECT_FALSE(setup_options[SETUP_HANDOVER] & START_LAUNCH_FROM_STATION);
        EXPECT_EQ(auto_sequence, SEQUENCE_DEPARTURE);
        // The station is in the region, and the ship starts a million units
        // farther out from the planet than the station and a million to its
        // side, facing outward; the launch's camera looks at the ship from
        // ahead and to its side (its random choice here: 2), so the station,
        // about 0.3 pixels across at that distance, lies just past the right
        // edge of the picture. The frame shows the ship among the stars.
        const WorldObject* station = nullptr;
        for (const WorldObject* o = ship->region->objects; o; o = o->next)
            if (std::string(object_display_name(o)) == "RUZORIHQ") station = o;
        ASSERT_NE(station, nullptr);
        const int64_t dx = int64_t(ship->position.x) - station->position.x;
        const int64_t dy = int64_t(ship->position.y) - station->position.y;
        EXPECT_NEAR(double(dx * dx + dy * dy), 2e12, 1e10);
        EXPECT_EQ(view_kind, VIEW_EXTERNAL);
        EXPECT_EQ(camera_yaw, 0xA000);
        EXPECT_GOLDEN(drawn, "new_game_earthz", 0xf29ff088u);

        flight_calls = flight_calls_default();
        sample_game_end();
        planet_free();
        world_tables_free();
        mfs_reset();
        file_shutdown();
    }
    plat_reset_for_tests();
}

}  // namespace
