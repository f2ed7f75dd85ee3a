#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/SimMatchResult.h"

namespace HornRush::App {

// Worker processes for the balance simulator. Each worker is the program started again (no shell)
// with the given arguments plus `--worker DIR`, where DIR is a throwaway folder of its own for its
// cache and data (under TMPDIR, else /dev/shm, else the temporary folder), removed at the end, also
// after a failure or an interrupt: a worker's profile and stores never meet another's or the
// player's. Matches are
// handed out one or two at a time over the worker's standard input as "INDEX SEED" lines, and each
// comes back as one result line on the worker's file descriptor 3, so the fastest workers play the
// most matches.
class SimWorkerPool {
public:
    struct Task {
        int index = 0;
        std::uint64_t seed = 0;
    };
    using ResultHandler = std::function<void(const SimMatchResult&)>;

    // The file descriptor a worker writes its result lines to.
    static constexpr int kResultFd = 3;

    SimWorkerPool(std::filesystem::path program, std::vector<std::string> arguments, int jobs);
    ~SimWorkerPool();
    SimWorkerPool(const SimWorkerPool&) = delete;
    SimWorkerPool& operator=(const SimWorkerPool&) = delete;

    // Plays every task; results arrive in the order they finish. False, with a one-line reason in
    // `error`, when a worker could not be started, reported a failed match or ended early; the other
    // workers are then stopped.
    bool Run(const std::vector<Task>& tasks, const ResultHandler& onResult, std::string* error);
    // The last Run stopped on SIGINT or SIGTERM.
    bool Interrupted() const { return interrupted_; }

    // The folder a worker at `dir` keeps its cache in (the worker side of `--worker DIR`).
    static std::filesystem::path CacheDirOf(const std::filesystem::path& dir) { return dir / "cache"; }
    static std::filesystem::path DataDirOf(const std::filesystem::path& dir) { return dir / "data"; }

private:
    struct Worker;
    bool Start(Worker& worker, int number, std::string* error);
    void StopAll();

    std::filesystem::path program_;
    std::vector<std::string> arguments_;
    int jobs_;
    std::filesystem::path root_;
    std::vector<Worker> workers_;
    bool interrupted_ = false;
};

}  // namespace HornRush::App
