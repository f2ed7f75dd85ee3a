#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Orlo::Core {

// One-shot timers in real time, fired on the queue's own thread (never the main thread). The
// callback must only touch state that is safe from another thread.
class TimerQueue {
public:
    TimerQueue();
    ~TimerQueue();
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    static TimerQueue& Shared();

    // Fires `callback` once, `delay` from now (at once for a zero or negative delay).
    void Schedule(std::chrono::milliseconds delay, std::function<void()> callback);

private:
    struct Timer {
        std::chrono::steady_clock::time_point due;
        std::uint64_t order;
        std::function<void()> callback;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Timer> timers_;  // a heap, earliest first
    std::uint64_t nextOrder_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace Orlo::Core
