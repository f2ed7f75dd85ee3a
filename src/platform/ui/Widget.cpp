/*
 * Keeps the widget's size and copies it to the node's auto-resizing TouchCollider on waking and at
 * each size change.
 */
#include "platform/ui/Widget.h"

#include "platform/input/TouchCollider.h"
#include "platform/scene/Node.h"

namespace Platform {

void Widget::Awake() {
    SyncCollider();
}

void Widget::SetSize(Vec2 size) {
    sizeSet_ = true;
    ApplySize(size);
}

void Widget::ApplySize(Vec2 size) {
    size_ = size;
    SyncCollider();
}

void Widget::SyncCollider() {
    // A size set before the widget joins a node reaches the collider through Awake.
    if (GetNode() == nullptr) {
        return;
    }
    if (auto* collider = GetNode()->GetComponent<TouchCollider>();
        collider != nullptr && collider->AutoResize()) {
        collider->SetSize(size_);
    }
}

}  // namespace Platform
