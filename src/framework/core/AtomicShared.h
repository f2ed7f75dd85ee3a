#pragma once

#include <atomic>
#include <memory>

namespace Orlo::Core {

// A shared pointer read and replaced atomically: std::atomic<std::shared_ptr> where the standard
// library has it, the older free atomic functions where it does not (the web build's library).
template <typename T>
class AtomicShared {
public:
    std::shared_ptr<T> load() const {
#if defined(__cpp_lib_atomic_shared_ptr)
        return value_.load();
#else
        return std::atomic_load(&value_);
#endif
    }
    void store(std::shared_ptr<T> value) {
#if defined(__cpp_lib_atomic_shared_ptr)
        value_.store(std::move(value));
#else
        std::atomic_store(&value_, std::move(value));
#endif
    }

private:
#if defined(__cpp_lib_atomic_shared_ptr)
    std::atomic<std::shared_ptr<T>> value_{};
#else
    std::shared_ptr<T> value_;
#endif
};

}  // namespace Orlo::Core
