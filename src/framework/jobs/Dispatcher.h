#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Orlo::Core {

// Runs actions on the main thread: any thread may queue them with ToMainThread, and the
// dispatcher runs the oldest one each frame (one per frame). Also starts routines on the main
// thread at a later frame, runs an action after a delay, and hands actions to worker threads.
class Dispatcher : public Platform::Component {
public:
    // Only the first call does anything (again only once the instance is gone): finds or makes
    // the scene object "Dispatcher" with its component, which survives scene loads. Main thread.
    static void Initialize();
    // The instance; before Initialize, logs and raises InvalidOperationError "You need to call
    // Initialize on the Main thread before using the Dispatcher". Safe from any thread.
    static Dispatcher& Instance();

    // Queues the action for the main thread. Safe from any thread.
    void ToMainThread(std::function<void()> action);
    // Starts the routine on the dispatcher's object at a later frame, on the main thread.
    void LaunchRoutine(Platform::Routine routine);
    // Runs the action on the main thread once `seconds` (whole seconds, game time) have passed.
    void ToMainThreadAfterDelay(int seconds, std::function<void()> action);
    // Runs the action on a worker thread. It must not touch scene objects.
    void ToBackgroundThread(std::function<void()> action);

    std::size_t QueuedCount() const;

protected:
    void Update(float dt) override;
    void OnDestroy() override;

private:
    static Platform::Routine DelayThen(int seconds, std::function<void()> action);

    mutable std::mutex mutex_;
    std::deque<std::function<void()>> _q;
};

}  // namespace Orlo::Core
