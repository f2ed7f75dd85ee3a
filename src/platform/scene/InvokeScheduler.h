#pragma once

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Component;

// The named timers of every component (Invoke, InvokeRepeating), in game time. Fired in the
// timer pass after Update, in the order they were scheduled. Used through Component.
class InvokeScheduler {
public:
    // interval < 0: once.
    void Schedule(const Component& owner, std::string name, std::function<void()> callback, double dueAt,
                  double interval);
    void Cancel(const Component& owner, std::string_view name);
    void CancelAll(const Component& owner);
    bool IsScheduled(const Component& owner, std::string_view name) const;
    bool IsScheduled(const Component& owner) const;
    void Run(double now);
    std::size_t Count() const;
    void Clear();

    // A repeating timer that fell behind (a long frame) fires at most this often in one pass.
    static constexpr int kMaxCatchUp = 16;

private:
    struct Entry {
        const Component* owner = nullptr;
        std::string name;
        std::function<void()> callback;
        double dueAt = 0.0;
        double interval = -1.0;
        bool cancelled = false;
    };

    void Compact();

    // In schedule order. A vector: under ten timers live at once in a match, so the scans of
    // IsScheduled and Cancel are cheapest over contiguous entries; a pass fires a copy of each
    // callback, since a callback that schedules may move the entries.
    std::vector<Entry> entries_;
    // No timer is due before this game time, so a pass before it has nothing to look at. Lowered
    // by every Schedule, rebuilt by each pass that runs; a cancel may leave it early, never late.
    double nextDue_ = std::numeric_limits<double>::infinity();
    bool running_ = false;
    bool dirty_ = false;
};

}  // namespace Platform
