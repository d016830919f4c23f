/*
 * Two flags record whether this module set a graphics mode or switched the mouse cursor on. The
 * entering calls raise their flag after the platform reports success, and the leaving calls act
 * only while it is up, so repeated calls do no harm.
 */
#include "pte/v3d/gfx.h"

#include <cstdio>

#include "platform/gkit.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace {

bool mode_set = false;
bool mouse_on = false;
constexpr uint32_t REPORT_PAUSE_MS = 2000;

}  // namespace

int gfx_set_mode(int mode) {
    if (mode == 0) {
        if (mode_set) {
            gk_mode_set(PLAT_MODE_TEXT);
            mode_set = false;
        }
        return 1;
    }
    // While a mode is set, a request for another mode number also returns 1 without switching;
    // mode 0 has to come first.
    if (mode_set) return 1;
    int chip = gk_svga_init(0);
    if (chip == 0) return 0;
    int major = 0, minor = 0;
    gk_version(&major, &minor);
    std::printf("SVGA chipset:  %s\n", gk_svga_name(chip));
    std::printf("video memory:  %d kilobytes\n", gk_video_memory_kb());
    std::printf("SVGA version:  %d.%2.2d\n", major, minor);
    std::fflush(stdout);
    plat_sleep_ms(REPORT_PAUSE_MS);
    if (!gk_mode_test(mode)) return 0;
    if (!gk_mode_set(mode)) return 0;
    plat_video_bank_select(0);
    mode_set = true;
    return 1;
}

int gfx_mouse_on() {
    if (!mouse_on) {
        if (!gk_mouse_init()) return 0;
        gk_mouse_show(true);
        mouse_on = true;
    }
    return 1;
}

void gfx_mouse_off() {
    if (!mouse_on) return;
    gk_mouse_show(false);
    mouse_on = false;
}

void v3dDrawLine(int x0, int y0, int x1, int y1, int colour) {
    gk_colour(colour);
    gk_move(x0, y0);
    gk_line_to(x1, y1);
}

bool gfx_mode_is_set() {
    return mode_set;
}
bool gfx_mouse_is_on() {
    return mouse_on;
}
// Clears the flags alone; screen and mouse stay as they are.
void gfx_reset() {
    mode_set = false;
    mouse_on = false;
}
