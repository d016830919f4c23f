// The terrain engine's surface frame on the sample planet: the viewer moving
// inside one cell (integer work only), and crossing into another cell every
// frame (the mesh refilled, the window filled and its objects placed) at
// R = 3, 8 and 13; the terrain mesh drawn with its textures at 320 x 200 and
// 640 x 480, in ms per frame; one ground height; each beside a 640x480 frame
// copy, the reference.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_view.h"
#include "core/mfs.h"
#include "flight/tacscope_region.h"
#include "player/setup_file.h"
#include "pte/pte_game.h"
#include "pte/pte_lifecycle.h"
#include "pte/pte_view.h"
#include "pte/terrain_mesh.h"
#include "scene/draw_grp.h"
#include "scene/view.h"
#include "tools/databuild/sample.h"
#include "tools/databuild/world_writer.h"
#include "world/model_group.h"
#include "world/objclass.h"
#include "world/objtypes.h"
#include "world/placement.h"
#include "world/region.h"

namespace {

Region* surface = nullptr;
Matrix34 camera{};

void set_up() {
    static bool done = false;
    if (done) return;
    done = true;
    bench_view_mode(0);
    const std::string dir =
        (std::filesystem::temp_directory_path() / "orbitane-pte-surface-bench").string();
    std::filesystem::remove_all(dir);
    databuild::write_sample_data(dir);
    std::filesystem::current_path(dir);
    MfsSetLimits(128, 0);
    for (int i = 0; i < LIB_SLOT_COUNT; ++i) lib_ids[i] = MFS_INIT(0, library_file_names[i]);
    class_load("objclass.dat");
    objects_load();
    connect_load();
    setenv("AUTOGEN", "0", 1);
    setup_options[SETUP_VISIBILITY] = 0;
    pteGameInit();
    surface = &region_table[databuild::SAMPLE_REGION_EARTH_SURFACE];
    active_regions = surface;
    scope_region = surface;
    matrix_identity(camera);
    camera_position = {0, 0, 100000};
    pteUpdateSurface(surface, camera);
}

void BM_frame_copy(benchmark::State& state) {
    bench_frame_copy(state);
}
BENCHMARK(BM_frame_copy);

void BM_surface_same_cell(benchmark::State& state) {
    set_up();
    visibility_distance = 20.0;
    visibility_changed = 1;
    int32_t step = 0;
    for (auto _ : state) {
        camera_position = {-1000 - (step & 7) * 100, 1000, 100000};  // inside cell (127, 126)
        ++step;
        benchmark::DoNotOptimize(pteUpdateSurface(surface, camera));
    }
}
BENCHMARK(BM_surface_same_cell);

void BM_surface_new_cell(benchmark::State& state) {
    set_up();
    visibility_distance = double(state.range(0));
    visibility_changed = 1;
    int32_t step = 0;
    for (auto _ : state) {
        // Two neighbouring cells in turn.
        camera_position = {-1000, (step & 1) ? 1000 : 26000, 100000};
        ++step;
        benchmark::DoNotOptimize(pteUpdateSurface(surface, camera));
    }
    state.counters["R"] = pte_mesh_radius();
}
BENCHMARK(BM_surface_new_cell)->Arg(20)->Arg(60)->Arg(100)->ArgName("distance");

void BM_mesh_draw(benchmark::State& state) {
    set_up();
    bench_view_mode(int(state.range(0)));
    visibility_distance = 40.0;
    visibility_changed = 1;
    camera_position = {-1000, 1000, 100000};
    pteUpdateSurface(surface, camera);
    // The region drawer's placement of the mesh: a quarter turn, the camera
    // 30000 above its centre, looking along the game's +x.
    Matrix34 view{};
    view.m[0][1] = 0x40000000;
    view.m[1][2] = 0x40000000;
    view.m[2][0] = 0x40000000;
    view.m[1][3] = -30000;
    mat_rotate_z(view, 0xC000);
    for (auto _ : state) {
        std::memset(back_buffer, 0, size_t(screen_width) * size_t(screen_height));
        draw_mesh_group(surface, terrain_mesh, 0, view, view, 3, 0);
        benchmark::ClobberMemory();
    }
    int64_t drawn = 0;
    for (int32_t y = 0; y < screen_height; ++y)
        for (int32_t x = 0; x < screen_width; ++x) drawn += row_table[y][x] != 0;
    state.counters["pixels"] = double(drawn);
}
BENCHMARK(BM_mesh_draw)->Arg(0)->Arg(1)->ArgName("hires")->Unit(benchmark::kMillisecond);

void BM_ground_height(benchmark::State& state) {
    set_up();
    int32_t step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pteGroundHeight({-(step & 1023) * 97, (step & 511) * 131, 0}));
        ++step;
    }
}
BENCHMARK(BM_ground_height);

}  // namespace
