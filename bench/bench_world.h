// The sample world for the flight loop's benchmarks: mkdata's data set
// written once into a scratch directory, then its libraries opened and the
// world's tables loaded as start-up loads them, or the game's whole start-up
// run; and a new game started in flight with the capital ship launched from
// the headquarters station.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "core/mfs.h"
#include "flight/flight_loop.h"
#include "gfx2d/clip.h"
#include "gfx2d/palette.h"
#include "gfx2d/poly.h"
#include "gfx2d/screen.h"
#include "player/craft_table.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "scene/clouds.h"
#include "scene/sky.h"
#include "scene/view.h"
#include "shell/handover.h"
#include "shell/startup.h"
#include "tools/databuild/idx_writer.h"
#include "tools/databuild/sample.h"
#include "world/objclass.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/restart.h"

// mkdata's data set written once into a scratch directory, made the
// current one.
inline bool bench_sample_directory_up() {
    static int ready = -1;
    if (ready >= 0) return ready == 1;
    ready = 0;
    struct Scratch {
        std::string path = (std::filesystem::temp_directory_path() / "orbitane-XXXXXX").string();
        ~Scratch() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static Scratch dir;
    if (!mkdtemp(dir.path.data()) || !databuild::write_sample_data(dir.path)) return false;
    std::filesystem::current_path(dir.path);
    ready = 1;
    return true;
}

inline bool bench_sample_world_up() {
    static int ready = -1;
    if (ready >= 0) return ready == 1;
    ready = 0;
    bench_screen_up();
    bench_sine_table();
    if (!bench_sample_directory_up()) return false;
    MfsSetLimits(128, 0);
    for (int i = 0; i < LIB_SLOT_COUNT; ++i)
        if ((lib_ids[i] = MFS_INIT(0, library_file_names[i])) == 0) return false;
    lib_frontend = lib_headquarters = lib_tables = lib_ids[LIB_SLOT_FRONTEND];
    class_load("objclass.dat");
    if (!objects_load() || !connect_load() || !stations_load()) return false;
    craft_table_setup();
    databuild::idx_sample_tables_install();
    ready = 1;
    return true;
}

// The game's own start-up on the sample data set, headless: every module
// up as the program brings it up (an error ends the program).
inline bool bench_game_started() {
    static int ready = -1;
    if (ready >= 0) return ready == 1;
    ready = 0;
    setenv("ORBITANE_VIDEO", "headless", 1);
    if (!bench_sample_directory_up() || !plat_init()) return false;
    static char name[] = "orbitane";
    static char* argv[] = {name, nullptr};
    hires = 0;
    commanded_craft = nullptr;
    if (init(1, argv) != 1) return false;
    ready = 1;
    return true;
}

// The screen in the resolution and a new game in flight: the world rebuilt
// and the capital ship launched from the headquarters station (the
// departure sequence running).
inline void bench_new_game_in_flight(int32_t resolution) {
    hires = resolution;
    init_graph_mode();
    clip_reset();
    palette_load(nullptr, 0);
    init_gmap();
    clouds_init();
    stars_init();
    planet_init(Vec3{0, 0, 0}, 0x8000000);
    if (!gamer) gamer = player_construct();
    player_new_game(gamer, 0);
    state_current = SCREEN_FLIGHT;
    commanded_craft = nullptr;
    flight_calls = flight_calls_default();
    restart();
    launch_from_station();
}

// One frame and one step of the flight loop each iteration; every 50 frames
// again() (untimed) sets the scene up again, so the frames measured stay
// those of the scene.
inline void bench_fly(benchmark::State& state, void (*again)()) {
    int frames = 0;
    for (auto _ : state) {
        flight_frame_render(1);
        flight_step(1);
        benchmark::ClobberMemory();
        if (++frames == 50) {
            state.PauseTiming();
            frames = 0;
            again();
            state.ResumeTiming();
        }
    }
}

// Ends the game bench_new_game_in_flight started.
inline void bench_game_down() {
    commanded_craft = nullptr;
    player_delete(gamer);
    gamer = nullptr;
    planet_free();
    state_current = 0;
}
