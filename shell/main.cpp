// Program entry, for now: brings the platform up and shows a test pattern in
// 640x480 with 256 colours, drawn through the DAC, until Escape or a close
// request (the window's close button, the end of a headless input script).
#include <cstdint>
#include <cstdio>

#include "platform/platform.h"
#include "shell/fatal.h"

namespace {

void leave_graphics() {
    plat_video_mode_set(PLAT_MODE_TEXT);
}

// Sixteen rows of sixteen cells, one colour index each; the DAC gives each
// cell its colour: red across, green down, blue falling towards the corner.
void draw_test_pattern() {
    uint8_t dac[256 * 3];
    for (int i = 0; i < 256; ++i) {
        int column = i % 16, row = i / 16;
        dac[i * 3] = uint8_t(column * 63 / 15);
        dac[i * 3 + 1] = uint8_t(row * 63 / 15);
        dac[i * 3 + 2] = uint8_t(63 - (column + row) * 63 / 30);
    }
    plat_dac_write(0, 256, dac);
    const int w = plat_video_width(), h = plat_video_height();
    uint8_t* video = plat_video_memory();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int column = x * 16 / w, row = y * 16 / h;
            bool gap = x % (w / 16) == 0 || y % (h / 16) == 0;
            bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            uint8_t index = uint8_t(row * 16 + column);
            // Index 15 (full red, no green) marks the frame and the gaps.
            video[y * w + x] = (gap || frame) ? 15 : index;
        }
    }
}

}  // namespace

int main() {
    if (!plat_init()) {
        std::fprintf(stderr, "The platform could not start.\n");
        return 1;
    }
    plat_set_close_handler(shutdown_on_close);
    shutdown_register(SHUTDOWN_LEAVE_GRAPH_MODE, leave_graphics);
    if (!plat_video_mode_set(PLAT_MODE_640x480)) frontend_fatal("no 640x480 mode");
    draw_test_pattern();
    plat_mouse_show(true);
    for (;;) {
        plat_sleep_ms(1);
        while (plat_bios_key_waiting())
            if (plat_bios_key_read() == 0x011B) shutdown_and_exit(0);
    }
}
