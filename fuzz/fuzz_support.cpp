#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/mfs.h"
#include "platform/platform.h"
#include "platform/testsupport.h"
#include "shell/gfx2d_hooks.h"
#include "tools/databuild/library_writer.h"

int fuzz_last_exit = -1;

namespace {

struct ProgramExit {
    int code;
};

[[noreturn]] void throw_exit(int code) {
    throw ProgramExit{code};
}

}  // namespace

void fuzz_setup() {
    static bool done = false;
    if (done) return;
    done = true;
    register_2d_hooks();  // what the game's start-up registers with the 2D layer
    setenv("ORBITANE_VIDEO", "headless", 1);
    // Songs are checked and played without the synthesiser: rendering a
    // soundfont would cost every input far more than reading it.
    setenv("ORBITANE_SOUNDFONT", "/nonexistent/none.sf2", 1);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orbitane-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
        static std::filesystem::path scratch, before;
        scratch = pattern;
        before = std::filesystem::current_path();
        std::filesystem::current_path(scratch);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::current_path(before, ec);
            std::filesystem::remove_all(scratch, ec);
        });
    }
    log_level = 0;
    plat_init();
    plat_set_exit_hook(throw_exit);
}

void fuzz_guard(const std::function<void()>& read, const std::function<void()>& cleanup) {
    fuzz_setup();
    fuzz_last_exit = -1;
    // The shutdown counts as done: a refused input leaves the layer and the
    // other modules up for the next one.
    int32_t saved_done = shutdown_done;
    shutdown_done = 1;
    try {
        read();
    } catch (const ProgramExit& e) {
        fuzz_last_exit = e.code;
    }
    shutdown_done = saved_done;
    emergency_shutdown = 0;
    mfs_fatal_flag = 0;
    if (cleanup) cleanup();
}

void fuzz_write_file(const std::string& name, const uint8_t* data, size_t size) {
    fuzz_setup();  // into the scratch directory before the first file
    std::filesystem::path p(name);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

void fuzz_write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
    fuzz_write_file(name, bytes.data(), bytes.size());
}

int32_t fuzz_library_with(const std::string& record_name, const uint8_t* data, size_t size) {
    fuzz_write_file(
        "FUZZ.RES",
        databuild::library_build({{record_name, std::vector<uint8_t>(data, data + size)}}, true));
    // The cache the records are read into, as start-up sets it.
    MfsSetLimits(512, 0);
    return MFS_INIT(0, "FUZZ.RES");
}
