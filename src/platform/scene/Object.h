#pragma once

#include <memory>

namespace Platform {

// What a Ref looks at: one flag per engine object, shared with every handle to it.
struct Lifeline {
    bool alive = true;
};

// Base of everything a Ref<T> can point at (nodes, components). The lifeline is made on the first
// request, so objects nobody holds a handle to cost nothing extra; it goes dark in the destructor.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::shared_ptr<Lifeline>& GetLifeline() const;

private:
    mutable std::shared_ptr<Lifeline> lifeline_;
};

}  // namespace Platform
