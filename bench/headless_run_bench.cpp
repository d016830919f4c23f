// A scripted test flight of the whole program in the headless backend: ten
// minutes of the game's time against one minute (the reference). A run that
// costs time in proportion to its length gives a ratio of about 10; a cost
// that grows with what the run has already captured (its sound, say) gives
// far more.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/databuild/sample.h"

namespace {

namespace fs = std::filesystem;

// The sample data in a scratch directory, written once.
const fs::path& data_dir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("orbitane-run-bench-" + std::to_string(getpid()));
        fs::remove_all(d);
        databuild::write_sample_data(d.string());
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(data_dir(), ec);
        });
        return d;
    }();
    return dir;
}

// The program beside this benchmark's directory: <build>/bin/orbitane.
std::string program() {
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "orbitane";
    return (fs::path(std::string(self, size_t(n))).parent_path().parent_path() / "bin/orbitane")
        .string();
}

// The README's test flight (the autopilot handed to the stick, the throttle
// raised, the camera turned), ended after that many seconds.
void BM_TestFlight(benchmark::State& state) {
    const fs::path& dir = data_dir();
    const int64_t seconds = state.range(0);
    std::ofstream(dir / "flight.txt") << "1000 key A\n2000 press KP_PLUS\n5000 release KP_PLUS\n"
                                         "5000 press LEFT\n7000 release LEFT\n"
                                      << seconds * 1000 << " end\n";
    const std::string command = "cd '" + dir.string() +
                                "' && ORBITANE_VIDEO=headless ORBITANE_INPUT=flight.txt "
                                "OBJTEX=objtex '" +
                                program() + "' /OTESTOBJ.3D >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the test flight did not end with code 0");
            break;
        }
    }
    state.counters["game_seconds"] = double(seconds);
}
BENCHMARK(BM_TestFlight)->Arg(60)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
