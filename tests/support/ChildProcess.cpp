/*
 * Spawns a program with its standard output and error redirected to two files in a temporary
 * folder, then polls those files or the process itself. A positive pid_ marks a child not yet
 * reaped. Whichever of AwaitExit and Kill reaps it stores status_ and sets pid_ to -1, so later
 * calls send no signal to a reused id.
 */
#include "support/ChildProcess.h"

#include "support/TextFile.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace TestSupport {

// The first argument must be present and be the program's path, since posix_spawn does not search
// PATH. argv points into the strings of `arguments`, which outlive the spawn.
ChildProcess::ChildProcess(std::vector<std::string> arguments) {
    const std::string out = (dir_.Path() / "out.txt").string();
    const std::string err = (dir_.Path() / "err.txt").string();
    std::vector<char*> argv;
    for (auto& a : arguments) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + arguments.front());
    }
}

ChildProcess::~ChildProcess() {
    Stop();
}

std::string ChildProcess::Output() const {
    return ReadAll(dir_.Path() / "out.txt");
}

std::string ChildProcess::Errors() const {
    return ReadAll(dir_.Path() / "err.txt");
}

bool ChildProcess::AwaitOutput(const std::string& text, int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Output().find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int ChildProcess::AwaitExit(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (pid_ > 0) {
        if (waitpid(pid_, &status_, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // An exit with code 3 gives 3, while death by SIGKILL (9) gives 137. When the child was reaped
    // earlier, the loop is skipped and the saved status answers again.
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
}

int ChildProcess::Stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // A death by signal comes back as 128 or more, so a negative result here means the five
        // seconds ran out.
        if (AwaitExit(5000) < 0) {
            Kill();
        }
    }
    return status_;
}

void ChildProcess::Kill() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        pid_ = -1;
    }
}

}  // namespace TestSupport
