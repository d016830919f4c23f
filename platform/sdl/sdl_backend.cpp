// The SDL backend: a resizable window that shows the picture at 4:3 whatever
// the mode, the keyboard and mouse, the host clock, and audio through the
// queue (no audio thread calls back into us).
#ifdef ORBITANE_HAVE_SDL
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/layer.h"
#include "platform/platform.h"
#include "platform/scancodes.h"
#include "platform/sdl/joystick_sdl.h"

namespace {

struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texture_w = 0, texture_h = 0;
    int mode_w = 640, mode_h = 400;
    SDL_Rect picture{0, 0, 0, 0};  // where the picture lies, in renderer pixels
    uint64_t start_counter = 0;
    uint64_t counter_hz = 1;
    bool swallow_enter_release = false;
    // Full screen by sizing the window over the display, where no window
    // manager takes the full-screen request; the window's place before it.
    bool own_full_screen = false;
    SDL_Rect windowed{0, 0, 0, 0};
    bool held[256] = {};  // scan | extended << 7
    SDL_AudioDeviceID audio = 0;
};

Sdl sdl;

void create_window() {
    if (sdl.window) return;
    int scale = 1;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
        scale = std::max(1, std::min(desktop.w * 4 / 5 / 640, desktop.h * 4 / 5 / 480));
    sdl.window =
        SDL_CreateWindow("orbitane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale,
                         480 * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl.window) {
        std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
        return;
    }
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) {
        std::fprintf(stderr, "SDL renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(sdl.window);
        sdl.window = nullptr;
        return;
    }
    // The game draws its own pointer into the picture, and reads keys, not text.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StopTextInput();
}

void place_picture() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl.renderer, &w, &h);
    // Both 320x200 and 640x480 filled a 4:3 monitor.
    int pw = w, ph = w * 3 / 4;
    if (ph > h) {
        ph = h;
        pw = h * 4 / 3;
    }
    sdl.picture = SDL_Rect{(w - pw) / 2, (h - ph) / 2, std::max(pw, 1), std::max(ph, 1)};
}

// Window coordinates (of mouse events) to pixels of the current mode.
void window_to_mode(int wx, int wy, int* x, int* y) {
    place_picture();  // events can come before the first picture is shown
    int ww = 1, wh = 1, rw = 1, rh = 1;
    SDL_GetWindowSize(sdl.window, &ww, &wh);
    SDL_GetRendererOutputSize(sdl.renderer, &rw, &rh);
    double px = double(wx) * rw / std::max(ww, 1), py = double(wy) * rh / std::max(wh, 1);
    *x = int((px - sdl.picture.x) * sdl.mode_w / sdl.picture.w);
    *y = int((py - sdl.picture.y) * sdl.mode_h / sdl.picture.h);
}

// A window manager tells the window its frame; with none there is no frame
// and nobody to act on a full-screen request (SDL would then report the
// display's size while the window keeps its own).
bool window_manager_present() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return true;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(sdl.window, &top, &left, &bottom, &right) != 0) return true;
    return top || left || bottom || right;
}

void toggle_full_screen() {
    if (!sdl.window) return;
    if (sdl.own_full_screen) {
        SDL_SetWindowBordered(sdl.window, SDL_TRUE);
        SDL_SetWindowSize(sdl.window, sdl.windowed.w, sdl.windowed.h);
        SDL_SetWindowPosition(sdl.window, sdl.windowed.x, sdl.windowed.y);
        sdl.own_full_screen = false;
    } else if (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        SDL_SetWindowFullscreen(sdl.window, 0);
    } else if (window_manager_present()) {
        SDL_SetWindowFullscreen(sdl.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(sdl.window)), &bounds) != 0)
            return;
        SDL_GetWindowPosition(sdl.window, &sdl.windowed.x, &sdl.windowed.y);
        SDL_GetWindowSize(sdl.window, &sdl.windowed.w, &sdl.windowed.h);
        SDL_SetWindowBordered(sdl.window, SDL_FALSE);
        SDL_SetWindowPosition(sdl.window, bounds.x, bounds.y);
        SDL_SetWindowSize(sdl.window, bounds.w, bounds.h);
        sdl.own_full_screen = true;
    }
    plat_core_picture_lost();
}

void key_event(const SDL_KeyboardEvent& e) {
    bool pressed = e.type == SDL_KEYDOWN;
    SDL_Scancode sc = e.keysym.scancode;
    bool is_enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
    if (pressed && is_enter && (e.keysym.mod & KMOD_ALT)) {
        if (!e.repeat) toggle_full_screen();
        sdl.swallow_enter_release = true;
        return;
    }
    if (!pressed && is_enter && sdl.swallow_enter_release) {
        sdl.swallow_enter_release = false;
        return;
    }
    const PlatKey* k = plat_key_by_usb(int(sc));
    if (!k) return;
    // Held keys repeat their make code, as a PC keyboard's typematic does.
    sdl.held[(k->scan & 0x7F) | (k->extended ? 0x80 : 0)] = pressed;
    plat_core_key_event(k->scan, k->extended, pressed);
}

void release_all_keys() {
    // Keys let go while another window had the focus never send a release.
    for (int i = 0; i < 256; ++i) {
        if (!sdl.held[i]) continue;
        sdl.held[i] = false;
        plat_core_key_event(uint8_t(i & 0x7F), (i & 0x80) != 0, false);
    }
}

int button_bit(uint8_t button) {
    if (button == SDL_BUTTON_LEFT) return 1;
    if (button == SDL_BUTTON_RIGHT) return 2;
    return 0;
}

// The libraries under SDL (ALSA above all, and the display probes) print
// their own lines about every device they try; the layer says in one line
// what matters. Standard error is pointed at nothing while a device opens.
struct QuietStderr {
    int saved = -1;
    QuietStderr() {
        std::fflush(stderr);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) return;
        saved = dup(STDERR_FILENO);
        if (saved >= 0) dup2(null, STDERR_FILENO);
        ::close(null);
    }
    ~QuietStderr() {
        if (saved < 0) return;
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
};

// SDL's video drivers that show nothing to anybody.
bool shows_nothing(const char* driver) {
    return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

bool open() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // SDL's own SIGINT and SIGTERM handlers stay: Ctrl+C in the terminal then
    // arrives as a close request and the game shuts down in order.
    int failed;
    {
        QuietStderr quiet;
        failed = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    }
    if (failed != 0) {
        plat_core_open_error(std::string("SDL could not open a display (") + SDL_GetError() + ")");
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (shows_nothing(driver)) {
        plat_core_open_error(std::string("SDL found only its ") + (driver ? driver : "no") +
                             " video driver, which shows nothing");
        SDL_Quit();
        return false;
    }
    sdl = Sdl{};
    sdl.counter_hz = SDL_GetPerformanceFrequency();
    sdl.start_counter = SDL_GetPerformanceCounter();
    return true;
}

void audio_close();

void close() {
    audio_close();
    if (sdl.texture) SDL_DestroyTexture(sdl.texture);
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    sdl.texture = nullptr;
    sdl.renderer = nullptr;
    sdl.window = nullptr;
    SDL_Quit();
}

uint64_t now_us() {
    uint64_t ticks = SDL_GetPerformanceCounter() - sdl.start_counter;
    return ticks / sdl.counter_hz * 1000000 + (ticks % sdl.counter_hz) * 1000000 / sdl.counter_hz;
}

void step() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                plat_request_close();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                key_event(e.key);
                break;
            case SDL_MOUSEMOTION:
                if (sdl.window) {
                    int x, y;
                    window_to_mode(e.motion.x, e.motion.y, &x, &y);
                    plat_core_mouse_move(x, y);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int bit = button_bit(e.button.button);
                int b = plat_core_mouse_buttons_now();
                plat_core_mouse_buttons(e.type == SDL_MOUSEBUTTONDOWN ? (b | bit) : (b & ~bit));
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        release_all_keys();
                        plat_core_mouse_buttons(0);
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        plat_core_picture_lost();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                plat_core_picture_lost();
                break;
            default:
                break;
        }
    }
}

// Sleeps until the deadline or the next host event, whichever comes first.
// The wait is in whole milliseconds, rounded up: waking up to 1 ms late
// costs nothing (refreshes and timers keep their schedules), spinning
// through the last millisecond costs a core.
void idle(uint64_t until_us) {
    uint64_t now = now_us();
    if (until_us <= now) return;
    uint64_t ms = std::min<uint64_t>((until_us - now + 999) / 1000, 1000);
    SDL_WaitEventTimeout(nullptr, int(ms));
}

void present(const uint32_t* xrgb, int width, int height) {
    if (!sdl.window) return;
    if (!sdl.texture || sdl.texture_w != width || sdl.texture_h != height) {
        if (sdl.texture) SDL_DestroyTexture(sdl.texture);
        sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888,
                                        SDL_TEXTUREACCESS_STREAMING, width, height);
        sdl.texture_w = width;
        sdl.texture_h = height;
        if (!sdl.texture) return;
    }
    SDL_UpdateTexture(sdl.texture, nullptr, xrgb, width * 4);
    place_picture();
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, &sdl.picture);
    SDL_RenderPresent(sdl.renderer);
}

void mode_changed(int mode, int width, int height) {
    sdl.mode_w = width;
    sdl.mode_h = height;
    // The window opens with the first graphics mode: text-mode output before
    // it (the start-up listings) goes to the terminal.
    if (mode != PLAT_MODE_TEXT) create_window();
}

void mouse_warp(int x, int y) {
    if (!sdl.window || !(SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_INPUT_FOCUS)) return;
    place_picture();
    int ww = 1, wh = 1, rw = 1, rh = 1;
    SDL_GetWindowSize(sdl.window, &ww, &wh);
    SDL_GetRendererOutputSize(sdl.renderer, &rw, &rh);
    double px = sdl.picture.x + (x + 0.5) * sdl.picture.w / sdl.mode_w;
    double py = sdl.picture.y + (y + 0.5) * sdl.picture.h / sdl.mode_h;
    SDL_WarpMouseInWindow(sdl.window, int(px * ww / std::max(rw, 1)),
                          int(py * wh / std::max(rh, 1)));
}

bool audio_open() {
    if (sdl.audio) return true;
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = PLAT_AUDIO_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = PLAT_AUDIO_CHANNELS;
    want.samples = 512;
    want.callback = nullptr;  // queued: the mixer pushes from poll
    sdl.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!sdl.audio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(sdl.audio, 0);
    return true;
}

void audio_close() {
    if (!sdl.audio) return;
    QuietStderr quiet;
    SDL_CloseAudioDevice(sdl.audio);
    sdl.audio = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void audio_write(const int16_t* frames, size_t frame_count) {
    if (sdl.audio)
        SDL_QueueAudio(sdl.audio, frames,
                       uint32_t(frame_count * PLAT_AUDIO_CHANNELS * sizeof(int16_t)));
}

size_t audio_queued() {
    return sdl.audio ? SDL_GetQueuedAudioSize(sdl.audio) / (PLAT_AUDIO_CHANNELS * sizeof(int16_t))
                     : 0;
}

const PlatBackendOps ops = {
    .name = "sdl",
    .kind = PLAT_SDL,
    .open = open,
    .close = close,
    .now_us = now_us,
    .step = step,
    .idle = idle,
    .advance_us = nullptr,
    .present = present,
    .mode_changed = mode_changed,
    .mouse_warp = mouse_warp,
    .audio_open = audio_open,
    .audio_close = audio_close,
    .audio_write = audio_write,
    .audio_queued = audio_queued,
    .audio_paces_mixer = true,
    .after_refresh = nullptr,
    .final_dump = nullptr,
    .reset = nullptr,
    .joystick_state = plat_sdl_joystick_state,
};

}  // namespace

const PlatBackendOps* plat_sdl_backend() {
    return &ops;
}

#endif
