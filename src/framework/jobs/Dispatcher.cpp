/*
 * Carries work to the main thread through a queue under a mutex, from which each Update takes at
 * most one action. Routines and delayed actions use the same queue, wrapped in an action that
 * starts them on this component. Initialize must run before Instance is used: it publishes the
 * component in an atomic pointer that other threads read, and OnDestroy withdraws it.
 */
#include "framework/jobs/Dispatcher.h"

#include <memory>

#include "framework/containers/FrameworkErrors.h"
#include "framework/jobs/WorkerPool.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace Orlo::Core {

namespace {

// Read from any thread; written on the main thread only.
std::atomic<Dispatcher*> instance{nullptr};
std::atomic<bool> initialized{false};

constexpr const char* kNotInitialized =
    "You need to call Initialize on the Main thread before using the Dispatcher";

}  // namespace

void Dispatcher::Initialize() {
    // The flag stays true once set, so a null pointer is what lets a later call set up a new
    // dispatcher after the old one was destroyed.
    if (initialized && instance.load() != nullptr) {
        return;
    }
    Platform::World* world = Platform::World::CurrentOrNull();
    if (world == nullptr) {
        throw InvalidOperationError("The Dispatcher needs a running world");
    }
    Platform::Node* node = world->Find("Dispatcher");
    // A node already being destroyed would take the dispatcher with it, so it counts as absent.
    if (node == nullptr || node->IsDestroying()) {
        node = world->CreateNode("Dispatcher");
    }
    Dispatcher* dispatcher = node->GetComponent<Dispatcher>();
    if (dispatcher == nullptr || dispatcher->IsDestroying()) {
        dispatcher = node->AddComponent<Dispatcher>();
    }
    node->DontDestroyOnLoad();
    instance = dispatcher;
    initialized = true;
}

Dispatcher& Dispatcher::Instance() {
    Dispatcher* dispatcher = instance.load();
    if (!initialized || dispatcher == nullptr) {
        Platform::Log::Error("{}", kNotInitialized);
        throw InvalidOperationError(kNotInitialized);
    }
    return *dispatcher;
}

void Dispatcher::ToMainThread(std::function<void()> action) {
    if (!action) {
        return;
    }
    std::lock_guard lock(mutex_);
    _q.push_back(std::move(action));
}

std::size_t Dispatcher::QueuedCount() const {
    std::lock_guard lock(mutex_);
    return _q.size();
}

// An action queued by the running one waits for a later frame; with three in the queue, the third
// runs on the third Update.
void Dispatcher::Update(float /*dt*/) {
    std::function<void()> action;
    {
        std::lock_guard lock(mutex_);
        if (_q.empty()) {
            return;
        }
        action = std::move(_q.front());
        _q.pop_front();
    }
    // Run outside the lock: the action may queue more.
    action();
}

void Dispatcher::LaunchRoutine(Platform::Routine routine) {
    // A routine moves but does not copy; the queued action owns it until it starts.
    auto owned = std::make_shared<Platform::Routine>(std::move(routine));
    ToMainThread([this, owned] { StartRoutine(std::move(*owned)); });
}

// The delay counts from the start of the routine, so time spent in the queue comes on top of it.
void Dispatcher::ToMainThreadAfterDelay(int seconds, std::function<void()> action) {
    LaunchRoutine(DelayThen(seconds, std::move(action)));
}

Platform::Routine Dispatcher::DelayThen(int seconds, std::function<void()> action) {
    co_await Platform::WaitForSeconds{static_cast<float>(seconds)};
    if (action) {
        action();
    }
}

void Dispatcher::ToBackgroundThread(std::function<void()> action) {
    WorkerPool::Shared().Post(std::move(action));
}

void Dispatcher::OnDestroy() {
    // Clears the pointer only if it still names this component; a dispatcher that has already
    // taken over stays published.
    Dispatcher* self = this;
    instance.compare_exchange_strong(self, nullptr);
}

}  // namespace Orlo::Core
