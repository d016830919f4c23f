// The common part of the layer: video memory and the DAC, the refresh, the
// clock's users (timers, sleeps), poll hooks, the keyboard feed and the BIOS
// buffer, the mouse. The backends only supply time, host events and a place
// to show the picture.
#include "platform/platform.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/layer.h"
#include "platform/scancodes.h"
#include "platform/testsupport.h"

namespace {

constexpr int MAX_TIMERS = 16;
constexpr int MAX_HOOKS = 16;
constexpr size_t BIOS_BUFFER_KEYS = 15;
constexpr size_t MAX_PENDING_KEYS = 256;
constexpr uint64_t REFRESH_HZ = 70;
constexpr int VIDEO_BYTES = PLAT_BANK_SIZE * PLAT_VIDEO_BANKS;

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

// The mouse driver's default arrow.
const uint16_t default_screen_mask[16] = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF,
                                          0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF, 0x10FF,
                                          0x30FF, 0xF87F, 0xF87F, 0xFC3F};
const uint16_t default_cursor_mask[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00,
                                          0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600,
                                          0x0600, 0x0300, 0x0300, 0x0000};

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

Layer layer;
alignas(64) uint8_t video_memory[VIDEO_BYTES];
uint16_t text_memory[80 * 25];

void default_dac() {
    static const uint8_t ega[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                       {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                       {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                       {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    std::memset(layer.dac, 0, sizeof layer.dac);
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) layer.dac[i * 3 + c] = ega[i][c];
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) layer.dac[(16 + i) * 3 + c] = uint8_t(i * 63 / 15);
}

void clear_text() {
    for (uint16_t& cell : text_memory) cell = 0x0720;
}

bool mode_size(int mode, int* w, int* h) {
    switch (mode) {
        case PLAT_MODE_TEXT:
            *w = 640, *h = 400;
            return true;
        case PLAT_MODE_640x480x16:
        case PLAT_MODE_640x480:
            *w = 640, *h = 480;
            return true;
        case PLAT_MODE_320x200:
            *w = 320, *h = 200;
            return true;
        default:
            return false;
    }
}

uint64_t now_us() {
    return layer.backend ? layer.backend->now_us() : 0;
}

uint64_t refresh_due_us() {
    return layer.refresh_base_us + (layer.refresh_slot + 1) * 1000000 / REFRESH_HZ;
}

void restart_refresh_schedule() {
    layer.refresh_base_us = now_us();
    layer.refresh_slot = 0;
}

void clamp_mouse() {
    layer.mouse_x =
        std::clamp(layer.mouse_x, layer.limit_x0, std::max(layer.limit_x0, layer.limit_x1));
    layer.mouse_y =
        std::clamp(layer.mouse_y, layer.limit_y0, std::max(layer.limit_y0, layer.limit_y1));
}

// The mouse driver's word masks in its 256-colour form: a set screen bit
// keeps the pixel, a set cursor bit flips it to colour 15.
void set_word_masks(const uint16_t screen[16], const uint16_t cursor[16]) {
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            layer.screen_mask[r * 16 + c] = ((screen[r] >> (15 - c)) & 1) ? 0xFF : 0x00;
            layer.cursor_mask[r * 16 + c] = ((cursor[r] >> (15 - c)) & 1) ? 15 : 0;
        }
}

void reset_mouse_shape() {
    set_word_masks(default_screen_mask, default_cursor_mask);
    layer.hot_x = layer.hot_y = 0;
}

void reset_state() {
    layer.mode = PLAT_MODE_TEXT;
    layer.width = 640;
    layer.height = 400;
    layer.bank = 0;
    std::memset(video_memory, 0, sizeof video_memory);
    clear_text();
    default_dac();
    layer.refreshes = 0;
    for (Timer& t : layer.timers) {
        t.active = false;
        ++t.generation;
    }
    for (Hook& h : layer.hooks) h = Hook{};
    layer.key_handler = nullptr;
    layer.pending.clear();
    layer.bios.clear();
    layer.shift = PlatShiftState{};
    layer.shift.num_lock = true;  // as the BIOS leaves it at boot
    layer.limit_x0 = layer.limit_y0 = 0;
    layer.limit_x1 = layer.width - 1;
    layer.limit_y1 = layer.height - 1;
    layer.mouse_x = layer.width / 2;
    layer.mouse_y = layer.height / 2;
    layer.buttons = 0;
    layer.mouse_visible = false;
    reset_mouse_shape();
    layer.close_handler = nullptr;
    layer.close_requested = false;
    layer.close_delivered = false;
}

void deliver_keys() {
    while (!layer.pending.empty()) {
        KeyEvent e = layer.pending.front();
        layer.pending.pop_front();
        // The BIOS sees the modifiers before it codes the key.
        uint16_t bios_code = 0;
        if (e.pressed) {
            plat_shift_update(&layer.shift, e.scan, e.extended, e.pressed);
            bios_code = plat_bios_code(layer.shift, e.scan, e.extended);
        } else {
            plat_shift_update(&layer.shift, e.scan, e.extended, e.pressed);
        }
        if (layer.key_handler) {
            uint8_t bytes[6];
            int n = plat_key_bytes(e.scan, e.extended, e.pressed, bytes);
            for (int i = 0; i < n; ++i) {
                // The handler may remove itself (the game closes its keyboard
                // from inside a key); the rest of the bytes then go nowhere.
                if (!layer.key_handler) break;
                layer.key_handler(bytes[i]);
            }
        } else if (bios_code && layer.bios.size() < BIOS_BUFFER_KEYS) {
            layer.bios.push_back(bios_code);
        }
    }
}

void run_timers() {
    uint64_t now = now_us();
    bool real_clock = layer.backend && layer.backend->advance_us == nullptr;
    for (int i = 0; i < MAX_TIMERS; ++i) {
        Timer& t = layer.timers[i];
        if (!t.active) continue;
        uint32_t generation = t.generation;
        for (;;) {
            if (!t.active || t.generation != generation) break;
            uint64_t due = t.start_us + uint64_t(double(t.calls + 1) * 1e6 / t.hz);
            if (due > now) break;
            // A real clock that stalled for seconds (a suspended machine) would
            // otherwise fire thousands of calls at once.
            if (real_clock && now - due > 1000000) {
                t.calls = uint64_t(double(now - t.start_us) * t.hz / 1e6);
                continue;
            }
            ++t.calls;
            t.fn(t.user);
        }
    }
}

void run_hooks() {
    for (Hook& h : layer.hooks)
        if (h.active) h.fn(h.user);
}

void do_refresh() {
    ++layer.refreshes;
    if (layer.backend && layer.backend->present) {
        static uint32_t picture[640 * 480];
        plat_core_compose(picture, true);
        layer.backend->present(picture, layer.width, layer.height);
    }
    if (layer.backend == plat_headless_backend()) plat_headless_after_refresh(layer.refreshes);
}

void refresh_if_due() {
    uint64_t now = now_us();
    if (now < refresh_due_us()) return;
    do_refresh();
    ++layer.refresh_slot;
    // After a long stall show one picture, not a burst of them.
    if (refresh_due_us() <= now) restart_refresh_schedule();
}

void deliver_close() {
    if (layer.close_requested && !layer.close_delivered && layer.close_handler) {
        layer.close_delivered = true;
        layer.close_handler();
    }
}

const PlatBackendOps* choose_backend(bool* explicit_choice) {
    const char* want = std::getenv("ORBITANE_VIDEO");
    *explicit_choice = want && *want;
    if (*explicit_choice) {
        if (std::strcmp(want, "headless") == 0) return plat_headless_backend();
        if (std::strcmp(want, "sdl") == 0) return plat_sdl_backend();
        std::fprintf(stderr, "ORBITANE_VIDEO=%s: unknown backend (headless or sdl)\n", want);
        return nullptr;
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool has_display = (display && *display) || (wayland && *wayland);
    if (has_display && plat_sdl_backend()) return plat_sdl_backend();
    return plat_headless_backend();
}

void shutdown_at_exit() {
    plat_shutdown();
}

}  // namespace

// ---------------------------------------------------------------- the layer

bool plat_init() {
    if (layer.initialised) return true;
    bool explicit_choice = false;
    const PlatBackendOps* backend = choose_backend(&explicit_choice);
    if (!backend) return false;
    layer.backend = backend;
    reset_state();
    if (!backend->open()) {
        if (explicit_choice || backend == plat_headless_backend()) {
            layer.backend = nullptr;
            return false;
        }
        std::fprintf(stderr, "No window could be opened; running headless.\n");
        layer.backend = plat_headless_backend();
        if (!layer.backend->open()) {
            layer.backend = nullptr;
            return false;
        }
    }
    layer.initialised = true;
    const char* input = std::getenv("ORBITANE_INPUT");
    if (!explicit_choice && layer.backend == plat_headless_backend() && !(input && *input))
        std::fprintf(stderr,
                     "No display: running headless with no input (ORBITANE_VIDEO and "
                     "ORBITANE_INPUT are described in the README).\n");
    restart_refresh_schedule();
    if (!layer.atexit_done) {
        layer.atexit_done = true;
        std::atexit(shutdown_at_exit);
    }
    return true;
}

void plat_shutdown() {
    if (!layer.initialised) return;
    if (layer.backend == plat_headless_backend()) plat_headless_final_dump();
    plat_audio_close();
    layer.backend->close();
    layer.initialised = false;
}

PlatBackend plat_backend() {
    return layer.backend && layer.backend != plat_headless_backend() ? PLAT_SDL : PLAT_HEADLESS;
}

void plat_poll() {
    if (!layer.initialised && !plat_init()) return;
    // A wait inside a callback of this poll (a timer, a hook, the key
    // handler): time, input and the display go on, but no callback is run
    // again from inside itself.
    const bool nested = layer.poll_depth > 0;
    ++layer.poll_depth;
    layer.backend->step();
    if (!layer.delivering_keys) {
        layer.delivering_keys = true;
        deliver_keys();
        layer.delivering_keys = false;
    }
    if (!nested) {
        run_timers();
        run_hooks();
    }
    refresh_if_due();
    --layer.poll_depth;
    if (!nested) deliver_close();
}

int plat_poll_hook_add(void (*fn)(void* user), void* user) {
    if (!fn) return -1;
    for (int i = 0; i < MAX_HOOKS; ++i) {
        if (layer.hooks[i].active) continue;
        layer.hooks[i] = Hook{true, fn, user};
        return i;
    }
    return -1;
}

void plat_poll_hook_remove(int handle) {
    if (handle >= 0 && handle < MAX_HOOKS) layer.hooks[handle] = Hook{};
}

void plat_set_close_handler(void (*fn)()) {
    layer.close_handler = fn;
}
bool plat_close_requested() {
    return layer.close_requested;
}
void plat_request_close() {
    layer.close_requested = true;
}

// ---------------------------------------------------------------- time

uint32_t plat_ticks_ms() {
    return uint32_t(now_us() / 1000);
}
uint64_t plat_ticks_us() {
    return now_us();
}

void plat_sleep_ms(uint32_t ms) {
    if (!layer.initialised && !plat_init()) return;
    if (layer.backend->advance_us) {
        // The virtual clock: every millisecond of the sleep is one poll, so
        // timers, refreshes and scripted input fall where they should.
        // A sleep of 0 is one poll.
        uint32_t polls = std::max<uint32_t>(ms, 1);
        for (uint32_t i = 0; i < polls; ++i) plat_poll();
        return;
    }
    uint64_t end = now_us() + uint64_t(ms) * 1000;
    do {
        plat_poll();
        uint64_t now = now_us();
        if (now >= end) break;
        uint64_t wake = std::min(end, refresh_due_us());
        layer.backend->idle(wake);
    } while (now_us() < end);
}

int plat_timer_add(double hz, void (*fn)(void* user), void* user) {
    // Rates outside what any PC timer could do are refused (and would
    // overflow the due times).
    if (!fn || !(hz >= 0.01 && hz <= 100000)) return -1;
    for (int i = 0; i < MAX_TIMERS; ++i) {
        Timer& t = layer.timers[i];
        if (t.active) continue;
        t.active = true;
        ++t.generation;
        t.hz = hz;
        t.fn = fn;
        t.user = user;
        t.start_us = now_us();
        t.calls = 0;
        return i;
    }
    return -1;
}

void plat_timer_remove(int handle) {
    if (handle < 0 || handle >= MAX_TIMERS) return;
    layer.timers[handle].active = false;
    ++layer.timers[handle].generation;
}

// ---------------------------------------------------------------- video

bool plat_video_mode_test(int mode) {
    int w, h;
    return mode_size(mode, &w, &h);
}

bool plat_video_mode_set(int mode) {
    int w, h;
    if (!mode_size(mode, &w, &h)) return false;
    layer.mode = mode;
    layer.width = w;
    layer.height = h;
    layer.bank = 0;
    std::memset(video_memory, 0, sizeof video_memory);
    clear_text();
    default_dac();  // the BIOS loads its palette at every mode set
    layer.limit_x0 = layer.limit_y0 = 0;
    layer.limit_x1 = w - 1;
    layer.limit_y1 = h - 1;
    clamp_mouse();
    if (layer.initialised && layer.backend->mode_changed) layer.backend->mode_changed(mode, w, h);
    return true;
}

int plat_video_mode_get() {
    return layer.mode;
}
int plat_video_width() {
    return layer.width;
}
int plat_video_height() {
    return layer.height;
}
uint8_t* plat_video_memory() {
    return video_memory;
}

void plat_video_bank_select(int bank) {
    if (bank >= 0 && bank < PLAT_VIDEO_BANKS) layer.bank = bank;
}
int plat_video_bank() {
    return layer.bank;
}
uint8_t* plat_video_bank_window() {
    return video_memory + size_t(layer.bank) * PLAT_BANK_SIZE;
}

void plat_dac_write(int first, int count, const uint8_t* rgb) {
    for (int i = 0; i < count; ++i) {
        int entry = first + i;
        if (entry < 0 || entry > 255) continue;
        for (int c = 0; c < 3; ++c) layer.dac[entry * 3 + c] = rgb[i * 3 + c] & 0x3F;
    }
}

void plat_dac_read(int first, int count, uint8_t* rgb) {
    for (int i = 0; i < count; ++i) {
        int entry = first + i;
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = (entry >= 0 && entry <= 255) ? layer.dac[entry * 3 + c] : 0;
    }
}

void plat_video_wait_retrace() {
    if (!layer.initialised && !plat_init()) return;
    uint32_t start = layer.refreshes;
    while (layer.refreshes == start) {
        plat_poll();
        if (layer.refreshes != start) break;
        layer.backend->idle(refresh_due_us());
    }
}

uint32_t plat_video_refresh_count() {
    return layer.refreshes;
}

void plat_video_refresh_now() {
    do_refresh();
    restart_refresh_schedule();
}

uint16_t* plat_text_memory() {
    return text_memory;
}

void plat_core_compose(uint32_t* out, bool with_pointer) {
    const int w = layer.width, h = layer.height;
    uint32_t colour[256];
    for (int i = 0; i < 256; ++i)
        colour[i] = uint32_t(plat_dac_to_8bit(layer.dac[i * 3])) << 16 |
                    uint32_t(plat_dac_to_8bit(layer.dac[i * 3 + 1])) << 8 |
                    plat_dac_to_8bit(layer.dac[i * 3 + 2]);
    if (layer.mode == PLAT_MODE_TEXT) {
        // The text screen is not drawn: black.
        std::fill(out, out + size_t(w) * h, 0u);
        return;
    }
    const uint8_t mask = layer.mode == PLAT_MODE_640x480x16 ? 0x0F : 0xFF;
    const size_t n = size_t(w) * h;
    for (size_t i = 0; i < n; ++i) out[i] = colour[video_memory[i] & mask];
    if (!with_pointer || !layer.mouse_visible) return;
    const int left = layer.mouse_x - layer.hot_x, top = layer.mouse_y - layer.hot_y;
    for (int r = 0; r < 16; ++r) {
        int y = top + r;
        if (y < 0 || y >= h) continue;
        for (int c = 0; c < 16; ++c) {
            int x = left + c;
            if (x < 0 || x >= w) continue;
            const uint8_t keep = layer.screen_mask[r * 16 + c];
            const uint8_t flip = layer.cursor_mask[r * 16 + c];
            if (keep == 0xFF && flip == 0) continue;
            uint8_t under = video_memory[size_t(y) * w + x] & mask;
            out[size_t(y) * w + x] = colour[uint8_t((under & keep) ^ flip) & mask];
        }
    }
}

// ---------------------------------------------------------------- keyboard

void plat_keyboard_set_handler(PlatKeyHandler handler) {
    layer.key_handler = handler;
}
PlatKeyHandler plat_keyboard_handler() {
    return layer.key_handler;
}

bool plat_bios_key_waiting() {
    return !layer.bios.empty();
}

uint16_t plat_bios_key_read() {
    if (!layer.initialised && !plat_init()) return 0;
    while (layer.bios.empty()) {
        if (layer.close_requested) return 0;
        plat_poll();
        if (layer.bios.empty() && !layer.close_requested) layer.backend->idle(refresh_due_us());
    }
    uint16_t code = layer.bios.front();
    layer.bios.pop_front();
    return code;
}

void plat_bios_key_flush() {
    layer.bios.clear();
}

int plat_console_key() {
    if (!isatty(STDIN_FILENO)) return 27;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return 27;
    termios raw = saved;
    raw.c_lflag &= tcflag_t(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    unsigned char c = 27;
    ssize_t got = read(STDIN_FILENO, &c, 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return got == 1 ? c : 27;
}

void plat_core_key_event(uint8_t scan, bool extended, bool pressed) {
    if (layer.pending.size() >= MAX_PENDING_KEYS) return;
    layer.pending.push_back(KeyEvent{scan, extended, pressed});
}

// ---------------------------------------------------------------- mouse

void plat_mouse_state(int* x, int* y, int* buttons) {
    if (x) *x = layer.mouse_x;
    if (y) *y = layer.mouse_y;
    if (buttons) *buttons = layer.buttons;
}

void plat_mouse_show(bool visible) {
    layer.mouse_visible = visible;
}
bool plat_mouse_visible() {
    return layer.mouse_visible;
}

void plat_mouse_warp(int x, int y) {
    layer.mouse_x = x;
    layer.mouse_y = y;
    clamp_mouse();
    if (layer.initialised && layer.backend->mouse_warp)
        layer.backend->mouse_warp(layer.mouse_x, layer.mouse_y);
}

void plat_mouse_limits(int x_min, int y_min, int x_max, int y_max) {
    if (x_min > x_max) std::swap(x_min, x_max);
    if (y_min > y_max) std::swap(y_min, y_max);
    layer.limit_x0 = x_min;
    layer.limit_y0 = y_min;
    layer.limit_x1 = x_max;
    layer.limit_y1 = y_max;
    clamp_mouse();
}

void plat_mouse_pointer_shape(const uint16_t screen_mask[16], const uint16_t cursor_mask[16],
                              int hot_x, int hot_y) {
    set_word_masks(screen_mask, cursor_mask);
    layer.hot_x = hot_x;
    layer.hot_y = hot_y;
}

void plat_mouse_pointer_bytes(const uint8_t screen_mask[256], const uint8_t cursor_mask[256],
                              int hot_x, int hot_y) {
    std::memcpy(layer.screen_mask, screen_mask, sizeof layer.screen_mask);
    std::memcpy(layer.cursor_mask, cursor_mask, sizeof layer.cursor_mask);
    layer.hot_x = hot_x;
    layer.hot_y = hot_y;
}

void plat_core_mouse_move(int x, int y) {
    layer.mouse_x = x;
    layer.mouse_y = y;
    clamp_mouse();
}

void plat_core_mouse_buttons(int buttons) {
    layer.buttons = buttons & 3;
}
int plat_core_mouse_buttons_now() {
    return layer.buttons;
}

// ---------------------------------------------------------------- audio

bool plat_audio_open() {
    if (layer.audio_open) return true;
    if (!layer.initialised && !plat_init()) return false;
    layer.audio_open = layer.backend->audio_open();
    return layer.audio_open;
}

void plat_audio_close() {
    if (!layer.audio_open) return;
    layer.audio_open = false;
    if (layer.backend) layer.backend->audio_close();
}

bool plat_audio_is_open() {
    return layer.audio_open;
}

void plat_audio_write(const int16_t* frames, size_t frame_count) {
    if (layer.audio_open && frames && frame_count) layer.backend->audio_write(frames, frame_count);
}

size_t plat_audio_queued_frames() {
    return layer.audio_open ? layer.backend->audio_queued() : 0;
}

// ---------------------------------------------------------------- tests

void plat_inject_key(uint8_t scan, bool extended, bool pressed) {
    plat_core_key_event(scan, extended, pressed);
}

void plat_inject_mouse(int x, int y, int buttons) {
    plat_core_mouse_move(x, y);
    plat_core_mouse_buttons(buttons);
}

void plat_advance_ms(uint32_t ms) {
    if (!layer.initialised && !plat_init()) return;
    if (layer.backend->advance_us) layer.backend->advance_us(uint64_t(ms) * 1000);
}

void plat_reset_for_tests() {
    if (!layer.initialised) plat_init();
    plat_audio_close();
    reset_state();
    if (layer.backend == plat_headless_backend()) plat_headless_reset();
    restart_refresh_schedule();
}

#ifndef ORBITANE_HAVE_SDL
const PlatBackendOps* plat_sdl_backend() {
    return nullptr;
}
#endif
