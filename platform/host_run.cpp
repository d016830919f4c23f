/*
 * Runs another program on the POSIX host and turns its end into a HostRun, with small helpers for
 * the environment, descriptors and the program's directory. host_run forks, learns through a pipe
 * whether the exec worked, then waits for the child. Two signal flags link it to the SIGTERM
 * handler, which forwards the signal and leaves a mark that host_termination_code reads
 * afterwards.
 */
#include "platform/host_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The child to forward SIGTERM to, 0 when there is none; the handler reads it, hence the volatile
// sig_atomic_t.
volatile sig_atomic_t running_child = 0;
// Never cleared, so the request is still visible after host_run has returned.
volatile sig_atomic_t terminate_requested = 0;

void pass_on_sigterm(int) {
    terminate_requested = 1;
    const pid_t child = running_child;
    // The test matters: kill with 0 would signal this whole process group.
    if (child > 0) kill(child, SIGTERM);
}

// Writes all of a small buffer, across interruptions.
void write_all(int fd, const void* data, size_t length) {
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t n = write(fd, p, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        length -= size_t(n);
    }
}

}  // namespace

bool host_null_handles_available(int count) {
    std::vector<int> fds;
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            ok = false;
            break;
        }
        fds.push_back(fd);
    }
    for (int fd : fds) close(fd);
    return ok;
}

void host_setenv(const char* assignment) {
    const char* eq = std::strchr(assignment, '=');
    if (!eq) return;
    const std::string name(assignment, size_t(eq - assignment));
    // The split is at the first '=', so "A=b=c" sets A to "b=c", replacing an earlier value.
    setenv(name.c_str(), eq + 1, 1);
}

int host_termination_code() {
    return terminate_requested ? 128 + SIGTERM : 0;
}

const char* host_getenv(const char* name) {
    return std::getenv(name);
}

std::string host_program_dir() {
    char path[4096];
    // readlink adds no terminator, so one byte is kept free for it.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = '\0';
    std::string dir(path);
    const size_t slash = dir.find_last_of('/');
    // "/usr/bin/game" gives "/usr/bin", while "/game" keeps its slash and gives "/".
    return slash == std::string::npos ? std::string() : dir.substr(0, slash == 0 ? 1 : slash);
}

HostRun host_run(const std::string& path, const std::vector<std::string>& argv) {
    HostRun run;
    std::vector<char*> args;
    // The pointers borrow argv's strings, which must stay unchanged until the exec.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // A failed exec sends its errno back through this pipe; a started
    // program closes it by its exec.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        run.error = errno;
        return run;
    }

    struct sigaction ignore {
    }, term{}, old_int{}, old_quit{}, old_term{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    term.sa_handler = pass_on_sigterm;
    sigemptyset(&term.sa_mask);
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);

    // SIGTERM stays blocked until the child's number is known, so none is
    // lost between the fork and the handler's first use.
    sigset_t block, old_mask;
    sigemptyset(&block);
    sigaddset(&block, SIGTERM);
    sigprocmask(SIG_BLOCK, &block, &old_mask);
    sigaction(SIGTERM, &term, &old_term);

    const pid_t child = fork();
    if (child == 0) {
        // Ignored signals stay ignored across an exec, so the child restores the defaults first,
        // and does so before it unblocks SIGTERM.
        struct sigaction deflt {};
        deflt.sa_handler = SIG_DFL;
        sigemptyset(&deflt.sa_mask);
        sigaction(SIGINT, &deflt, nullptr);
        sigaction(SIGQUIT, &deflt, nullptr);
        sigaction(SIGTERM, &deflt, nullptr);
        sigprocmask(SIG_SETMASK, &old_mask, nullptr);
        close(report[0]);
        execv(path.c_str(), args.data());
        // Saved at once, since the write may change errno.
        const int error = errno;
        write_all(report[1], &error, sizeof error);
        // _exit skips the exit handlers and stdio buffers copied from the parent.
        _exit(127);
    }
    if (child < 0) {
        run.error = errno;
    } else {
        running_child = child;
    }
    sigprocmask(SIG_SETMASK, &old_mask, nullptr);
    // With this write end left open, the read below would never see the end of the pipe.
    close(report[1]);

    if (child > 0) {
        int error = 0;
        ssize_t n;
        // Blocks until the exec: 0 bytes mean it worked, a whole int is its errno.
        do n = read(report[0], &error, sizeof error);
        while (n < 0 && errno == EINTR);
        int status = 0;
        pid_t waited;
        // Also done after a failed exec, so no zombie stays behind.
        do waited = waitpid(child, &status, 0);
        while (waited < 0 && errno == EINTR);
        if (n == ssize_t(sizeof error)) {
            run.error = error;
        } else {
            run.started = true;
            // An exit with 3 gives 3; a death by SIGKILL (9) gives 137.
            if (waited == child && WIFEXITED(status))
                run.code = WEXITSTATUS(status);
            else if (waited == child && WIFSIGNALED(status))
                run.code = 128 + WTERMSIG(status);
        }
    }
    close(report[0]);

    running_child = 0;
    sigaction(SIGTERM, &old_term, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    sigaction(SIGINT, &old_int, nullptr);
    return run;
}
