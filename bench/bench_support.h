// What several benchmarks share: the headless screen in 640x480, the frame
// copy and the platform's present they are measured against, and the game's
// sine table.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "computers/cinter_bitmap.h"
#include "core/fixed.h"
#include "platform/gkit.h"
#include "platform/layer.h"
#include "platform/platform.h"
#include "shell/gfx2d_hooks.h"
#include "tools/databuild/sintab.h"

// With the hooks the game registers with the 2D layer at start-up, so fades
// and frame copies cost what they cost in the game.
inline void bench_screen_up() {
    register_2d_hooks();
    setenv("ORBITANE_VIDEO", "headless", 1);
    plat_init();
    gk_mode_set(25);
}

// One 640x480 frame copied: the reference the screens' figures are given in.
inline void bench_frame_copy(benchmark::State& state) {
    std::vector<uint8_t> from(640 * 480, 7), to(640 * 480);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// The platform's present of one 640x480 frame: video memory converted
// through the DAC into the picture a refresh shows, the pointer on top.
inline void bench_present(benchmark::State& state) {
    bench_screen_up();
    uint8_t* video = plat_video_memory();
    for (int i = 0; i < 640 * 480; ++i) video[i] = uint8_t(i * 7);
    std::vector<uint32_t> picture(640 * 480);
    for (auto _ : state) {
        plat_core_compose(picture.data(), true);
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
}

// A picture of the framework from pixels top row first.
inline BitmapObject bench_picture(const std::vector<uint8_t>& top_first, int width, int height) {
    BitmapObject p{};
    cinter_bitmap_create(&p, nullptr, height, width);
    for (int r = 0; r < height; ++r)
        std::memcpy(p.pixels + size_t(height - 1 - r) * width, top_first.data() + r * width,
                    size_t(width));
    return p;
}

inline void bench_sine_table() {
    sintab_set(databuild::sintab_values().data());
}
