/*
 * Runs one-shot callbacks once their delay has passed. Where browser timers are available,
 * Schedule hands each callback to the browser and no thread is started. Elsewhere it pushes a
 * timer onto a heap under the mutex and wakes Run, which sleeps until the front timer is due and
 * calls it with the mutex released. On that path, timers still waiting at destruction are dropped
 * unfired.
 */
#include "framework/jobs/TimerQueue.h"

#include <algorithm>
#include <exception>

#include "platform/clock/BrowserTimer.h"
#include "platform/log/Log.h"

namespace Orlo::Core {

namespace {

void FireGuarded(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        Platform::Log::Error("Timer callback ended by an exception: {}", e.what());
    } catch (...) {
        Platform::Log::Error("Timer callback ended by an exception");
    }
}

// The standard heap functions keep the largest element in front, so "larger" here means due later.
// Equal due times fall back to the scheduling number: of orders 4 and 5, 4 fires first.
struct Later {
    template <typename T>
    bool operator()(const T& a, const T& b) const {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};

}  // namespace

TimerQueue::TimerQueue() {
    // A web page has no thread to spare: its timers are the browser's, firing on the main thread.
    if (!Platform::BrowserTimer::Available()) {
        thread_ = std::thread([this] { Run(); });
    }
}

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
    if (Platform::BrowserTimer::Available()) {
        const auto ms = std::max<std::chrono::milliseconds::rep>(delay.count(), 0);
        // The cap keeps the cast within int: a longer delay fires after 1073741824 ms, about 12
        // days.
        Platform::BrowserTimer::Call([callback = std::move(callback)] { FireGuarded(callback); },
                                     static_cast<int>(std::min<std::chrono::milliseconds::rep>(ms, 1 << 30)));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        timers_.push_back(
            Timer{std::chrono::steady_clock::now() + std::max(delay, std::chrono::milliseconds(0)),
                  nextOrder_++, std::move(callback)});
        std::push_heap(timers_.begin(), timers_.end(), Later{});
    }
    // The new timer may be due before the one Run sleeps for, so Run must look at the front again.
    wake_.notify_all();
}

void TimerQueue::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (timers_.empty()) {
            wake_.wait(lock);
            continue;
        }
        // Copied, since the wait releases the mutex and a push may then move the vector's
        // elements.
        const auto due = timers_.front().due;
        if (std::chrono::steady_clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        std::pop_heap(timers_.begin(), timers_.end(), Later{});
        auto callback = std::move(timers_.back().callback);
        timers_.pop_back();
        // A callback may call Schedule, which takes this same non-recursive mutex.
        lock.unlock();
        FireGuarded(callback);
        lock.lock();
    }
}

}  // namespace Orlo::Core
