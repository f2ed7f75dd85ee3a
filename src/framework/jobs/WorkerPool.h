#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Orlo::Core {

// A few worker threads that run queued actions, for work that must leave the main thread.
// Actions run in queue order on whichever worker is free; an exception leaving one is logged
// and ends only that action. Actions still queued when the pool goes away are dropped.
class WorkerPool {
public:
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The process-wide pool (created on first use, stopped at exit).
    static WorkerPool& Shared();

    void Post(std::function<void()> action);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace Orlo::Core
