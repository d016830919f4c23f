// The headless backend: a virtual clock, input from a script, refreshes
// written as PNG files, audio kept in a buffer. Everything a test sees here
// depends only on how often the program polls and sleeps.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "platform/layer.h"
#include "platform/platform.h"
#include "platform/testsupport.h"

namespace {

// About three minutes of sound: enough for any test, bounded for long runs.
constexpr size_t MAX_CAPTURED_FRAMES = size_t(1) << 22;

struct Headless {
    uint64_t clock_us = 0;
    // script
    bool script_loaded = false;
    std::vector<ScriptEvent> events;
    size_t next_event = 0;
    uint64_t script_start_us = 0;
    bool script_done = false;
    // dumps
    std::string dump_dir;
    uint32_t dump_every = 0;
    std::vector<uint32_t> last_picture;
    int last_width = 0, last_height = 0;
    uint32_t last_number = 0;
    uint32_t last_written = 0;  // number of the last refresh written
    // audio
    std::vector<int16_t> captured;
};

Headless hl;

void make_dirs(const std::string& path) {
    std::string part;
    std::istringstream in(path);
    if (!path.empty() && path[0] == '/') part = "/";
    for (std::string item; std::getline(in, item, '/');) {
        if (item.empty()) continue;
        part += item;
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return;
        part += "/";
    }
}

std::string refresh_file(uint32_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "refresh-%06u.png", number);
    return hl.dump_dir + "/" + name;
}

bool load_script(const std::string& text, const char* source) {
    std::vector<ScriptEvent> events;
    std::string error;
    if (!script_parse(text, &events, &error)) {
        std::fprintf(stderr, "%s: %s\n", source, error.c_str());
        return false;
    }
    hl.events = std::move(events);
    hl.next_event = 0;
    hl.script_start_us = hl.clock_us;
    hl.script_loaded = true;
    hl.script_done = false;
    return true;
}

void deliver_script() {
    if (!hl.script_loaded || hl.script_done) return;
    while (hl.next_event < hl.events.size()) {
        const ScriptEvent& e = hl.events[hl.next_event];
        if (hl.script_start_us + e.at_ms * 1000 > hl.clock_us) break;
        ++hl.next_event;
        switch (e.kind) {
            case ScriptEvent::KEY:
                plat_core_key_event(e.scan, e.extended, e.pressed);
                break;
            case ScriptEvent::MOUSE_MOVE:
                plat_core_mouse_move(e.x, e.y);
                break;
            case ScriptEvent::MOUSE_BUTTON: {
                int b = plat_core_mouse_buttons_now();
                plat_core_mouse_buttons(e.pressed ? (b | e.button) : (b & ~e.button));
                break;
            }
            case ScriptEvent::END:
                hl.script_done = true;
                plat_request_close();
                return;
        }
    }
}

bool open() {
    hl.clock_us = 0;
    hl.script_loaded = false;
    hl.events.clear();
    hl.last_picture.clear();
    hl.last_number = hl.last_written = 0;
    hl.captured.clear();
    const char* dump = std::getenv("ORBITANE_DUMP");
    hl.dump_dir = dump ? dump : "";
    const char* every = std::getenv("ORBITANE_DUMP_EVERY");
    hl.dump_every = every ? uint32_t(std::strtoul(every, nullptr, 10)) : 0;
    if (!hl.dump_dir.empty()) make_dirs(hl.dump_dir);
    const char* input = std::getenv("ORBITANE_INPUT");
    if (input && *input) {
        std::ifstream in(input, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "ORBITANE_INPUT: cannot read %s\n", input);
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        if (!load_script(text.str(), input)) return false;
    }
    return true;
}

void close() {}
uint64_t now_us() {
    return hl.clock_us;
}

void step() {
    hl.clock_us += 1000;
    deliver_script();
}

void idle(uint64_t) {}
void advance_us(uint64_t us) {
    hl.clock_us += us;
}

bool audio_open() {
    return true;
}
void audio_close() {}

void audio_write(const int16_t* frames, size_t frame_count) {
    size_t samples = frame_count * PLAT_AUDIO_CHANNELS;
    hl.captured.insert(hl.captured.end(), frames, frames + samples);
    size_t limit = MAX_CAPTURED_FRAMES * PLAT_AUDIO_CHANNELS;
    if (hl.captured.size() > limit)
        hl.captured.erase(hl.captured.begin(), hl.captured.end() - limit);
}

size_t audio_queued() {
    return 0;
}

const PlatBackendOps ops = {
    "headless", open,    close,   now_us,     step,        idle,        advance_us,
    nullptr,    nullptr, nullptr, audio_open, audio_close, audio_write, audio_queued,
};

}  // namespace

const PlatBackendOps* plat_headless_backend() {
    return &ops;
}

void plat_headless_reset() {
    hl.clock_us = 0;
    hl.script_loaded = false;
    hl.script_done = false;
    hl.events.clear();
    hl.next_event = 0;
    hl.captured.clear();
}

bool plat_headless_script_loaded() {
    return hl.script_loaded;
}

void plat_headless_after_refresh(uint32_t number) {
    if (hl.dump_dir.empty()) return;
    // Text mode shows nothing; the last picture kept is the last one drawn.
    if (plat_video_mode_get() == PLAT_MODE_TEXT && !hl.last_picture.empty()) return;
    hl.last_width = plat_video_width();
    hl.last_height = plat_video_height();
    hl.last_picture.resize(size_t(hl.last_width) * hl.last_height);
    plat_core_compose(hl.last_picture.data(), true);
    hl.last_number = number;
    if (hl.dump_every > 0 && number % hl.dump_every == 0) {
        if (plat_png_write(refresh_file(number).c_str(), hl.last_picture.data(), hl.last_width,
                           hl.last_height))
            hl.last_written = number;
    }
}

void plat_headless_final_dump() {
    if (hl.dump_dir.empty()) return;
    if (hl.last_picture.empty()) {
        plat_video_refresh_now();
        if (hl.last_picture.empty()) return;
    }
    if (hl.last_written != hl.last_number)
        plat_png_write(refresh_file(hl.last_number).c_str(), hl.last_picture.data(), hl.last_width,
                       hl.last_height);
    plat_png_write((hl.dump_dir + "/last.png").c_str(), hl.last_picture.data(), hl.last_width,
                   hl.last_height);
    hl.last_picture.clear();
}

// ---------------------------------------------------------------- test support

bool plat_script_load_text(const std::string& text) {
    if (!plat_init()) return false;
    return load_script(text, "input script");
}

bool plat_script_finished() {
    return hl.script_loaded && hl.script_done;
}

const int16_t* plat_audio_captured(size_t* frame_count) {
    *frame_count = hl.captured.size() / PLAT_AUDIO_CHANNELS;
    return hl.captured.data();
}

void plat_audio_capture_clear() {
    hl.captured.clear();
}
