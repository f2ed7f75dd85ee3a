/*
 * Keeps one list of components per frame hook, in tree order, so a frame need not walk the nodes.
 * Sync turns a component's state into a mask of due hooks and queues it when a due hook has no
 * list slot yet. Placing and dropping entries is left to Refresh, which either drops stale entries
 * and inserts the queued joiners or rebuilds from the tree. The state is shared through fields on
 * the component: dueHooks_ is where it belongs, placedHooks_ where it is listed, and queued_ stops
 * a second queue entry.
 */
#include "platform/scene/FrameHookLists.h"

#include <algorithm>
#include <typeinfo>

#include "platform/scene/Node.h"

namespace Platform {

// The index is also the one into lists_, so this order must match what FixedUpdaters, Updaters and
// LateUpdaters return.
Component::FrameHook FrameHookLists::HookAt(std::size_t index) {
    constexpr Component::FrameHook kOrder[kHooks] = {Component::kFixedUpdateHook, Component::kUpdateHook,
                                                     Component::kLateUpdateHook};
    return kOrder[index];
}

void FrameHookLists::Attached(Component& c) {
    // Looked up by exact class: a derived class has its own entry, as it may add the hook its base
    // lacks.
    if (auto it = skippedByType_.find(typeid(c)); it != skippedByType_.end()) {
        c.skippedFrameHooks_ |= it->second;
    }
}

void FrameHookLists::Sync(Component& c) {
    const bool running = c.live_ && c.started_ && !c.destroying_;
    const auto due = static_cast<std::uint8_t>(
        running ? Component::kEveryFrameHook & ~(c.skippedFrameHooks_ | c.sleepingFrameHooks_) : 0);
    if (due == c.dueHooks_) {
        return;
    }
    c.dueHooks_ = due;
    changed_ = true;
    // Only a gained hook needs queueing. A component switched off and on again before a Refresh
    // still has its placed bits, so it keeps its old slots and is not listed twice.
    if ((due & ~c.placedHooks_) != 0 && !c.queued_) {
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
        // Only placed components matter. One still queued gets its position from the tree as it
        // stands at the Refresh.
        for (const auto& c : n.components_) {
            listed = listed || c->placedHooks_ != 0;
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
    if (c.placedHooks_ != 0) {
        for (auto& list : lists_) {
            // Blanked, not erased, so the size and indices of a list being walked stay the same.
            std::replace(list.begin(), list.end(), &c, static_cast<Component*>(nullptr));
        }
        changed_ = true;
    }
    if (c.queued_) {
        std::replace(joining_.begin(), joining_.end(), &c, static_cast<Component*>(nullptr));
    }
    c.dueHooks_ = 0;
    c.placedHooks_ = 0;
    c.queued_ = false;
}

void FrameHookLists::Refresh(const Node& sceneRoot, const Node& survivorRoot) {
    if (!changed_) {
        return;
    }
    changed_ = false;
    // Blanks in the queue count too: 16 entries are inserted in order, 17 cause a rebuild.
    if (walk_ || joining_.size() > kMaxOrderedJoins) {
        Rebuild(sceneRoot, survivorRoot);
        return;
    }
    // Compact must run first: the ordered insert dereferences the entries it compares, so no blank
    // may be left.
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
            if (!c->IsDue(hook)) {
                // Without clearing the bit, Sync would take the component as still listed and
                // never queue it again.
                c->placedHooks_ &= static_cast<std::uint8_t>(~hook);
                return true;
            }
            return false;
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
        // If Update is placed and Update and LateUpdate are due, only LateUpdate is inserted.
        // Nothing is, if the component stopped being due while queued.
        const auto missing = static_cast<std::uint8_t>(c->dueHooks_ & ~c->placedHooks_);
        for (std::size_t h = 0; h < kHooks; ++h) {
            if ((missing & HookAt(h)) != 0) {
                auto& list = lists_[h];
                list.insert(std::upper_bound(list.begin(), list.end(), c, precedes), c);
            }
        }
        c->placedHooks_ |= missing;
    }
    joining_.clear();
}

void FrameHookLists::Rebuild(const Node& sceneRoot, const Node& survivorRoot) {
    walk_ = false;
    for (auto& list : lists_) {
        // Collect skips inactive branches, so old bits there would survive unless cleared here.
        for (Component* c : list) {
            if (c != nullptr) {
                c->placedHooks_ = 0;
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
        for (std::size_t h = 0; h < kHooks; ++h) {
            if (c->IsDue(HookAt(h))) {
                lists_[h].push_back(c.get());
            }
        }
        c->placedHooks_ = c->dueHooks_;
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

// Gives the same order as Collect, found by climbing from both nodes to where their branches meet.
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
    // At most one of these two loops runs: with depths 5 and 3, x climbs two levels.
    for (; dx > dy; --dx) {
        x = x->parent_;
    }
    for (; dy > dx; --dy) {
        y = y->parent_;
    }
    if (x == y) {
        // The node that did not climb is the ancestor, so a comes first if x never moved.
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
