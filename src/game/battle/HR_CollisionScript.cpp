/*
 * Writes a contact's beginning and its end to the error log, this component's name first and the
 * other node's second.
 */
#include "game/battle/HR_CollisionScript.h"

#include "platform/log/Log.h"
#include "platform/scene/Node.h"

namespace HornRush {

void HR_CollisionScript::OnCollisionEnter(Platform::Node& other) {
    Platform::Log::Error("{}: contact began with {}", Name(), other.Name());
}

void HR_CollisionScript::OnCollisionExit(Platform::Node& other) {
    Platform::Log::Error("{}: contact ended with {}", Name(), other.Name());
}

}  // namespace HornRush
