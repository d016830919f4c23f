// What the launcher asks of the host beyond files: the null device, the
// environment, its own directory, and starting a program and waiting for it.
// The game itself uses none of these.
#pragma once
#include <string>
#include <vector>

// Opens the null device this many times, keeping every handle, then closes
// them all. False when one open failed (too few descriptors).
bool host_null_handles_available(int count);

void host_setenv(const char* assignment);  // "NAME=value"
const char* host_getenv(const char* name);

// The directory of the running program ("" when the host cannot say).
std::string host_program_dir();

struct HostRun {
    bool started = false;  // false: the host refused to start it
    int error = 0;         // errno of the refusal
    int code = 0;          // exit code, or 128 + the signal that ended it
};
// Starts the program at this host path with these arguments (argv[0] first)
// and waits for it. While it runs SIGINT and SIGQUIT are ignored here (the
// terminal's Ctrl+C reaches the program, which shuts down in order) and a
// SIGTERM is passed on to it; the program itself starts with them at their
// defaults.
HostRun host_run(const std::string& path, const std::vector<std::string>& argv);

// 0 until a SIGTERM has reached the launcher while a program ran; then the
// code a death by it gives (128 + SIGTERM).
int host_termination_code();
