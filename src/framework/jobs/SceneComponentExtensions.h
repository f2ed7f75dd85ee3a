#pragma once

#include <functional>
#include <utility>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Orlo::Core::SceneComponentExtensions {

// A callback of the same shape that only calls through while `owner` still exists, so a late
// answer (a download, a timer) never reaches a destroyed component. Give the argument types
// for a lambda (VerifyCallback<int, bool>(this, [..](int, bool) {..})), or pass a
// std::function and let them be deduced.
template <typename... Args, typename F>
std::function<void(Args...)> VerifyCallback(Platform::Component* owner, F callback) {
    Platform::Ref<Platform::Component> ref(owner);
    return [ref, callback = std::move(callback)](Args... args) {
        if (ref) {
            std::invoke(callback, std::forward<Args>(args)...);
        }
    };
}

template <typename... Args>
std::function<void(Args...)> VerifyCallback(Platform::Component* owner,
                                            std::function<void(Args...)> callback) {
    if (!callback) {
        return {};
    }
    return VerifyCallback<Args..., std::function<void(Args...)>>(owner, std::move(callback));
}

}  // namespace Orlo::Core::SceneComponentExtensions
