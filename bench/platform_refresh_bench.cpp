// What the layer costs the game: a poll with nothing due, and one refresh's
// conversion of video memory through the DAC (70 a second in 640x480).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/layer.h"
#include "platform/platform.h"
#include "platform/testsupport.h"

namespace {

void bring_up(int mode) {
    setenv("ORBITANE_VIDEO", "headless", 1);
    plat_init();
    plat_reset_for_tests();
    plat_video_mode_set(mode);
    uint8_t* video = plat_video_memory();
    for (int i = 0; i < plat_video_width() * plat_video_height(); ++i) video[i] = uint8_t(i * 7);
    plat_mouse_show(true);
}

void BM_Poll(benchmark::State& state) {
    bring_up(PLAT_MODE_640x480);
    for (auto _ : state) plat_poll();
}
BENCHMARK(BM_Poll);

void BM_Compose(benchmark::State& state) {
    bring_up(int(state.range(0)));
    std::vector<uint32_t> picture(size_t(plat_video_width()) * plat_video_height());
    for (auto _ : state) {
        plat_core_compose(picture.data(), true);
        benchmark::DoNotOptimize(picture.data());
    }
}
BENCHMARK(BM_Compose)->Arg(PLAT_MODE_320x200)->Arg(PLAT_MODE_640x480);

// A refresh of an unchanged 640x480 picture: the comparison with what was
// last presented, which is all an idle screen costs (against BM_Compose/25,
// what every refresh cost before).
void BM_RefreshUnchanged(benchmark::State& state) {
    bring_up(PLAT_MODE_640x480);
    plat_video_refresh_now();
    for (auto _ : state) plat_video_refresh_now();
}
BENCHMARK(BM_RefreshUnchanged);

// A refresh where one pixel changed: the comparison and the copy kept (the
// headless layer composes no picture of its own).
void BM_RefreshChanged(benchmark::State& state) {
    bring_up(PLAT_MODE_640x480);
    uint8_t* video = plat_video_memory();
    for (auto _ : state) {
        ++video[640 * 479];
        plat_video_refresh_now();
    }
}
BENCHMARK(BM_RefreshChanged);

}  // namespace
