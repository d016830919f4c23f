// The terrain engine's costs on the sample planet: a map reload served from
// the four cached sections and one read from disk, the terrain textures of a
// 26 x 26-cell window as the renderer asks for them each frame (all cached),
// and the first build of every transition texture of the local map; each
// beside a 640x480 frame copy, the reference.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "bench/bench_support.h"
#include "pte/pte_config.h"
#include "pte/pte_enter.h"
#include "pte/pte_files.h"
#include "pte/pte_reload.h"
#include "pte/pte_textures.h"
#include "tools/databuild/sample.h"

namespace {

void set_up() {
    static bool done = false;
    if (done) return;
    done = true;
    bench_screen_up();
    const std::string dir =
        (std::filesystem::temp_directory_path() / "orbitane-pte-reload-bench").string();
    std::filesystem::remove_all(dir);
    databuild::write_sample_data(dir);
    std::filesystem::current_path(dir);
    setenv("AUTOGEN", "0", 1);
    pteConfigure("orbitane.ini");
    pte_view.fine[0] = 1500000;
    pte_view.fine[1] = 300000;
    pteEnterPhysicalPlanet("earths", &pte_view);
}

void BM_frame_copy(benchmark::State& state) {
    bench_frame_copy(state);
}
BENCHMARK(BM_frame_copy);

void BM_reload_cached(benchmark::State& state) {
    set_up();
    for (auto _ : state) {
        pteClearLocalObjects();
        pteDynamicMapReload(&pte_view);
        benchmark::DoNotOptimize(pte_layer1[0]);
    }
}
BENCHMARK(BM_reload_cached);

void BM_reload_from_disk(benchmark::State& state) {
    set_up();
    for (auto _ : state) {
        pte_files_reset();  // the cache forgets its sections
        pteDynamicMapReload(&pte_view);
        benchmark::DoNotOptimize(pte_layer1[0]);
    }
}
BENCHMARK(BM_reload_from_disk);

// Two faces a cell, each asking for its texture.
void BM_window_textures_cached(benchmark::State& state) {
    set_up();
    for (int y = 114; y < 140; ++y)
        for (int x = 114; x < 140; ++x) pteGetTerrainTexture(pte_layer2[y * 256 + x]);
    for (auto _ : state) {
        for (int y = 114; y < 140; ++y)
            for (int x = 114; x < 140; ++x)
                for (int face = 0; face < 2; ++face)
                    benchmark::DoNotOptimize(pteGetTerrainTexture(pte_layer2[y * 256 + x]));
    }
}
BENCHMARK(BM_window_textures_cached);

void BM_transitions_first_build(benchmark::State& state) {
    set_up();
    std::set<int32_t> codes;
    for (int i = 0; i < PTE_CELLS; ++i)
        if (pte_layer2[i] < 1024 && pteIsTransitionTexture(pte_layer2[i]))
            codes.insert(pte_layer2[i]);
    for (auto _ : state) {
        pte_texture_cache_empty();
        for (int32_t code : codes) benchmark::DoNotOptimize(pteGetTerrainTexture(code));
    }
    state.counters["textures"] = double(codes.size());
}
BENCHMARK(BM_transitions_first_build);

}  // namespace
