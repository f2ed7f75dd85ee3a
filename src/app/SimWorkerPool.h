#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/SimMatchResult.h"

namespace HornRush::App {

// Worker processes for the balance simulator. Each worker is a fork of this process that runs the
// worker function with a throwaway folder of its own for its cache and data (under TMPDIR, else
// /dev/shm, else the temporary folder; XDG_CACHE_HOME and XDG_DATA_HOME point into it), removed at
// the end, also after a failure or an interrupt: a worker's profile and stores never meet another's
// or the player's. A fork skips the program's loading and linking, which cost as much as a few
// matches per worker; it is made by Start, before the caller loads any game state, so each worker
// begins as a freshly started program would. Matches are handed out one or two at a time over the
// worker's standard input as "INDEX SEED" lines (one at a time once fewer are left than there are
// workers), and each comes back as one result line on the worker's file descriptor 3, so the
// fastest workers play the most matches. A worker is given its first matches as soon as it is
// forked, so it plays while the next ones are forked.
class SimWorkerPool {
public:
    struct Task {
        int index = 0;
        std::uint64_t seed = 0;
    };
    using ResultHandler = std::function<void(const SimMatchResult&)>;
    // What a worker runs, given its folder; its return value is the worker's exit code.
    using WorkerMain = std::function<int(const std::filesystem::path& dir)>;

    // The file descriptor a worker writes its result lines to.
    static constexpr int kResultFd = 3;

    SimWorkerPool(WorkerMain workerMain, int jobs);
    ~SimWorkerPool();
    SimWorkerPool(const SimWorkerPool&) = delete;
    SimWorkerPool& operator=(const SimWorkerPool&) = delete;

    // Forks the workers (at most one per task), each starting on its first tasks at once. False,
    // with a one-line reason in `error`, when one could not be started; the others are then stopped.
    bool Start(std::vector<Task> tasks, std::string* error);
    // Plays the started tasks to the end; results arrive in the order they finish. False, with a
    // one-line reason in `error`, when a worker reported a failed match or ended early; the other
    // workers are then stopped.
    bool Run(const ResultHandler& onResult, std::string* error);
    // The last Run stopped on SIGINT or SIGTERM.
    bool Interrupted() const { return interrupted_; }

    // The folder a worker at `dir` keeps its cache in.
    static std::filesystem::path CacheDirOf(const std::filesystem::path& dir) { return dir / "cache"; }
    static std::filesystem::path DataDirOf(const std::filesystem::path& dir) { return dir / "data"; }

private:
    struct Worker;
    struct Guards;
    bool StartOne(Worker& worker, int number, std::string* error);
    [[noreturn]] void RunInChild(const std::filesystem::path& dir, int tasksFd, int resultsFd);
    // Sends the worker its next tasks, as many as it should hold; false when its pipe is closed.
    bool HandOut(Worker& worker);
    void StopAll();

    WorkerMain workerMain_;
    int jobs_;
    std::filesystem::path root_;
    std::vector<Worker> workers_;
    std::vector<Task> tasks_;
    std::size_t next_ = 0;  // the first task not yet handed out
    // From Start to the end of the run: broken pipes fail writes, interrupts are caught.
    std::unique_ptr<Guards> guards_;
    bool interrupted_ = false;
};

}  // namespace HornRush::App
