/*
 * Steps through a list of sprite names and puts the current one on the node's Sprite. Setting the
 * prefix rebuilds the list and rewinds; Update then turns elapsed time into frame steps and shows
 * only the frame it ends on.
 */
#include "platform/ui/SpriteAnimation.h"

#include "platform/render/SpriteLibrary.h"
#include "platform/scene/Node.h"
#include "platform/ui/Sprite.h"

namespace Platform {

void SpriteAnimation::Awake() {
    SetNamePrefix(prefix_);
}

void SpriteAnimation::SetNamePrefix(std::string prefix) {
    prefix_ = std::move(prefix);
    frames_ =
        prefix_.empty() ? std::vector<std::string>{} : SpriteLibrary::Instance().NamesWithPrefix(prefix_);
    ResetToBeginning();
}

void SpriteAnimation::ResetToBeginning() {
    index_ = 0;
    time_ = 0.0f;
    Show();
}

void SpriteAnimation::Show() {
    // The prefix may be set before the component has a node; Awake sets it again and shows the
    // frame then.
    if (frames_.empty() || GetNode() == nullptr) {
        return;
    }
    if (auto* sprite = GetComponent<Sprite>()) {
        sprite->SetSpriteName(frames_[static_cast<std::size_t>(index_)]);
    }
}

void SpriteAnimation::Update(float dt) {
    if (!playing_ || frames_.empty() || fps_ <= 0.0f) {
        return;
    }
    time_ += dt;
    const float frameTime = 1.0f / fps_;
    bool changed = false;
    // At 10 frames per second a dt of 0.25 steps two frames and keeps 0.05.
    while (time_ >= frameTime) {
        time_ -= frameTime;
        if (index_ + 1 < FrameCount()) {
            ++index_;
            changed = true;
        } else if (loop_) {
            index_ = 0;
            changed = true;
        } else {
            playing_ = false;
            time_ = 0.0f;
            if (changed) {
                Show();
            }
            OnFinished.Raise();
            return;
        }
    }
    if (changed) {
        Show();
    }
}

}  // namespace Platform
