#include "ChildProcess.h"

#include <csignal>
#include <cstdlib>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace Hardening {

void Report(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

ChildOutcome RunChild(const std::function<void(int reportFd)>& body,
                      std::optional<std::chrono::microseconds> killAfter) {
    int fds[2];
    int started[2];
    if (::pipe(fds) != 0 || ::pipe(started) != 0) {
        std::abort();
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::abort();
    }
    if (pid == 0) {
        ::close(fds[0]);
        ::close(started[0]);
        // A child that hangs must not hang the test.
        ::alarm(60);
        ::close(started[1]);
        body(fds[1]);
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    ::close(started[1]);
    if (killAfter) {
        // The delay counts from the body's start: on a busy machine a fresh child may wait long
        // before it first runs, and a kill before then would interrupt nothing.
        char none = 0;
        while (::read(started[0], &none, 1) < 0) {
        }
        std::this_thread::sleep_for(*killAfter);
        ::kill(pid, SIGKILL);
    }
    ::close(started[0]);
    ChildOutcome outcome;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        outcome.report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace Hardening
