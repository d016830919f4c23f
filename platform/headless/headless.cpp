// The headless backend: a virtual clock, input from a script, refreshes
// written as PNG files, audio kept in a buffer. Everything a test sees here
// depends only on how often the program polls and sleeps.
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/joystick_headless.h"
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
    uint32_t composed_at = 0;   // the layer's present count when last_picture was composed
    // audio
    std::vector<int16_t> captured;
    size_t captured_moved = 0;
    // the soak log (ORBITANE_SOAK_LOG)
    FILE* soak = nullptr;
    uint64_t last_refresh_us = 0;
    uint64_t max_gap_us = 0;
    uint64_t next_soak_line_us = 0;
    uint32_t refreshes = 0;
};

Headless hl;

// SIGTERM and SIGINT end a headless run as closing the window ends a
// windowed one: a close request, delivered at the next poll. A second one
// before the program has ended ends it at once, as the signal would.
volatile std::sig_atomic_t signalled = 0;
struct sigaction saved_term {
}, saved_int{};
bool handlers_installed = false;

void on_signal(int sig) {
    if (signalled) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    signalled = 1;
}

void install_signal_handlers() {
    if (handlers_installed) return;
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, &saved_term);
    sigaction(SIGINT, &sa, &saved_int);
    handlers_installed = true;
}

void restore_signal_handlers() {
    if (!handlers_installed) return;
    sigaction(SIGTERM, &saved_term, nullptr);
    sigaction(SIGINT, &saved_int, nullptr);
    handlers_installed = false;
}

// Creates the directory and its parents; false (errno set) when one cannot
// be made.
bool make_dirs(const std::string& path) {
    std::string part;
    std::istringstream in(path);
    if (!path.empty() && path[0] == '/') part = "/";
    for (std::string item; std::getline(in, item, '/');) {
        if (item.empty()) continue;
        part += item;
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
        part += "/";
    }
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

// The dump directory exists and takes a file (permission bits say nothing
// for root, a read-only file system does).
bool dump_dir_usable(const std::string& dir, std::string* why) {
    if (!make_dirs(dir)) {
        *why = std::string("cannot create that directory (") + std::strerror(errno) + ")";
        return false;
    }
    const std::string probe = dir + "/.orbitane-dump-probe";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) {
        *why = std::string("cannot write into that directory (") + std::strerror(errno) + ")";
        return false;
    }
    ::close(fd);
    unlink(probe.c_str());
    return true;
}

// A whole number of refreshes: decimal digits only.
bool parse_dump_every(const char* text, uint32_t* every) {
    uint64_t v = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        v = v * 10 + uint64_t(*c - '0');
        if (v > 1000000000) return false;
    }
    *every = uint32_t(v);
    return true;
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
    hl.dump_every = 0;
    if (every && *every && !parse_dump_every(every, &hl.dump_every)) {
        std::fprintf(stderr, "ORBITANE_DUMP_EVERY=%s: not a whole number of refreshes\n", every);
        return false;
    }
    std::string why;
    if (!hl.dump_dir.empty() && !dump_dir_usable(hl.dump_dir, &why)) {
        std::fprintf(stderr, "ORBITANE_DUMP=%s: %s\n", dump, why.c_str());
        return false;
    }
    const char* input = std::getenv("ORBITANE_INPUT");
    if (input && *input) {
        // A directory opens as a stream that reads nothing: no input at all.
        struct stat st;
        if (stat(input, &st) == 0 && S_ISDIR(st.st_mode)) {
            std::fprintf(stderr, "ORBITANE_INPUT: %s is a directory\n", input);
            return false;
        }
        std::ifstream in(input, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "ORBITANE_INPUT: cannot read %s\n", input);
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        if (!load_script(text.str(), input)) return false;
    }
    const char* soak = std::getenv("ORBITANE_SOAK_LOG");
    if (soak && *soak) {
        hl.soak = std::fopen(soak, "w");
        if (!hl.soak) {
            std::fprintf(stderr, "ORBITANE_SOAK_LOG: cannot write %s\n", soak);
            return false;
        }
        hl.last_refresh_us = hl.max_gap_us = hl.next_soak_line_us = 0;
        hl.refreshes = 0;
    }
    signalled = 0;
    install_signal_handlers();
    return true;
}

// The resident set of the process and its anonymous part (without the pages
// of files: the program's code and libraries) in KB, from /proc (0 when
// unreadable).
struct Resident {
    long all = 0, anonymous = 0;
};
Resident resident_kb() {
    Resident r;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return r;
    long pages = 0, resident = 0, shared = 0;
    const int got = std::fscanf(f, "%ld %ld %ld", &pages, &resident, &shared);
    std::fclose(f);
    if (got != 3) return r;
    const long kb = sysconf(_SC_PAGESIZE) / 1024;
    r.all = resident * kb;
    r.anonymous = (resident - shared) * kb;
    return r;
}

}  // namespace

// Defined by the sanitizers' runtime when it is linked in: the bytes the
// program has allocated and not freed, without the allocator's own keeping.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

// The program's own blocks in use (KB): what it allocated and has not freed,
// however the allocator holds the pages around them.
long heap_in_use_kb() {
    if (__sanitizer_get_current_allocated_bytes)
        return long(__sanitizer_get_current_allocated_bytes() / 1024);
    const struct mallinfo2 m = mallinfo2();
    return long((m.uordblks + m.hblkhd) / 1024);
}

// One line of the soak log: virtual seconds, refreshes so far, the longest
// gap between two refreshes so far (virtual ms), the resident set, its
// anonymous part and the program's blocks in use (KB).
void soak_line() {
    const Resident r = resident_kb();
    std::fprintf(hl.soak, "%llu %u %llu %ld %ld %ld\n", (unsigned long long)(hl.clock_us / 1000000),
                 hl.refreshes, (unsigned long long)(hl.max_gap_us / 1000), r.all, r.anonymous,
                 heap_in_use_kb());
    std::fflush(hl.soak);
}

void close() {
    if (hl.soak) {
        soak_line();
        std::fclose(hl.soak);
        hl.soak = nullptr;
    }
    restore_signal_handlers();
}
uint64_t now_us() {
    return hl.clock_us;
}

void step() {
    hl.clock_us += 1000;
    if (signalled) plat_request_close();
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
    // A soak keeps no sound: hours of it would be the run's largest memory.
    if (hl.soak) return;
    size_t samples = frame_count * PLAT_AUDIO_CHANNELS;
    hl.captured.insert(hl.captured.end(), frames, frames + samples);
    // Trimmed only once twice the limit is held, so that a long run moves
    // each sample at most once more instead of the whole buffer every write;
    // plat_audio_captured shows the last MAX_CAPTURED_FRAMES either way.
    const size_t limit = MAX_CAPTURED_FRAMES * PLAT_AUDIO_CHANNELS;
    if (hl.captured.size() > 2 * limit) {
        hl.captured_moved += limit;
        hl.captured.erase(hl.captured.begin(), hl.captured.end() - limit);
    }
}

size_t audio_queued() {
    return 0;
}

void after_refresh(uint32_t number) {
    if (hl.soak) {
        ++hl.refreshes;
        const uint64_t gap = hl.clock_us - hl.last_refresh_us;
        if (gap > hl.max_gap_us) hl.max_gap_us = gap;
        hl.last_refresh_us = hl.clock_us;
        if (hl.clock_us >= hl.next_soak_line_us) {
            soak_line();
            hl.next_soak_line_us = hl.clock_us + 10000000;  // every 10 s
        }
    }
    if (hl.dump_dir.empty()) return;
    // Text mode shows nothing; the last picture kept is the last one drawn.
    if (plat_video_mode_get() == PLAT_MODE_TEXT && !hl.last_picture.empty()) return;
    // A refresh that shows what the last present showed presents nothing:
    // the picture composed then still stands, and composing a frame every
    // refresh is most of what a dumping run costs. A reset of the layer
    // starts both counts again (the refresh number goes back).
    const uint32_t presents = plat_video_present_count();
    if (hl.last_picture.empty() || presents != hl.composed_at || number <= hl.last_number ||
        hl.last_width != plat_video_width() || hl.last_height != plat_video_height()) {
        hl.last_width = plat_video_width();
        hl.last_height = plat_video_height();
        hl.last_picture.resize(size_t(hl.last_width) * hl.last_height);
        plat_core_compose(hl.last_picture.data(), true);
        hl.composed_at = presents;
    }
    hl.last_number = number;
    if (hl.dump_every > 0 && number % hl.dump_every == 0) {
        if (plat_png_write(refresh_file(number).c_str(), hl.last_picture.data(), hl.last_width,
                           hl.last_height))
            hl.last_written = number;
    }
}

void final_dump() {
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

void reset() {
    hl.clock_us = 0;
    hl.script_loaded = false;
    hl.script_done = false;
    hl.events.clear();
    hl.next_event = 0;
    hl.captured.clear();
}

const PlatBackendOps ops = {
    .name = "headless",
    .kind = PLAT_HEADLESS,
    .open = open,
    .close = close,
    .now_us = now_us,
    .step = step,
    .idle = idle,
    .advance_us = advance_us,
    .present = nullptr,
    .mode_changed = nullptr,
    .mouse_warp = nullptr,
    .audio_open = audio_open,
    .audio_close = audio_close,
    .audio_write = audio_write,
    .audio_queued = audio_queued,
    .audio_paces_mixer = false,
    .after_refresh = after_refresh,
    .final_dump = final_dump,
    .reset = reset,
    .joystick_state = plat_headless_joystick_state,
};

}  // namespace

const PlatBackendOps* plat_headless_backend() {
    return &ops;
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
    const size_t limit = MAX_CAPTURED_FRAMES * PLAT_AUDIO_CHANNELS;
    const size_t skipped = hl.captured.size() > limit ? hl.captured.size() - limit : 0;
    *frame_count = (hl.captured.size() - skipped) / PLAT_AUDIO_CHANNELS;
    return hl.captured.data() + skipped;
}

void plat_audio_capture_clear() {
    hl.captured.clear();
}

size_t plat_audio_capture_moved() {
    return hl.captured_moved;
}
