/*
 * Connects a component to its node's World: most methods here check the state and pass the work on
 * to the World's routines, timers, hook lists or destruction. Before the component is attached
 * there is no World to tell, so enabling and hook changes are only recorded in its fields, while
 * routine and timer requests do nothing beyond a log line. Named callbacks live in the component
 * itself and are looked up when a timer is scheduled.
 */
#include "platform/scene/Component.h"

#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

namespace Platform {

namespace {
// Name returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoName;
}

Component::~Component() = default;

// Needs an attached component; unlike Name, it does not check the node.
World& Component::GetWorld() const {
    return node_->GetWorld();
}

const std::string& Component::Name() const {
    return node_ != nullptr ? node_->Name() : kNoName;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Inside an open AwakeScope only the flag changes, as the component has not been woken yet.
    if (node_ != nullptr && !holdAwake_) {
        node_->GetWorld().SyncComponent(*this);
    }
}

// Reached from the base versions of the per-frame hooks. Without a node the bit is kept in the
// component instead of going to the hook lists.
void Component::SkipFrameHook(FrameHook hook) {
    if (node_ != nullptr) {
        node_->GetWorld().hookLists_.HookSkipped(*this, hook);
    } else {
        skippedFrameHooks_ |= hook;
    }
}

void Component::SleepFrameHook(FrameHook hook) {
    sleepingFrameHooks_ |= hook;
    if (node_ != nullptr) {
        node_->GetWorld().hookLists_.Sync(*this);
    }
}

void Component::WakeFrameHook(FrameHook hook) {
    // The complement is an int, hence the cast. With fixed update and update asleep (3), waking
    // update (2) leaves 1.
    sleepingFrameHooks_ &= static_cast<std::uint8_t>(~hook);
    if (node_ != nullptr) {
        node_->GetWorld().hookLists_.Sync(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && node_ != nullptr && node_->ActiveInHierarchy() && !destroying_;
}

void Component::Destroy() {
    if (node_ != nullptr) {
        node_->GetWorld().Destroy(this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (node_ == nullptr || !node_->ActiveInHierarchy() || destroying_) {
        Log::Warn("Routine not started: '{}' is inactive or being destroyed", Name());
        return {};
    }
    return node_->GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (node_ != nullptr) {
        node_->GetWorld().Routines().Stop(handle);
    }
}

void Component::StopAllRoutines() {
    if (node_ != nullptr) {
        node_->GetWorld().Routines().StopAll(*this);
    }
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return node_ != nullptr && node_->GetWorld().Routines().IsRunning(handle);
}

// Registering a name again replaces its callback, so names stay unique.
void Component::RegisterInvokable(std::string name, std::function<void()> callback) {
    for (auto& [n, fn] : invokables_) {
        if (n == name) {
            fn = std::move(callback);
            return;
        }
    }
    invokables_.emplace_back(std::move(name), std::move(callback));
}

// The pointer leads into the vector, so it must not be held across a RegisterInvokable that adds a
// name.
const std::function<void()>* Component::FindInvokable(std::string_view name) const {
    for (const auto& [n, fn] : invokables_) {
        if (n == name) {
            return &fn;
        }
    }
    return nullptr;
}

void Component::Invoke(const std::string& name, float delay) {
    const auto* fn = FindInvokable(name);
    if (fn == nullptr) {
        Log::Error("Invoke: '{}' has no call named '{}'", Name(), name);
        return;
    }
    if (node_ == nullptr || destroying_) {
        return;
    }
    // At game time 10 with a delay of 0.5 the call is due at 10.5. The negative interval stands
    // for a single call; InvokeRepeating accepts only positive ones.
    node_->GetWorld().Timers().Schedule(*this, name, *fn, Time::TimeSinceStart() + delay, -1.0);
}

// The callback stays registered after the call, so the name alone is enough next time.
void Component::Invoke(const std::string& name, float delay, std::function<void()> callback) {
    RegisterInvokable(name, std::move(callback));
    Invoke(name, delay);
}

void Component::InvokeRepeating(const std::string& name, float delay, float interval) {
    const auto* fn = FindInvokable(name);
    if (fn == nullptr) {
        Log::Error("InvokeRepeating: '{}' has no call named '{}'", Name(), name);
        return;
    }
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(interval > 0.0f)) {
        Log::Error("InvokeRepeating: interval of '{}' on '{}' must be positive", name, Name());
        return;
    }
    if (node_ == nullptr || destroying_) {
        return;
    }
    node_->GetWorld().Timers().Schedule(*this, name, *fn, Time::TimeSinceStart() + delay, interval);
}

void Component::InvokeRepeating(const std::string& name, float delay, float interval,
                                std::function<void()> callback) {
    RegisterInvokable(name, std::move(callback));
    InvokeRepeating(name, delay, interval);
}

void Component::CancelInvoke(std::string_view name) {
    if (node_ != nullptr) {
        node_->GetWorld().Timers().Cancel(*this, name);
    }
}

void Component::CancelInvoke() {
    if (node_ != nullptr) {
        node_->GetWorld().Timers().CancelAll(*this);
    }
}

bool Component::IsInvoking(std::string_view name) const {
    return node_ != nullptr && node_->GetWorld().Timers().IsScheduled(*this, name);
}

// Asks about timers of any name, where the overload above asks about one.
bool Component::IsInvoking() const {
    return node_ != nullptr && node_->GetWorld().Timers().IsScheduled(*this);
}

}  // namespace Platform
