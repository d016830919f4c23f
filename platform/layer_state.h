// Inside the common part of the layer: the state its source files share (the
// layer, timers, video, input, audio, test support). Backends do not include
// this; they talk to the common part through platform/layer.h.
#pragma once
#include <cstdint>
#include <deque>

#include "platform/input.h"
#include "platform/layer.h"
#include "platform/scancodes.h"
#include "platform/video.h"

namespace plat_core {

constexpr int MAX_TIMERS = 16;
constexpr int MAX_HOOKS = 16;
constexpr int VIDEO_BYTES = PLAT_BANK_SIZE * PLAT_VIDEO_BANKS;
constexpr int MOUSE_BUTTONS = 2;

struct Timer {
    bool active = false;
    uint32_t generation = 0;
    double hz = 0;
    void (*fn)(void*) = nullptr;
    void* user = nullptr;
    uint64_t start_us = 0;
    uint64_t calls = 0;  // calls made since start
};

struct Hook {
    bool active = false;
    void (*fn)(void*) = nullptr;
    void* user = nullptr;
};

struct KeyEvent {
    uint8_t scan;
    bool extended, pressed;
};

// What the last present showed: a refresh whose picture matches it presents
// nothing.
struct Shown {
    bool valid = false;
    int mode = -1;
    uint8_t dac[768] = {};
    bool pointer_visible = false;
    int pointer_x = 0, pointer_y = 0;
    uint8_t screen_mask[256] = {};
    uint8_t cursor_mask[256] = {};
    int hot_x = 0, hot_y = 0;
    uint8_t memory[640 * 480] = {};
};

struct Layer {
    bool initialised = false;
    bool atexit_done = false;
    const PlatBackendOps* backend = nullptr;
    int poll_depth = 0;
    bool delivering_keys = false;

    // video
    int mode = PLAT_MODE_TEXT;
    int width = 640, height = 400;
    int bank = 0;
    uint8_t dac[768] = {};
    uint32_t refreshes = 0;
    uint32_t presents = 0;  // pictures handed (or, headless, that would be) to the backend
    uint64_t refresh_base_us = 0;
    uint64_t refresh_slot = 0;  // refreshes scheduled since the base

    // time users
    Timer timers[MAX_TIMERS];
    Hook hooks[MAX_HOOKS];

    // keyboard
    PlatKeyHandler key_handler = nullptr;
    std::deque<KeyEvent> pending;
    std::deque<uint16_t> bios;
    PlatShiftState shift{};

    // mouse
    int mouse_x = 0, mouse_y = 0, buttons = 0;
    int pressed_unread = 0;  // buttons pressed since the last read of the button state
    uint32_t presses[MOUSE_BUTTONS] = {}, releases[MOUSE_BUTTONS] = {};
    int limit_x0 = 0, limit_y0 = 0, limit_x1 = 639, limit_y1 = 399;
    bool mouse_visible = false;
    uint8_t screen_mask[256] = {};  // AND, one byte a pixel
    uint8_t cursor_mask[256] = {};  // then XOR
    int hot_x = 0, hot_y = 0;

    // closing
    void (*close_handler)() = nullptr;
    bool close_requested = false;
    bool close_delivered = false;

    // audio
    bool audio_open = false;
};

extern Layer layer;
extern uint8_t video_memory[VIDEO_BYTES];
extern uint16_t text_memory[80 * 25];
extern Shown shown;

inline bool ensure_init() {
    return layer.initialised || plat_init();
}

// The start state of everything above (platform.cpp).
void reset_state();

// time (timer.cpp)
uint64_t now_us();
void run_timers();
uint64_t next_timer_due_us();  // UINT64_MAX when no timer runs
void reset_timers();

// video (video.cpp)
uint64_t refresh_due_us();
void restart_refresh_schedule();
void refresh_if_due();
void reset_video();
// The earliest moment something is due: the next refresh or timer call.
inline uint64_t next_deadline_us() {
    uint64_t t = next_timer_due_us();
    uint64_t r = refresh_due_us();
    return t < r ? t : r;
}

// input (input.cpp)
void deliver_keys();
void clamp_mouse();
void reset_input();

}  // namespace plat_core
