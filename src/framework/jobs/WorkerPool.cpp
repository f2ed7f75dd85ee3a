/*
 * Runs posted actions away from the caller. Post queues an action under the mutex and wakes one
 * worker; each worker loops in Run, taking the oldest action and running it unlocked. Where
 * browser timers are available there are no workers, and Post passes the action to the browser
 * with zero delay.
 */
#include "framework/jobs/WorkerPool.h"

#include <algorithm>
#include <exception>

#include "platform/clock/BrowserTimer.h"
#include "platform/log/Log.h"

namespace Orlo::Core {

namespace {

// An exception escaping a worker's thread function would terminate the whole process.
void RunGuarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        Platform::Log::Error("Background action ended by an exception: {}", e.what());
    } catch (...) {
        Platform::Log::Error("Background action ended by an exception");
    }
}

}  // namespace

WorkerPool::WorkerPool(unsigned threads) {
    if (Platform::BrowserTimer::Available()) {
        return;  // a web page has no threads to spare: Post hands the actions to the page's loop
    }
    threads = std::max(1u, threads);
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { Run(); });
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    // Every worker must see the stop flag, or a join below would wait forever. An action already
    // running is finished first.
    wake_.notify_all();
    for (auto& t : threads_) {
        t.join();
    }
}

WorkerPool& WorkerPool::Shared() {
    // The core count may be reported as 0, which still gives one worker; 6 gives 3 and 16 gives 4.
    static WorkerPool pool(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u));
    return pool;
}

void WorkerPool::Post(std::function<void()> action) {
    if (!action) {
        return;
    }
    if (Platform::BrowserTimer::Available()) {
        Platform::BrowserTimer::Call([action = std::move(action)] { RunGuarded(action); }, 0);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // An action still running during shutdown may post another; it is dropped.
        if (stopping_) {
            return;
        }
        queue_.push_back(std::move(action));
    }
    wake_.notify_one();
}

void WorkerPool::Run() {
    for (;;) {
        std::function<void()> action;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;
            }
            action = std::move(queue_.front());
            queue_.pop_front();
        }
        RunGuarded(action);
    }
}

}  // namespace Orlo::Core
