#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Orlo::Analytics {

// A multicast notification: listeners are added and removed, and Raise calls each of them in the
// order they were added. A listener is a plain function or a member function on a target; two
// listeners are equal when they are the same function on the same target, so a listener can be
// removed by naming it again. Raising with no listener does nothing; listeners may add or remove
// listeners while being called (the change counts from the next Raise).
template <typename... Args>
class Notification {
public:
    class Listener {
    public:
        // The empty listener ("none given").
        Listener() = default;
        Listener(std::nullptr_t) {}
        Listener(void (*function)(Args...)) {
            if (function != nullptr) {
                call_ = function;
                type_ = typeid(function);
                std::memcpy(key_, &function, sizeof function);
            }
        }
        template <typename T>
        Listener(T* target, void (T::*method)(Args...)) {
            static_assert(sizeof method <= sizeof key_, "member function pointer too large");
            if (target != nullptr && method != nullptr) {
                call_ = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
                target_ = target;
                type_ = typeid(method);
                std::memcpy(key_, &method, sizeof method);
            }
        }

        explicit operator bool() const { return static_cast<bool>(call_); }
        void operator()(Args... args) const { call_(std::forward<Args>(args)...); }

        friend bool operator==(const Listener& a, const Listener& b) {
            return a.target_ == b.target_ && a.type_ == b.type_ &&
                   std::memcmp(a.key_, b.key_, sizeof a.key_) == 0;
        }

    private:
        struct NoType {};
        std::function<void(Args...)> call_;
        const void* target_ = nullptr;
        std::type_index type_ = typeid(NoType);
        unsigned char key_[2 * sizeof(void*)] = {};
    };

    void Add(Listener listener) {
        if (listener) {
            auto next = std::make_shared<std::vector<Listener>>(*listeners_);
            next->push_back(std::move(listener));
            listeners_ = std::move(next);
        }
    }
    // Removes the most recently added equal listener, if any.
    void Remove(const Listener& listener) {
        const auto& list = *listeners_;
        for (std::size_t i = list.size(); i-- > 0;) {
            if (list[i] == listener) {
                auto next = std::make_shared<std::vector<Listener>>(list);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                listeners_ = std::move(next);
                return;
            }
        }
    }
    bool Contains(const Listener& listener) const {
        for (const auto& l : *listeners_) {
            if (l == listener) {
                return true;
            }
        }
        return false;
    }
    bool HasListeners() const { return !listeners_->empty(); }
    std::size_t Count() const { return listeners_->size(); }
    void Clear() { listeners_ = std::make_shared<const std::vector<Listener>>(); }

    void Raise(Args... args) const {
        // The list is replaced, never changed in place, so listeners that add or remove listeners
        // leave this pass alone.
        const auto snapshot = listeners_;
        for (const auto& l : *snapshot) {
            l(args...);
        }
    }

private:
    std::shared_ptr<const std::vector<Listener>> listeners_ = std::make_shared<const std::vector<Listener>>();
};

}  // namespace Orlo::Analytics
