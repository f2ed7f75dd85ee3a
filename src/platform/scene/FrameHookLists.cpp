#include "platform/scene/FrameHookLists.h"

#include <algorithm>
#include <typeinfo>

#include "platform/scene/Node.h"

namespace Platform {

Component::FrameHook FrameHookLists::HookAt(std::size_t index) {
    constexpr Component::FrameHook kOrder[kHooks] = {Component::kFixedUpdateHook, Component::kUpdateHook,
                                                     Component::kLateUpdateHook};
    return kOrder[index];
}

void FrameHookLists::Attached(Component& c) {
    if (auto it = skippedByType_.find(typeid(c)); it != skippedByType_.end()) {
        c.skippedFrameHooks_ |= it->second;
    }
}

void FrameHookLists::Sync(Component& c) {
    const bool wanted = c.live_ && c.started_ && !c.destroying_ && !c.SkipsEveryFrameHook();
    if (wanted == c.listed_) {
        return;
    }
    c.listed_ = wanted;
    changed_ = true;
    if (wanted && !c.placed_ && !c.queued_) {
        c.queued_ = true;
        joining_.push_back(&c);
    }
}

void FrameHookLists::HookSkipped(Component& c, Component::FrameHook hook) {
    c.skippedFrameHooks_ |= hook;
    skippedByType_[typeid(c)] |= hook;
    changed_ = true;
    Sync(c);
}

void FrameHookLists::Moved(const Node& node) {
    if (walk_) {
        return;
    }
    bool listed = false;
    auto visit = [&listed](auto& self, const Node& n) -> void {
        for (const auto& c : n.components_) {
            listed = listed || c->placed_;
        }
        for (const auto& child : n.children_) {
            if (!listed) {
                self(self, *child);
            }
        }
    };
    visit(visit, node);
    if (listed) {
        walk_ = true;
        changed_ = true;
    }
}

void FrameHookLists::Forget(Component& c) {
    if (c.placed_) {
        for (auto& list : lists_) {
            std::replace(list.begin(), list.end(), &c, static_cast<Component*>(nullptr));
        }
        changed_ = true;
    }
    if (c.queued_) {
        std::replace(joining_.begin(), joining_.end(), &c, static_cast<Component*>(nullptr));
    }
    c.listed_ = false;
    c.placed_ = false;
    c.queued_ = false;
}

void FrameHookLists::Refresh(const Node& sceneRoot, const Node& survivorRoot) {
    if (!changed_) {
        return;
    }
    changed_ = false;
    if (walk_ || joining_.size() > kMaxOrderedJoins) {
        Rebuild(sceneRoot, survivorRoot);
        return;
    }
    Compact();
    PlaceJoiners(sceneRoot);
}

void FrameHookLists::Compact() {
    for (std::size_t h = 0; h < kHooks; ++h) {
        const Component::FrameHook hook = HookAt(h);
        std::erase_if(lists_[h], [hook](Component* c) {
            if (c == nullptr) {
                return true;
            }
            if (!c->listed_) {
                c->placed_ = false;
                return true;
            }
            return c->SkipsFrameHook(hook);
        });
    }
}

void FrameHookLists::PlaceJoiners(const Node& sceneRoot) {
    auto precedes = [&sceneRoot](const Component* a, const Component* b) {
        return Precedes(*a, *b, sceneRoot);
    };
    for (Component* c : joining_) {
        if (c == nullptr) {
            continue;
        }
        c->queued_ = false;
        if (!c->listed_ || c->placed_) {
            continue;
        }
        c->placed_ = true;
        for (std::size_t h = 0; h < kHooks; ++h) {
            if (!c->SkipsFrameHook(HookAt(h))) {
                auto& list = lists_[h];
                list.insert(std::upper_bound(list.begin(), list.end(), c, precedes), c);
            }
        }
    }
    joining_.clear();
}

void FrameHookLists::Rebuild(const Node& sceneRoot, const Node& survivorRoot) {
    walk_ = false;
    for (auto& list : lists_) {
        for (Component* c : list) {
            if (c != nullptr) {
                c->placed_ = false;
            }
        }
        list.clear();
    }
    for (Component* c : joining_) {
        if (c != nullptr) {
            c->queued_ = false;
        }
    }
    joining_.clear();
    Collect(sceneRoot);
    Collect(survivorRoot);
}

void FrameHookLists::Collect(const Node& n) {
    if (!n.activeInHierarchy_) {
        return;
    }
    for (const auto& c : n.components_) {
        if (!c->listed_) {
            continue;
        }
        c->placed_ = true;
        for (std::size_t h = 0; h < kHooks; ++h) {
            if (!c->SkipsFrameHook(HookAt(h))) {
                lists_[h].push_back(c.get());
            }
        }
    }
    for (const auto& child : n.children_) {
        Collect(*child);
    }
}

int FrameHookLists::DepthOf(const Node& node) {
    int depth = 0;
    for (const Node* n = node.parent_; n != nullptr; n = n->parent_) {
        ++depth;
    }
    return depth;
}

bool FrameHookLists::Precedes(const Component& a, const Component& b, const Node& sceneRoot) {
    const Node* x = a.node_;
    const Node* y = b.node_;
    if (x == y) {
        for (const auto& c : x->components_) {
            if (c.get() == &a || c.get() == &b) {
                return c.get() == &a;
            }
        }
        return false;
    }
    // Up to the same depth: if one node is the other's ancestor, its components come first.
    int dx = DepthOf(*x);
    int dy = DepthOf(*y);
    for (; dx > dy; --dx) {
        x = x->parent_;
    }
    for (; dy > dx; --dy) {
        y = y->parent_;
    }
    if (x == y) {
        return x == a.node_;
    }
    while (x->parent_ != y->parent_) {
        x = x->parent_;
        y = y->parent_;
    }
    if (x->parent_ == nullptr) {
        // The two hidden roots: the scene before the survivors.
        return x == &sceneRoot;
    }
    for (const auto& child : x->parent_->children_) {
        if (child.get() == x || child.get() == y) {
            return child.get() == x;
        }
    }
    return false;
}

}  // namespace Platform
