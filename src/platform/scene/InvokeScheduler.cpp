/*
 * Stores named timers in a vector and fires those that are due. Cancelling only marks an entry;
 * Compact erases the marked ones once no pass is running, so Run's indices hold while callbacks
 * schedule or cancel.
 */
#include "platform/scene/InvokeScheduler.h"

#include <algorithm>
#include <limits>

#include "platform/scene/Component.h"
#include "platform/scene/World.h"

namespace Platform {

namespace {
// Lets a timer fire very slightly early, so rounding in summed times does not delay it by a whole
// pass.
constexpr double kTimeSlack = 1e-6;
}

void InvokeScheduler::Schedule(const Component& owner, std::string name, std::function<void()> callback,
                               double dueAt, double interval) {
    entries_.push_back(Entry{&owner, std::move(name), std::move(callback), dueAt, interval, false});
    nextDue_ = std::min(nextDue_, dueAt);
}

void InvokeScheduler::Cancel(const Component& owner, std::string_view name) {
    for (auto& e : entries_) {
        if (e.owner == &owner && !e.cancelled && e.name == name) {
            e.cancelled = true;
            dirty_ = true;
        }
    }
    Compact();
}

void InvokeScheduler::CancelAll(const Component& owner) {
    for (auto& e : entries_) {
        if (e.owner == &owner && !e.cancelled) {
            e.cancelled = true;
            dirty_ = true;
        }
    }
    Compact();
}

bool InvokeScheduler::IsScheduled(const Component& owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.owner == &owner && !e.cancelled && e.name == name; });
}

bool InvokeScheduler::IsScheduled(const Component& owner) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.owner == &owner && !e.cancelled; });
}

void InvokeScheduler::Run(double now) {
    if (entries_.empty() || now + kTimeSlack < nextDue_) {
        return;
    }
    // The old value is restored afterwards, so a Run nested in a callback does not let Compact
    // erase entries under the outer loop.
    const bool wasRunning = running_;
    running_ = true;
    // Rebuilt from the timers this pass leaves waiting; those its callbacks schedule lower it.
    nextDue_ = std::numeric_limits<double>::infinity();
    // Timers scheduled by a callback wait for the next pass.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        int fired = 0;
        // With interval 1, due at 5 and now 8, it fires for 5, 6, 7 and 8 and is left due at 9.
        // The cap also ends the loop for an interval of 0. The entry is indexed afresh each round
        // because a callback may have moved the vector.
        while (!entries_[i].cancelled && now + kTimeSlack >= entries_[i].dueAt && fired < kMaxCatchUp) {
            Entry& e = entries_[i];
            if (e.interval < 0.0) {
                // A one-shot is no longer "invoking" while it runs, so it may schedule itself again.
                e.cancelled = true;
                dirty_ = true;
            } else {
                // Counted from the due time, not from now, so a late pass does not shift the
                // rhythm.
                e.dueAt += e.interval;
            }
            const std::function<void()> callback = e.callback;
            World::Guarded("invoked call", e.owner, callback);
            ++fired;
        }
        if (!entries_[i].cancelled) {
            // A timer stopped by the cap keeps its past due time here, so the next pass carries on
            // with it.
            nextDue_ = std::min(nextDue_, entries_[i].dueAt);
        }
    }
    running_ = wasRunning;
    Compact();
}

void InvokeScheduler::Compact() {
    if (running_ || !dirty_) {
        return;
    }
    dirty_ = false;
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

std::size_t InvokeScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.cancelled; }));
}

void InvokeScheduler::Clear() {
    entries_.clear();
    dirty_ = false;
    nextDue_ = std::numeric_limits<double>::infinity();
}

}  // namespace Platform
