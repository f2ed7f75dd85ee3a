#include "framework/jobs/TimerQueue.h"

#include <algorithm>
#include <exception>
#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/log/Log.h"

namespace Orlo::Core {

namespace {

struct Later {
    template <typename T>
    bool operator()(const T& a, const T& b) const {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};

}  // namespace

#ifdef __EMSCRIPTEN__

namespace {

// A web page has no thread to spare: the browser's own timers call back on the main thread,
// between frames.
void FireBrowserTimer(void* arg) {
    std::unique_ptr<std::function<void()>> callback(static_cast<std::function<void()>*>(arg));
    try {
        (*callback)();
    } catch (const std::exception& e) {
        Platform::Log::Error("Timer callback ended by an exception: {}", e.what());
    } catch (...) {
        Platform::Log::Error("Timer callback ended by an exception");
    }
}

}  // namespace

TimerQueue::TimerQueue() = default;

#else

TimerQueue::TimerQueue() : thread_([this] { Run(); }) {}

#endif

TimerQueue::~TimerQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

TimerQueue& TimerQueue::Shared() {
    static TimerQueue queue;
    return queue;
}

void TimerQueue::Schedule(std::chrono::milliseconds delay, std::function<void()> callback) {
    if (!callback) {
        return;
    }
#ifdef __EMSCRIPTEN__
    emscripten_async_call(&FireBrowserTimer, new std::function<void()>(std::move(callback)),
                          static_cast<int>(std::max<std::chrono::milliseconds::rep>(delay.count(), 0)));
    return;
#endif
    {
        std::lock_guard lock(mutex_);
        timers_.push_back(
            Timer{std::chrono::steady_clock::now() + std::max(delay, std::chrono::milliseconds(0)),
                  nextOrder_++, std::move(callback)});
        std::push_heap(timers_.begin(), timers_.end(), Later{});
    }
    wake_.notify_all();
}

void TimerQueue::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (timers_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const auto due = timers_.front().due;
        if (std::chrono::steady_clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        std::pop_heap(timers_.begin(), timers_.end(), Later{});
        auto callback = std::move(timers_.back().callback);
        timers_.pop_back();
        lock.unlock();
        try {
            callback();
        } catch (const std::exception& e) {
            Platform::Log::Error("Timer callback ended by an exception: {}", e.what());
        } catch (...) {
            Platform::Log::Error("Timer callback ended by an exception");
        }
        lock.lock();
    }
}

}  // namespace Orlo::Core
