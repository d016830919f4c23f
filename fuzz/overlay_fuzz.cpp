// Cockpit overlays: the picture decoded in both resolutions and its run
// lists carried out into a linear frame of exactly the screen's size, onto
// the screen, and with the changed-only copy.
#include <vector>

#include "fuzz/fuzz_support.h"
#include "gfx2d/screen.h"

FUZZ_TARGET(overlay) {
    fuzz_guard([&] {
        for (int32_t resolution : {0, 1}) {
            hires = resolution;
            init_graph_mode();
            gl_load_overlay_data(data, size);
            std::vector<uint8_t> frame(size_t(screen_width) * size_t(screen_height));
            copy_span_list(overlay_run_count, overlay_runs, frame.data(), back_buffer);
            copy_span_list(overlay_run_count, overlay_runs, screen_memory, back_buffer);
            copy_span_list_changed(overlay_run_count, overlay_runs, frame.data(), back_buffer);
        }
    });
    return 0;
}
