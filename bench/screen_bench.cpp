// The per-frame cost of getting a frame to the screen and of the hot 2D
// routines under it: the whole-frame copy, the see-through-run copies of a
// cockpit overlay (full and changed-only), decoding a full-screen run-length
// picture and a large scaled blit. The changed-only copy compares the frame
// with its kept copy to save writes to video memory, which were dear on the
// old cards and are cheap here, so the compare must cost about what a plain
// copy of the whole frame does (its figure beside present_whole_frame/1).
// Everything must stay far below a frame's budget at 640x480.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gfx2d/blit.h"
#include "gfx2d/rle.h"
#include "gfx2d/screen.h"
#include "platform/platform.h"

namespace {

// A cockpit-like overlay: the panel opaque, a big window above and a few
// small instrument windows, in 640x480.
std::vector<uint8_t> cockpit_packets() {
    std::vector<uint8_t> pixels(640 * 480, 20);
    for (int y = 0; y < 300; ++y) std::memset(&pixels[size_t(y) * 640 + 20], 0, 600);
    for (int k = 0; k < 8; ++k)
        for (int y = 340; y < 400; ++y) std::memset(&pixels[size_t(y) * 640 + 40 + 70 * k], 0, 50);
    std::vector<uint8_t> out = {0, 0, 0, 0};
    size_t i = 0;
    while (i < pixels.size()) {
        size_t j = i;
        while (j < pixels.size() && pixels[j] == pixels[i] && j - i < 32767) ++j;
        out.push_back(uint8_t(0x80 | ((j - i) >> 8)));
        out.push_back(uint8_t((j - i) & 0xFF));
        out.push_back(pixels[i]);
        i = j;
    }
    return out;
}

void setup_hires_overlay() {
    plat_init();
    hires = 1;
    init_graph_mode();
    std::vector<uint8_t> packets = cockpit_packets();
    gl_load_overlay_data(packets.data(), packets.size());
}

void present_whole_frame(benchmark::State& state) {
    plat_init();
    hires = int32_t(state.range(0));
    init_graph_mode();
    for (auto _ : state) {
        present_frame();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * screen_width * screen_height);
}
BENCHMARK(present_whole_frame)->Arg(0)->Arg(1);

void copy_see_through_runs(benchmark::State& state) {
    setup_hires_overlay();
    for (auto _ : state) {
        copy_span_list(overlay_run_count, overlay_runs, screen_memory, back_buffer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(copy_see_through_runs);

// A mostly still view: one row in eight changes every frame.
void copy_changed_runs(benchmark::State& state) {
    setup_hires_overlay();
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int y = frame % 8; y < 300; y += 8) std::memset(row_table[y] + 20, frame & 0xFF, 600);
        ++frame;
        state.ResumeTiming();
        copy_span_list_changed(overlay_run_count, overlay_runs, screen_memory, back_buffer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(copy_changed_runs);

void decode_full_screen(benchmark::State& state) {
    std::vector<uint8_t> packets = cockpit_packets();
    std::vector<uint8_t> out(640 * 480);
    bool transparent = state.range(0) != 0;
    for (auto _ : state) {
        if (transparent)
            rle_decode_transparent(out.data(), out.data() + out.size(), packets.data() + 4,
                                   packets.data() + packets.size());
        else
            rle_decode(out.data(), out.data() + out.size(), packets.data() + 4,
                       packets.data() + packets.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
BENCHMARK(decode_full_screen)->Arg(0)->Arg(1);

void blit_large(benchmark::State& state) {
    plat_init();
    hires = 1;
    init_graph_mode();
    std::vector<uint8_t> bitmap(64 * 64);
    std::vector<const uint8_t*> rows(64);
    for (int y = 0; y < 64; ++y) {
        rows[size_t(y)] = &bitmap[size_t(y) * 64];
        for (int x = 0; x < 64; ++x)
            bitmap[size_t(y) * 64 + size_t(x)] = uint8_t((x ^ y) & 7 ? x + y : 0);
    }
    for (auto _ : state) {
        blit_scaled(40, 439, 120, 519, 0, 63, 0, 63, rows.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 400 * 400);
}
BENCHMARK(blit_large);

}  // namespace
