// The renderer's benchmarks: the screen in a resolution with the whole
// screen as clip rectangle and the view centred on it.
#pragma once
#include "bench/bench_support.h"
#include "gfx2d/clip.h"
#include "gfx2d/poly.h"
#include "gfx2d/screen.h"
#include "scene/view.h"

inline void bench_view_mode(int mode) {
    static bool up = false;
    if (!up) {
        bench_screen_up();
        bench_sine_table();
        up = true;
    }
    hires = mode;
    init_graph_mode();
    clip_reset();
    init_gmap();
    view_centre_x = view_scale_x = screen_width / 2;
    view_centre_y = view_scale_y = screen_height / 2;
}
