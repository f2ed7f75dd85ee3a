/*
 * Passes each frame's start on to SdkServices::Tick; the world is not used.
 */
#include "platform/sdk/SdkFrameSystem.h"

#include "platform/sdk/SdkServices.h"

namespace Platform::Sdk {

void SdkFrameSystem::BeginFrame(World& /*world*/) {
    SdkServices::Tick();
}

}  // namespace Platform::Sdk
