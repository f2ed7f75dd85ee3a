#pragma once

#include "platform/scene/System.h"

namespace Platform::Sdk {

// Gives the SDK layers their frame: at the start of every frame, with the other outside events,
// they deliver their callbacks and the upload makes progress.
class SdkFrameSystem : public System {
public:
    void BeginFrame(World& world) override;
};

}  // namespace Platform::Sdk
