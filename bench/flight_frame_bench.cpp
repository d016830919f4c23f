// A frame and a step of the in-flight loop in EARTHZ on the sample data set,
// after a new game's restart and launch from the headquarters station, at
// 320x200 and 640x480, beside a 640 x 480 frame copy as the reference. The
// ship is launched again every 50 frames, so the measured frames stay those
// of the departure beside the station.
#include <benchmark/benchmark.h>

#include "bench/bench_world.h"
#include "gfx2d/screen.h"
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
    bench_new_game_in_flight(int32_t(state.range(0)));
    bench_fly(state, launch_from_station);
    // How much of the last frame the scene covered beyond the black sky.
    int64_t covered = 0;
    for (int32_t i = 0; i < screen_width * screen_height; ++i) covered += back_buffer[i] != 0;
    state.counters["pixels"] = double(covered);
    bench_game_down();
}
BENCHMARK(BM_FlightFrameAndStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
