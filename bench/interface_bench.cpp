// The computers' per-frame furniture: one idle step (the logo over the
// background and the six colour cycles), one reveal pass over a 640x480
// picture (one of four interleaved row sets), and one slide step of the
// tallest icon strip (copy into the working picture and draw it). The
// reference is one copy of a whole 640x480 frame, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "computers/cinter_bitmap.h"
#include "computers/cinter_iconbar.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_screen.h"
#include "computers/cinter_video.h"
#include "platform/gkit.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "platform/timer.h"
#include "tools/databuild/interface_writer.h"

namespace {

void reference_frame_copy(benchmark::State& state) {
    bench_frame_copy(state);
}
BENCHMARK(reference_frame_copy);

void idle_step(benchmark::State& state) {
    bench_screen_up();
    const std::vector<uint8_t> file = databuild::logo_video_file(false);
    const char* path = "interface_bench_logo.smk";
    FILE* f = std::fopen(path, "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    cinter_video_open(path, &logo_video, 2, 640, 1, 0);
    cinter_cycle_init(&cycle_246, 246, 5, cycle_246_table, 0);
    cinter_cycle_init(&cycle_251, 251, 8, cycle_251_table, 0);
    cinter_cycle_init(&cycle_252, 252, 16, cycle_252_table, 0);
    cinter_cycle_init(&cycle_253, 253, 6, cycle_253_table, 0);
    cinter_cycle_init(&cycle_254, 254, 6, cycle_254_table, 0);
    cinter_cycle_init(&screen_cycle, 250, 6, cycle_254_table, 0);
    for (auto _ : state) {
        plat_advance_ms(120);  // a frame and a cycle step due each time
        interface_idle_step();
    }
    cinter_video_close(&logo_video);
    std::remove(path);
}
BENCHMARK(idle_step);

void reveal_pass(benchmark::State& state) {
    bench_screen_up();
    BitmapObject p = bench_picture(databuild::location_background_pixels(1), 640, 480);
    // Step -4 draws its four passes; a quarter of it is one pass.
    for (auto _ : state) cinter_wipe_in(&p, 0, 0, 0, -4, 0);
    state.counters["passes_per_iteration"] = 4;
    cinter_bitmap_free(&p);
}
BENCHMARK(reveal_pass);

void slide_step(benchmark::State& state) {
    bench_screen_up();
    int height = 0;
    const std::vector<uint8_t> pixels = databuild::icon_strip_pixels(0, false, &height);
    BitmapObject strip = bench_picture(pixels, 110, height);
    BitmapObject under{}, work{};
    cinter_bitmap_capture(&under, 50, 530, height, 110, 0);
    cinter_bitmap_create(&work, &under, 0, 0);
    for (auto _ : state) {
        cinter_bitmap_copy(&work, &strip, height / 2, 0, height / 2, 110, 0, 0, 1);
        cinter_bitmap_blit(&work, 50, 530, 0);
        cinter_bitmap_copy(&work, &under, 0, 0, height, 110, 0, 0, 0);
    }
    for (BitmapObject* b : {&strip, &under, &work}) cinter_bitmap_free(b);
}
BENCHMARK(slide_step);

}  // namespace
