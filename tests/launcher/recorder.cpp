// Stands for the game and, copied as player.exe, for the introduction player
// in the launcher's tests. When it ends it appends one line to
// RECORDER_LOG:
//   argv0=<argv[0]>\targs=[a][b c]\tDOS4G=<value|->\tDOS4GVM=<value|->\tdir=<names>
//   \tbegan=<ms>\tended=<ms>\tsigint=<ignored|default>\tsigquit=<ignored|default>
// (dir: the current directory's names, sorted, comma-separated; began and
// ended: the monotonic clock in milliseconds, which all processes share;
// sigint and sigquit: how it found them, as an exec keeps an ignored signal),
// then exits with RECORDER_EXIT. With RECORDER_PAUSE_MS it pauses that long
// first, so a start that was not waited for overlaps the next one. With
// RECORDER_HOLD set it first creates the file "<RECORDER_HOLD>.up" and waits
// until RECORDER_HOLD exists.
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string env_or_dash(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "-";
}

const char* disposition(int signal_number) {
    struct sigaction now {};
    sigaction(signal_number, nullptr, &now);
    return now.sa_handler == SIG_IGN ? "ignored" : "default";
}

long long monotonic_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const long long began = monotonic_ms();
    if (const char* pause = std::getenv("RECORDER_PAUSE_MS"); pause && *pause)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(pause)));
    if (const char* hold = std::getenv("RECORDER_HOLD"); hold && *hold) {
        const int up = open((std::string(hold) + ".up").c_str(), O_CREAT | O_WRONLY, 0644);
        if (up >= 0) close(up);
        for (int i = 0; i < 6000 && !fs::exists(hold); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string line = std::string("argv0=") + argv[0] + "\targs=";
    for (int i = 1; i < argc; ++i) line += std::string("[") + argv[i] + "]";
    line += "\tDOS4G=" + env_or_dash("DOS4G") + "\tDOS4GVM=" + env_or_dash("DOS4GVM") + "\tdir=";
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(".", ec)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    for (size_t i = 0; i < names.size(); ++i) line += (i ? "," : "") + names[i];
    line += "\tbegan=" + std::to_string(began) + "\tended=" + std::to_string(monotonic_ms()) +
            "\tsigint=" + disposition(SIGINT) + "\tsigquit=" + disposition(SIGQUIT) + "\n";
    if (const char* log = std::getenv("RECORDER_LOG"); log && *log) {
        const int fd = open(log, O_CREAT | O_WRONLY | O_APPEND, 0644);
        if (fd >= 0) {
            if (write(fd, line.data(), line.size()) < 0) return 99;
            close(fd);
        }
    }
    const char* code = std::getenv("RECORDER_EXIT");
    return code ? std::atoi(code) : 0;
}
