#pragma once

#include "support/TempDir.h"

#include <sys/types.h>
#include <string>
#include <vector>

namespace TestSupport {

// A program the test runs beside itself, its output kept in files. Stopped by its process id when
// the object goes (asked first, killed when it does not end within five seconds).
class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    std::string Output() const;
    std::string Errors() const;
    // True once the output holds the text; false when the time ran out.
    bool AwaitOutput(const std::string& text, int timeoutMs) const;
    // SIGTERM, then SIGKILL after five seconds; the exit status as waitpid gives it.
    int Stop();
    // Ends it at once, as a crash would.
    void Kill();
    // Waits up to timeoutMs for it to end by itself; its exit code, or -1 when it did not end.
    int AwaitExit(int timeoutMs);

private:
    TempDir dir_;
    pid_t pid_ = -1;
    int status_ = 0;
};

}  // namespace TestSupport
