// The layer itself: choosing and opening a backend, the poll that drives
// everything else, poll hooks and the close request. Video, time, input and
// audio output have their own files; the backends supply time, host events
// and a place to show the picture, through their operations only.
#include "platform/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/layer_state.h"

namespace plat_core {

Layer layer;

void reset_state() {
    reset_video();
    reset_timers();
    for (Hook& h : layer.hooks) h = Hook{};
    reset_input();
    layer.close_handler = nullptr;
    layer.close_requested = false;
    layer.close_delivered = false;
}

}  // namespace plat_core

using namespace plat_core;

namespace {

// The backends the layer can run on. The first is the fallback: it needs
// nothing of the host.
using BackendGetter = const PlatBackendOps* (*)();
const BackendGetter BACKENDS[] = {plat_headless_backend, plat_sdl_backend};

const PlatBackendOps* fallback_backend() {
    return BACKENDS[0]();
}

const PlatBackendOps* backend_named(const char* name) {
    for (BackendGetter get : BACKENDS) {
        const PlatBackendOps* b = get();
        if (b && std::strcmp(b->name, name) == 0) return b;
    }
    return nullptr;
}

std::string open_error;  // why the backend's open failed, as it said

// No display where a window was asked for: the game cannot be seen, so it
// does not start. One line, before anything of the game's.
[[noreturn]] void no_display(const char* wanted, const std::string& why) {
    std::fprintf(stderr,
                 "No display: ORBITANE_VIDEO=%s asked for a window, but %s; "
                 "ORBITANE_VIDEO=headless runs without a window.\n",
                 wanted, why.c_str());
    std::exit(PLAT_EXIT_NO_DISPLAY);
}

const PlatBackendOps* choose_backend(bool* explicit_choice) {
    const char* want = std::getenv("ORBITANE_VIDEO");
    *explicit_choice = want && *want;
    if (*explicit_choice) {
        if (const PlatBackendOps* b = backend_named(want)) return b;
        if (std::strcmp(want, "sdl") == 0) no_display(want, "this build has no SDL");
        std::fprintf(stderr, "ORBITANE_VIDEO=%s: unknown backend (headless or sdl)\n", want);
        return nullptr;
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool has_display = (display && *display) || (wayland && *wayland);
    if (has_display)
        for (BackendGetter get : BACKENDS) {
            const PlatBackendOps* b = get();
            if (b && b != fallback_backend()) return b;
        }
    return fallback_backend();
}

void run_hooks() {
    for (Hook& h : layer.hooks)
        if (h.active) h.fn(h.user);
}

void deliver_close() {
    if (layer.close_requested && !layer.close_delivered && layer.close_handler) {
        layer.close_delivered = true;
        layer.close_handler();
    }
}

void shutdown_at_exit() {
    plat_shutdown();
}

// The trace file named by ORBITANE_TRACE can be written: a run whose trace
// is lost would otherwise look like one that wrote nothing. Nothing is left
// behind by the check.
bool trace_usable(const char* path, std::string* why) {
    struct stat st;
    const bool existed = stat(path, &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) {
        *why = "that is a directory";
        return false;
    }
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (fd < 0) {
        *why = std::string("cannot write that file (") + std::strerror(errno) + ")";
        return false;
    }
    ::close(fd);
    if (!existed) unlink(path);
    return true;
}

}  // namespace

bool plat_init() {
    if (layer.initialised) return true;
    const char* trace = std::getenv("ORBITANE_TRACE");
    std::string why;
    if (trace && *trace && !trace_usable(trace, &why)) {
        std::fprintf(stderr, "ORBITANE_TRACE=%s: %s\n", trace, why.c_str());
        return false;
    }
    bool explicit_choice = false;
    const PlatBackendOps* backend = choose_backend(&explicit_choice);
    if (!backend) return false;
    layer.backend = backend;
    reset_state();
    open_error.clear();
    if (!backend->open()) {
        layer.backend = nullptr;
        // A backend that shows a window fails to open only for want of a
        // display it can show it on.
        if (explicit_choice && backend->present) no_display(backend->name, open_error);
        if (!open_error.empty()) std::fprintf(stderr, "%s\n", open_error.c_str());
        if (explicit_choice || backend == fallback_backend()) return false;
        std::fprintf(stderr, "No window could be opened; running headless.\n");
        layer.backend = fallback_backend();
        if (!layer.backend->open()) {
            layer.backend = nullptr;
            return false;
        }
    }
    layer.initialised = true;
    const char* input = std::getenv("ORBITANE_INPUT");
    if (!explicit_choice && layer.backend == fallback_backend() && !(input && *input))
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

void plat_core_open_error(const std::string& why) {
    open_error = why;
}

void plat_shutdown() {
    if (!layer.initialised) return;
    if (layer.backend->final_dump) layer.backend->final_dump();
    plat_audio_close();
    layer.backend->close();
    layer.initialised = false;
}

PlatBackend plat_backend() {
    return layer.backend ? layer.backend->kind : PLAT_HEADLESS;
}

void plat_poll() {
    if (!ensure_init()) return;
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

#ifndef ORBITANE_HAVE_SDL
const PlatBackendOps* plat_sdl_backend() {
    return nullptr;
}
#endif
