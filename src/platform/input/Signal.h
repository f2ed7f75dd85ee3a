#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Platform {

// A list of callbacks raised together (tap and drag events). Add returns an id for Remove;
// removing or adding while the signal is being raised takes effect from the next raise.
template <typename... Args>
class Signal {
public:
    using Id = std::uint32_t;

    Id Add(std::function<void(Args...)> fn) {
        const Id id = next_++;
        slots_.push_back({id, std::move(fn)});
        return id;
    }
    void Remove(Id id) {
        std::erase_if(slots_, [id](const Slot& s) { return s.id == id; });
    }
    void Clear() { slots_.clear(); }
    bool Empty() const { return slots_.empty(); }
    std::size_t Size() const { return slots_.size(); }

    void Raise(Args... args) const {
        const auto copy = slots_;  // a handler may add or remove handlers
        for (const auto& s : copy) {
            s.fn(args...);
        }
    }

private:
    struct Slot {
        Id id;
        std::function<void(Args...)> fn;
    };
    std::vector<Slot> slots_;
    Id next_ = 1;
};

}  // namespace Platform
