// A frame and a step of the in-flight loop in EARTHZ on the sample data set,
// after a new game's restart and launch from the headquarters station, at
// 320x200 and 640x480, beside a 640 x 480 frame copy as the reference. The
// ship is launched again every 50 frames, so the measured frames stay those
// of the departure beside the station.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "bench/bench_world.h"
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
#include "tools/databuild/idx_writer.h"
#include "tools/databuild/sample.h"
#include "world/objclass.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/restart.h"

namespace {

void BM_FrameCopyReference(benchmark::State& state) {
    bench_frame_copy(state);
}
BENCHMARK(BM_FrameCopyReference)->Unit(benchmark::kMicrosecond);

void BM_FlightFrameAndStep(benchmark::State& state) {
    if (!bench_sample_world_up()) {
        state.SkipWithError("no sample data set");
        return;
    }
    bench_flight_screen(int32_t(state.range(0)));
    bench_new_game_launched();
    int frames = 0;
    for (auto _ : state) {
        flight_frame_render(1);
        flight_step(1);
        benchmark::ClobberMemory();
        if (++frames == 50) {
            state.PauseTiming();
            frames = 0;
            launch_from_station();
            state.ResumeTiming();
        }
    }
    // How much of the last frame the scene covered beyond the black sky.
    int64_t covered = 0;
    for (int32_t i = 0; i < screen_width * screen_height; ++i) covered += back_buffer[i] != 0;
    state.counters["pixels"] = double(covered);
    commanded_craft = nullptr;
    player_delete(gamer);
    gamer = nullptr;
    planet_free();
    state_current = 0;
}
BENCHMARK(BM_FlightFrameAndStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
