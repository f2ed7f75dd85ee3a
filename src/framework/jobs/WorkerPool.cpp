#include "framework/jobs/WorkerPool.h"

#include <algorithm>
#include <exception>
#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/log/Log.h"

namespace Orlo::Core {

#ifdef __EMSCRIPTEN__

namespace {

// A web page has no worker threads: each action runs on the main thread soon after, between frames.
void RunPosted(void* arg) {
    std::unique_ptr<std::function<void()>> action(static_cast<std::function<void()>*>(arg));
    try {
        (*action)();
    } catch (const std::exception& e) {
        Platform::Log::Error("Background action ended by an exception: {}", e.what());
    } catch (...) {
        Platform::Log::Error("Background action ended by an exception");
    }
}

}  // namespace

WorkerPool::WorkerPool(unsigned) {}

void WorkerPool::Post(std::function<void()> action) {
    if (action) {
        emscripten_async_call(&RunPosted, new std::function<void()>(std::move(action)), 0);
    }
}

#else

WorkerPool::WorkerPool(unsigned threads) {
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
    wake_.notify_all();
    for (auto& t : threads_) {
        t.join();
    }
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u));
    return pool;
}

#endif

#ifndef __EMSCRIPTEN__
void WorkerPool::Post(std::function<void()> action) {
    if (!action) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        queue_.push_back(std::move(action));
    }
    wake_.notify_one();
}
#endif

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
        try {
            action();
        } catch (const std::exception& e) {
            Platform::Log::Error("Background action ended by an exception: {}", e.what());
        } catch (...) {
            Platform::Log::Error("Background action ended by an exception");
        }
    }
}

}  // namespace Orlo::Core
