#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace Hardening {

// What a forked child left: how it ended and what it wrote to its report pipe.
struct ChildOutcome {
    bool killed = false;  // ended by SIGKILL (ours)
    int exitCode = -1;    // when it exited normally
    std::string report;   // everything written to the pipe
};

// Runs `body` in a forked child with the write end of a pipe; the child ends with _exit(0) when
// the body returns. With `killAfter` the parent sends SIGKILL after that long (the child may
// finish earlier). The child is a copy of this process as it is now: process-wide state that the
// parent has not touched (the stores) starts fresh there, like in a new run of the game.
ChildOutcome RunChild(const std::function<void(int reportFd)>& body,
                      std::optional<std::chrono::microseconds> killAfter = std::nullopt);

// Writes all of `text` to the pipe (the child's side).
void Report(int fd, const std::string& text);

}  // namespace Hardening
