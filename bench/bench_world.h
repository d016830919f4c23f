// The sample data set for the benchmarks that run the game's own frames:
// written once into a scratch directory, its libraries opened and the
// world's tables loaded as start-up loads them.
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
#include "scene/stars.h"
#include "shell/handover.h"
#include "tools/databuild/idx_writer.h"
#include "tools/databuild/sample.h"
#include "world/objclass.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/restart.h"

// False when the data set could not be written or read.
inline bool bench_sample_world_up() {
    static int ready = -1;
    if (ready >= 0) return ready == 1;
    ready = 0;
    bench_screen_up();
    bench_sine_table();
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
    MfsSetLimits(128, 0);
    for (int i = 0; i < LIB_SLOT_COUNT; ++i)
        if ((lib_ids[i] = MFS_INIT(0, library_file_names[i])) == 0) return false;
    lib_frontend = lib_headquarters = lib_tables = lib_ids[LIB_SLOT_FRONTEND];
    class_load("objclass.dat");
    if (!objects_load() || !connect_load() || !stations_load()) return false;
    craft_table_setup();
    static const auto tables = databuild::idx_sample_tables();
    for (size_t t = 0; t < tables.size(); ++t)
        idx_table_install(static_cast<IdxTable>(t), tables[t].second.data(),
                          tables[t].second.size());
    ready = 1;
    return true;
}

// The screen of the resolution with the standard palette, the clouds, the
// stars and a planet, as the flight frame finds them.
inline void bench_flight_screen(int32_t mode) {
    hires = mode;
    init_graph_mode();
    clip_reset();
    palette_load(nullptr, 0);
    init_gmap();
    clouds_init();
    stars_init();
    planet_init(Vec3{0, 0, 0}, 0x8000000);
}

// A new game's restart and launch from its headquarters station: gamer and
// the commanded craft set, in flight.
inline void bench_new_game_launched() {
    gamer = player_construct();
    player_new_game(gamer, 0);
    state_current = SCREEN_FLIGHT;
    commanded_craft = nullptr;
    flight_calls = flight_calls_default();
    restart();
    launch_from_station();
}
