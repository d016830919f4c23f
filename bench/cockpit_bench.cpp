// The cockpit's per-frame cost at 640x480: the bridge overlay drawn through
// the builder's bridge picture, unshaded (row 32) and through a flicker row,
// and the presenter's window copy through the pilot's panel with either
// copy. Each figure is read against present_frame_reference, the whole
// frame shown, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "flight/cockpit.h"
#include "flight/cockpit_panel.h"
#include "gfx2d/clip.h"
#include "gfx2d/poly.h"
#include "gfx2d/screen.h"
#include "player/craft_table.h"
#include "scene/view.h"
#include "tools/databuild/cockpit_writer.h"
#include "tools/databuild/overlay_writer.h"

namespace {

void screen_640() {
    bench_screen_up();
    hires = 1;
    init_graph_mode();
    clip_reset();
    init_gmap();
}

void present_frame_reference(benchmark::State& state) {
    screen_640();
    for (auto _ : state) {
        present_frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(present_frame_reference);

// The bridge with its picture in memory, the readouts and the craft list on.
std::vector<uint8_t> bridge_bytes;
void bridge_up() {
    screen_640();
    bridge_bytes = databuild::overlay_build(640, 480, databuild::bridge_picture_pixels());
    bridge_picture = bridge_bytes.data();
    bridge_picture_size = bridge_bytes.size();
    bridge_picture_read = 1;
    commanded_craft = &craft_table[CRAFT_CAPITAL_SHIP];
    commanded_craft->reactor_online = 1;
    commanded_craft->bridge_readout = 3;
    view_kind = VIEW_BRIDGE;
    crew_view = 0;
}
void bridge_down() {
    bridge_picture = nullptr;
    bridge_picture_size = 0;
    bridge_picture_read = 0;
}

// row 32: the picture drawn plainly; a flicker row: every colour through
// the shading table.
void bridge_draw_through(benchmark::State& state) {
    bridge_up();
    const Matrix34 m{};
    const int32_t row = int32_t(state.range(0));
    for (auto _ : state) {
        bridge_shade = row;  // the frame draws through it, then steps on
        bridge_draw(m, nullptr);
        benchmark::ClobberMemory();
    }
    bridge_down();
}
BENCHMARK(bridge_draw_through)->Arg(32)->Arg(6);

// The pilot's panel loaded; each frame copies its windows, full (1) or
// only what changed (0), with a view that changes one row in eight.
void cockpit_window_copy(benchmark::State& state) {
    screen_640();
    const std::vector<uint8_t> panel =
        databuild::overlay_build(640, 480, databuild::cockpit_panel_pixels(0));
    gl_load_overlay_data(panel.data(), panel.size());
    panel_view = 0;
    panel_hires_shown = 1;
    crew_view = 0;
    span_copy_full = int32_t(state.range(0));
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int y = frame % 8; y < 200; y += 8) std::memset(row_table[y] + 220, frame & 0xFF, 200);
        ++frame;
        state.ResumeTiming();
        cockpit_blit_view(0);
        benchmark::ClobberMemory();
    }
    span_copy_full = 1;
}
BENCHMARK(cockpit_window_copy)->Arg(1)->Arg(0);

}  // namespace
