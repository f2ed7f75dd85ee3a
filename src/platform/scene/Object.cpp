/*
 * Marks the shared lifeline dead on destruction; handles co-own that flag and can read it
 * afterwards.
 */
#include "platform/scene/Object.h"

namespace Platform {

Object::~Object() {
    if (lifeline_) {
        lifeline_->alive = false;
    }
}

const std::shared_ptr<Lifeline>& Object::GetLifeline() const {
    if (!lifeline_) {
        lifeline_ = std::make_shared<Lifeline>();
    }
    return lifeline_;
}

}  // namespace Platform
