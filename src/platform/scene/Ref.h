#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/scene/Object.h"

namespace Platform {

// A weak handle to a node, a component or any engine Object. It reads as null once the object is
// gone (destroyed at the end of a frame, or with its scene), so holders never see a dangling pointer.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object != nullptr) {
            life_ = static_cast<const Object*>(object)->GetLifeline();
        }
    }
    Ref(T& object) : Ref(&object) {}
    // A Ref<Derived> converts to a Ref<Base>.
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Two handles are equal when they show the same live object, or are both null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <typename U>
    friend class Ref;

    T* ptr_ = nullptr;
    std::shared_ptr<Lifeline> life_;
};

}  // namespace Platform
