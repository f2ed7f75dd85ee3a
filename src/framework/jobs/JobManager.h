#pragma once

#include "platform/scene/Component.h"

namespace Orlo::Core {

// The persistent scene object that hosts every job's routine.
class JobManager : public Platform::Component {
public:
    // The live instance: one found in the scene, else a new scene object "JobManager". It
    // survives scene loads. Also initialises the Dispatcher. Needs a running World.
    static JobManager& Instance();
    // Stops every routine the instance hosts; those jobs end without completion callbacks.
    static void KillAllJobs();

protected:
    void OnApplicationQuit() override;
    void OnDestroy() override;
};

}  // namespace Orlo::Core
