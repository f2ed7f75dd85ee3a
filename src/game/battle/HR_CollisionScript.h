#pragma once

#include "platform/physics/CollisionListener.h"
#include "platform/scene/Component.h"

namespace HornRush {

// A diagnostic for any body: logs every contact that begins or ends, naming the other object.
class HR_CollisionScript : public Platform::Component, public Platform::CollisionListener {
public:
    void OnCollisionEnter(Platform::Node& other) override;
    void OnCollisionExit(Platform::Node& other) override;
};

}  // namespace HornRush
