#pragma once

#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"

namespace Platform {

class Node;

// The components a frame calls FixedUpdate, Update and LateUpdate on: one list per hook, each in
// tree order (the scene's nodes depth first, then the survivors; a node's components in the order
// they were added), holding the components that are live, started, not being destroyed and have
// that hook awake. What a component is due now is kept on it (Sync), so a pass asks one flag per
// entry. Kept as components change instead of walking the tree each time:
//   - a component that joins a list (starts, is enabled or activated again, wakes a hook) is
//     placed at its position in the tree at the next Refresh;
//   - one that leaves (disabled, deactivated, being destroyed, found without a hook, put to sleep)
//     is dropped at the next Refresh: a pass in progress keeps the list it began with and skips
//     the entries no longer due;
//   - one about to be freed is blanked out at once (Forget) and dropped at the next Refresh, so no
//     pass meets a blank: components are freed only between frames;
//   - a moved subtree with listed components (new parent, sibling order, survivors) makes the next
//     Refresh walk the tree, as does a large batch of joiners (a scene's build), where one walk is
//     cheaper than many ordered inserts.
// A class found without a hook (its base version ran) is remembered by type, so its later
// instances never join that list.
class FrameHookLists {
public:
    const std::vector<Component*>& FixedUpdaters() const { return lists_[0]; }
    const std::vector<Component*>& Updaters() const { return lists_[1]; }
    const std::vector<Component*>& LateUpdaters() const { return lists_[2]; }

    // A component was just attached: give it what its class is known to lack.
    void Attached(Component& component);
    // After any change of a component's live, started or destroying state or of its sleeping hooks.
    void Sync(Component& component);
    // The component's base version of `hook` ran: neither it nor its class has one.
    void HookSkipped(Component& component, Component::FrameHook hook);
    // The subtree at `node` moved within the tree: its listed components may be out of order.
    void Moved(const Node& node);
    // The component is about to be freed.
    void Forget(Component& component);
    // Brings the lists up to date; called between passes only.
    void Refresh(const Node& sceneRoot, const Node& survivorRoot);

private:
    static constexpr std::size_t kHooks = 3;
    // Joiners beyond this many are placed by one walk of the tree instead.
    static constexpr std::size_t kMaxOrderedJoins = 16;

    static Component::FrameHook HookAt(std::size_t index);
    static int DepthOf(const Node& node);
    static bool Precedes(const Component& a, const Component& b, const Node& sceneRoot);
    void Compact();
    void PlaceJoiners(const Node& sceneRoot);
    void Rebuild(const Node& sceneRoot, const Node& survivorRoot);
    void Collect(const Node& node);

    std::vector<Component*> lists_[kHooks];
    std::vector<Component*> joining_;
    std::unordered_map<std::type_index, std::uint8_t> skippedByType_;
    bool changed_ = false;
    bool walk_ = true;
};

}  // namespace Platform
