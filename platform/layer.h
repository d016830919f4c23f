// Inside the platform layer: what the common part and the backends say to
// each other. Nothing outside platform/ includes this.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

struct PlatJoystickState;

// A backend: the host end of the layer. The common part reaches a backend
// only through these operations; which backends exist is known only to the
// chooser (platform.cpp). A null operation does nothing.
struct PlatBackendOps {
    const char* name;
    PlatBackend kind;
    bool (*open)();
    void (*close)();
    uint64_t (*now_us)();             // since open
    void (*step)();                   // once per poll: time, host events
    void (*idle)(uint64_t until_us);  // a wait with nothing to do until then
    void (*advance_us)(uint64_t us);  // a virtual clock: moves it; null for a real clock
    void (*present)(const uint32_t* xrgb, int width, int height);  // null: nothing shown
    void (*mode_changed)(int mode, int width, int height);
    void (*mouse_warp)(int x, int y);
    bool (*audio_open)();
    void (*audio_close)();
    void (*audio_write)(const int16_t* frames, size_t frame_count);
    size_t (*audio_queued)();
    // True when the open audio device takes frames at its own pace, so the
    // mixer keeps its queue ahead instead of following the clock.
    bool audio_paces_mixer;
    void (*after_refresh)(uint32_t refresh_number);  // every refresh, presented or not
    void (*final_dump)();                            // at shutdown, before close
    void (*reset)();                                 // plat_reset_for_tests
    void (*joystick_state)(PlatJoystickState* s);    // null: no stick
};

// The chooser's list (platform.cpp picks from these and names no other).
const PlatBackendOps* plat_headless_backend();
const PlatBackendOps* plat_sdl_backend();  // null when built without SDL

// Events the backends hand to the common part; delivered inside poll.
void plat_core_key_event(uint8_t scan, bool extended, bool pressed);
void plat_core_mouse_move(int x, int y);  // pixels of the current mode
void plat_core_mouse_buttons(int buttons);
int plat_core_mouse_buttons_now();
// Why open() failed, for the layer to report (a backend prints nothing of
// its own about it).
void plat_core_open_error(const std::string& why);
// The window lost what it showed (exposed, resized, full screen toggled,
// focus regained): the next refresh presents even an unchanged picture.
void plat_core_picture_lost();

// The picture of the current refresh: video memory through the DAC with the
// pointer on top (when asked for), as 0x00RRGGBB pixels.
void plat_core_compose(uint32_t* xrgb, bool with_pointer);
// PNG writing (libpng). The pixels are 0x00RRGGBB.
bool plat_png_write(const char* host_path, const uint32_t* xrgb, int width, int height);

// 8-bit DAC value (0..63) to 8-bit colour.
inline uint8_t plat_dac_to_8bit(uint8_t v) {
    return uint8_t((v << 2) | (v >> 4));
}
