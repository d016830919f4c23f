// The per-frame cost of the pop-up menus on the bridge: menu_frame with a
// three-level chain open (drawing every menu and polling the innermost) and
// cockpit_spot_dispatch over the 640x480 bridge table with the pointer on no
// spot (the whole table walked), each against one 640x480 frame copy
// measured in the same run. Both must stay a small fraction of a frame.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "flight/bridge_menus.h"
#include "flight/menu.h"
#include "gfx2d/clip.h"
#include "gfx2d/screen.h"
#include "platform/testsupport.h"
#include "player/craft_table.h"

namespace {

void reference_frame_copy(benchmark::State& state) {
    bench_frame_copy(state);
}
BENCHMARK(reference_frame_copy);

void setup_hires() {
    bench_screen_up();
    hires = 1;
    init_graph_mode();
    clip_reset();
}

void menu_frame_three_levels(benchmark::State& state) {
    setup_hires();
    menu_mouse_x = 200;
    menu_mouse_y = 150;
    Menu* root = command_menu(nullptr, 0);
    menu_mouse_x += 120;
    root->child = systems_menu(nullptr, 0);
    menu_mouse_x += 120;
    root->child->child = cvd_menu(nullptr, 0);
    menu_mouse_buttons = 0;
    for (auto _ : state) {
        menu_frame();
        benchmark::ClobberMemory();
    }
    menu_close_all();
}
BENCHMARK(menu_frame_three_levels);

void spot_dispatch_bridge(benchmark::State& state) {
    setup_hires();
    CraftRecord& ship = craft_table[0];
    ship.is_capital_ship = 1;
    commanded_craft = &ship;
    plat_inject_mouse(320, 100, 0);
    for (auto _ : state) {
        cockpit_spot_dispatch();
        benchmark::ClobberMemory();
    }
    commanded_craft = nullptr;
}
BENCHMARK(spot_dispatch_bridge);

}  // namespace
