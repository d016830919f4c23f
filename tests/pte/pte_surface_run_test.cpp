// An interceptor flying over the sample planet's surface, the game run in
// process in a subprocess on mkdata's data set: a new game, the restart into
// EARTHZ, IC-1 launched, commanded and put on EARTHS, then the flight loop's
// frames for some virtual minutes with LEFT held for a while from the
// headless input script. The terrain log, the frames at the first surface
// frame, the first crossing into another cell and the first reload, and a
// per-step trace of the craft's position, local cell and ground height are
// pinned, and two runs give the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/keyboard.h"
#include "core/mfs.h"
#include "flight/flight_loop.h"
#include "gfx2d/palette.h"
#include "gfx2d/screen.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "pte/pte_game.h"
#include "pte/pte_lifecycle.h"
#include "pte/pte_log.h"
#include "pte/pte_view.h"
#include "scene/clouds.h"
#include "scene/sky.h"
#include "scene/stars.h"
#include "scene/view.h"
#include "shell/handover.h"
#include "tests/gfx2d/draw_fixture.h"
#include "tests/pte/pte_log_text.h"
#include "tests/scene/scene_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/golden_text.h"
#include "tests/support/temp_dir.h"
#include "tests/world/sample_game.h"
#include "tests/world/world_files.h"
#include "tools/databuild/sample.h"
#include "tools/databuild/world_writer.h"
#include "world/approach.h"
#include "world/command.h"
#include "world/launch_dock.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/restart.h"

namespace {

constexpr int FRAMES = 1500;  // 150 s at one step a frame
// Throttle up, boost (the grave key) from 5 s to 60 s, LEFT from 20 s to 24 s.
const char* const INPUT =
    "500 press KP_PLUS\n3500 release KP_PLUS\n5000 press GRAVE\n20000 press LEFT\n"
    "24000 release LEFT\n60000 release GRAVE\n";

// What the child leaves in its directory: trace.txt, the three frames as
// frame_<n>.raw (width, height, pixels, palette) and pte.log.
FILE* trace = nullptr;
int frames_seen = 0;
int32_t last_cell[2] = {-1, -1};
int32_t first_origin[2] = {0, 0};
bool crossed = false, reloaded = false;
int32_t entered = -1;

void save_frame(const char* name) {
    const GoldenFrame f = golden_from_back_buffer();
    std::ofstream out(name, std::ios::binary);
    const int32_t size[2] = {f.width, f.height};
    out.write(reinterpret_cast<const char*>(size), sizeof size);
    out.write(reinterpret_cast<const char*>(f.pixels.data()), std::streamsize(f.pixels.size()));
    out.write(reinterpret_cast<const char*>(f.dac.data()), std::streamsize(f.dac.size()));
}

void render() {
    scene_render();
    ++frames_seen;
    const int32_t cx = pte_view.position[0] >> 19, cy = pte_view.position[1] >> 19;
    if (pte_entered_region >= 0 && entered < 0) {
        entered = pte_entered_region;
        first_origin[0] = surface_origin[0];
        first_origin[1] = surface_origin[1];
        save_frame("frame_1.raw");
    } else if (entered >= 0 && !crossed && (cx != last_cell[0] || cy != last_cell[1])) {
        crossed = true;
        save_frame("frame_2.raw");
    } else if (entered >= 0 && !reloaded &&
               (surface_origin[0] != first_origin[0] || surface_origin[1] != first_origin[1])) {
        reloaded = true;
        save_frame("frame_3.raw");
    }
    last_cell[0] = cx;
    last_cell[1] = cy;
    if (frames_seen >= FRAMES) flight_exit = 1;
}

// After each step's sequences: the craft's position, its local cell and the
// ground height under it.
void step_trace() {
    approach_update();
    const CraftRecord* c = commanded_craft;
    if (!c || !trace) return;
    const Vec3 p = c->position;
    const Vec3 l = pteGameToLocal(p);
    std::fprintf(trace, "%d %d %d %d %d %d\n", p.x, p.y, p.z, l.x >> 19, l.y >> 19,
                 pteGroundHeight(p));
}

// The run itself, in the child: its directory holds the data set.
[[noreturn]] void fly(int32_t mode) {
    scene_test::load_sine_table();
    setenv("PTELOG", "1", 1);
    setenv("ORBITANE_INPUT", "input.txt", 1);
    if (!plat_init()) std::exit(2);
    keyboard_open();  // the script's keys reach the flight controls
    draw_setup(mode);
    mfs_reset();
    mfs_fatal_flag = 0;
    MfsSetLimits(128, 0);
    for (int i = 0; i < LIB_SLOT_COUNT; ++i) lib_ids[i] = MFS_INIT(0, library_file_names[i]);
    lib_frontend = lib_headquarters = lib_tables = lib_ids[LIB_SLOT_FRONTEND];
    sample_game_begin();
    palette_load(nullptr, 0);
    clouds_init();
    stars_init();
    planet_init(Vec3{0, 0, 0}, 0x8000000);
    setup_options[SETUP_VISIBILITY] = 1;  // 40.0
    pteGameInit();
    player_new_game(gamer, 0);
    state_current = SCREEN_FLIGHT;
    restart();
    // As the first frame would.
    setup_options[SETUP_HANDOVER] =
        int16_t(setup_options[SETUP_HANDOVER] & ~START_LAUNCH_FROM_STATION);
    launch_from_station();
    CraftRecord* ship = &craft_table[CRAFT_CAPITAL_SHIP];
    CraftRecord* ic = &craft_table[CRAFT_IC1];
    // The sample interceptor flies without a throttle; here the keys give it one.
    object_types[databuild::SAMPLE_INTERCEPTOR].flags |= 0x8;
    if (!craft_launch(ic, ship)) std::exit(3);
    craft_take_command(CRAFT_IC1);
    Region* earthz = &region_table[databuild::SAMPLE_REGION_EARTHZ];
    ic->static_at = &earthz->statics[0];  // EARTH
    craft_enter_surface();
    if (!ic->region || std::string(ic->region->name) != "EARTHS") std::exit(4);
    auto_sequence = 0;  // the ship's departure is not the interceptor's
    trace = std::fopen("trace.txt", "w");
    flight_calls = flight_calls_default();
    flight_calls.message_line_draw = [](int32_t, int32_t, int32_t, int32_t) { return 0; };
    flight_calls.sound_update = [](const Matrix34&) {};
    flight_calls.sound_update_ship_loops = [](CraftRecord*) {};
    flight_calls.scene_render = render;
    flight_calls.approach_update = step_trace;
    flight_loop();
    std::fclose(trace);
    if (pte_log) std::fflush(pte_log);
    std::exit(crossed && reloaded ? 0 : 5);
}

struct SurfaceRun {
    std::string log, trace;
    GoldenFrame frames[3];
};

GoldenFrame read_frame(const TempDir& dir, int n) {
    const std::string bytes = dir.read("frame_" + std::to_string(n) + ".raw");
    GoldenFrame f;
    if (bytes.size() < 8) return f;
    int32_t size[2];
    std::memcpy(size, bytes.data(), sizeof size);
    f.width = size[0];
    f.height = size[1];
    const size_t pixels = size_t(f.width) * size_t(f.height);
    if (bytes.size() != 8 + pixels + 768) return f;
    f.pixels.assign(bytes.begin() + 8, bytes.begin() + 8 + long(pixels));
    f.dac.assign(bytes.begin() + 8 + long(pixels), bytes.end());
    return f;
}

SurfaceRun run(int32_t mode) {
    SurfaceRun r;
    TempDir dir;
    EXPECT_TRUE(databuild::write_sample_data(dir.path()));
    dir.write("input.txt", INPUT);
    EXPECT_EXIT(fly(mode), testing::ExitedWithCode(0), "");
    r.log = pte_log_folded(pte_log_without_addresses(dir.read("pte.log")));
    r.trace = dir.read("trace.txt");
    for (int i = 0; i < 3; ++i) r.frames[i] = read_frame(dir, i + 1);
    return r;
}

TEST(PteSurfaceRun, AnInterceptorFliesOverTheSamplePlanet) {
    const SurfaceRun low = run(0);
    EXPECT_NE(low.log.find("$EPP$  Entering Physical Planet: earths\n"), std::string::npos);
    expect_golden_text("pte", "surface_run.log", low.log);
    expect_golden_text("pte", "surface_run_trace.txt", low.trace);
    const uint32_t low_frames[3] = {0x025c262fu, 0xc21ea69cu, 0xc4530ab1u};
    const char* const names[3] = {"surface_first", "surface_crossed", "surface_reloaded"};
    for (int i = 0; i < 3; ++i)
        EXPECT_GOLDEN(low.frames[i], std::string(names[i]) + "_lores", low_frames[i]);
    const SurfaceRun again = run(0);
    EXPECT_EQ(again.log, low.log);
    EXPECT_EQ(again.trace, low.trace);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(golden_checksum(again.frames[i]), golden_checksum(low.frames[i]));
    const SurfaceRun high = run(1);
    EXPECT_EQ(high.log, low.log);
    const uint32_t high_frames[3] = {0x3111a7b1u, 0x0f4cc853u, 0x92a468d9u};
    for (int i = 0; i < 3; ++i)
        EXPECT_GOLDEN(high.frames[i], std::string(names[i]) + "_hires", high_frames[i]);
}

}  // namespace
