// Test support of the common part: input fed as a backend would, the virtual
// clock, the start state, the present count. (The script and the captured
// audio are the headless backend's own.)
#include "platform/testsupport.h"

#include <cstdlib>

#include "platform/layer_state.h"

using namespace plat_core;

const char* plat_trace_path() {
    const char* path = std::getenv("ORBITANE_TRACE");
    return path && *path ? path : nullptr;
}

void plat_inject_key(uint8_t scan, bool extended, bool pressed) {
    plat_core_key_event(scan, extended, pressed);
}

void plat_inject_mouse(int x, int y, int buttons) {
    plat_core_mouse_move(x, y);
    plat_core_mouse_buttons(buttons);
}

void plat_advance_ms(uint32_t ms) {
    if (!ensure_init()) return;
    if (layer.backend->advance_us) layer.backend->advance_us(uint64_t(ms) * 1000);
}

uint32_t plat_video_present_count() {
    return layer.presents;
}

void plat_reset_for_tests() {
    if (!layer.initialised) plat_init();
    plat_audio_close();
    reset_state();
    if (layer.backend && layer.backend->reset) layer.backend->reset();
    restart_refresh_schedule();
}
