// Inside the platform layer: what the common part (platform.cpp) and the two
// backends say to each other. Nothing outside platform/ includes this.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A backend: the host end of the layer.
struct PlatBackendOps {
    const char* name;
    bool (*open)();
    void (*close)();
    uint64_t (*now_us)();             // since open
    void (*step)();                   // once per poll: time, host events
    void (*idle)(uint64_t until_us);  // a wait with nothing to do until then
    void (*advance_us)(uint64_t us);  // headless: moves the clock; SDL: nothing
    void (*present)(const uint32_t* xrgb, int width, int height);  // null: nothing shown
    void (*mode_changed)(int mode, int width, int height);
    void (*mouse_warp)(int x, int y);
    bool (*audio_open)();
    void (*audio_close)();
    void (*audio_write)(const int16_t* frames, size_t frame_count);
    size_t (*audio_queued)();
};

const PlatBackendOps* plat_headless_backend();
const PlatBackendOps* plat_sdl_backend();  // null when built without SDL

// Events the backends hand to the common part; delivered inside poll.
void plat_core_key_event(uint8_t scan, bool extended, bool pressed);
void plat_core_mouse_move(int x, int y);  // pixels of the current mode
void plat_core_mouse_buttons(int buttons);
int plat_core_mouse_buttons_now();

// The picture of the current refresh: video memory through the DAC with the
// pointer on top (when asked for), as 0x00RRGGBB pixels.
void plat_core_compose(uint32_t* xrgb, bool with_pointer);
// PNG writing (libpng). The pixels are 0x00RRGGBB.
bool plat_png_write(const char* host_path, const uint32_t* xrgb, int width, int height);

// Headless script and dumps (headless.cpp).
void plat_headless_reset();
void plat_headless_after_refresh(uint32_t refresh_number);
void plat_headless_final_dump();
bool plat_headless_script_loaded();

// 8-bit DAC value (0..63) to 8-bit colour.
inline uint8_t plat_dac_to_8bit(uint8_t v) {
    return uint8_t((v << 2) | (v >> 4));
}
