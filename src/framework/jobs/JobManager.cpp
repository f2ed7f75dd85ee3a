/*
 * Provides the component on which jobs run their routines, creating it on demand and remembering
 * it in a Ref. Instance also sets up the Dispatcher, and the quit and destroy hooks drop the
 * remembered Ref so that a later call searches the world again.
 */
#include "framework/jobs/JobManager.h"

#include "framework/containers/FrameworkErrors.h"
#include "framework/jobs/Dispatcher.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/scene/World.h"

namespace Orlo::Core {

namespace {

Platform::Ref<JobManager>& Current() {
    static Platform::Ref<JobManager> instance;
    return instance;
}

}  // namespace

JobManager& JobManager::Instance() {
    if (JobManager* live = Current().Get(); live != nullptr && !live->IsDestroying()) {
        return *live;
    }
    Platform::World* world = Platform::World::CurrentOrNull();
    if (world == nullptr) {
        throw InvalidOperationError("Jobs need a running world");
    }
    JobManager* manager = world->FindComponent<JobManager>();
    if (manager == nullptr || manager->IsDestroying()) {
        manager = world->CreateNode("JobManager")->AddComponent<JobManager>();
    }
    manager->GetNode()->DontDestroyOnLoad();
    Current() = manager;
    Dispatcher::Initialize();
    return *manager;
}

void JobManager::KillAllJobs() {
    // Reads the Ref directly: going through Instance could create a manager just to stop nothing.
    if (JobManager* live = Current().Get()) {
        live->StopAllRoutines();
    }
}

void JobManager::OnApplicationQuit() {
    Current().Reset();
}

void JobManager::OnDestroy() {
    // A replaced manager may be destroyed after its successor took over, and the successor's entry
    // must stay.
    if (Current().Get() == this) {
        Current().Reset();
    }
}

}  // namespace Orlo::Core
