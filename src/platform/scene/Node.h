#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace Platform {

class World;

// One object of the scene tree. A node owns its children and its components; it has a name, a tag,
// an active flag, a local transform (position and scale; a negative scale mirrors), a tint and an
// opacity that multiply down the tree, and a drawing depth for the renderer.
//
// Nodes are made by World::CreateNode (top level) or AddChild, and go away with Destroy(), which
// takes effect at the end of the frame, or with their scene.
class Node final : public Object {
public:
    Node(World& world, std::string name);
    ~Node() override;

    World& GetWorld() const { return *world_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // --- activity ---------------------------------------------------------------------------
    bool ActiveSelf() const { return activeSelf_; }
    // Active itself and every ancestor active: only then do its components run.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- hierarchy --------------------------------------------------------------------------
    // The parent node, or nullptr for a top-level node of a scene.
    Node* Parent() const { return parent_ != nullptr && !parent_->isContainer_ ? parent_ : nullptr; }
    // Moves this node under `parent` (nullptr: top level) at the end of its children. With
    // keepWorldTransform the node stays where it is on screen; otherwise its local values are kept.
    void SetParent(Node* parent, bool keepWorldTransform = false);
    // A new child at the end of the children.
    Node* AddChild(std::string name);
    std::size_t ChildCount() const { return children_.size(); }
    Node* Child(std::size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    std::vector<Node*> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // A direct child by name, or a path of names "a/b/c" below this node; nullptr when absent.
    Node* FindChild(std::string_view nameOrPath) const;
    // The first node with that name anywhere below this one (depth first, in child order).
    Node* FindDescendant(std::string_view name) const;
    bool IsChildOf(const Node* ancestor) const;
    // "Root/Panel/Button": the names from the top-level node down to this one.
    std::string Path() const;

    // --- transform --------------------------------------------------------------------------
    Vec3 LocalPosition() const { return position_; }
    void SetLocalPosition(Vec3 position) { position_ = position; }
    Vec3 LocalScale() const { return scale_; }
    void SetLocalScale(Vec3 scale) { scale_ = scale; }
    void SetLocalScale(float uniform) { scale_ = {uniform, uniform, uniform}; }
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 position);
    Vec3 WorldScale() const;
    // A point in this node's local space, in world space, and back. A zero scale axis maps to 0.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // --- look -------------------------------------------------------------------------------
    // Tint and opacity multiply with every ancestor's; widgets draw with the effective values.
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    float Opacity() const { return opacity_; }
    void SetOpacity(float opacity) { opacity_ = opacity; }
    float EffectiveOpacity() const;
    // The product of the tints down to this node, its alpha also multiplied by EffectiveOpacity.
    Color EffectiveColor() const;
    // Drawing order: the renderer sorts by depth (higher on top), ties in tree order.
    int Depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }

    // --- components -------------------------------------------------------------------------
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    // The first component of type T (or derived) on this node, or nullptr.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr) {
                found.push_back(t);
            }
        }
        return found;
    }
    // This node first, then its descendants depth first; inactive nodes only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    // This node first, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n != nullptr; n = n->Parent()) {
            if (T* t = n->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    std::size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(std::size_t index) const {
        return index < components_.size() ? components_[index].get() : nullptr;
    }

    // --- lifetime ---------------------------------------------------------------------------
    // Marks this node and everything below it for destruction at the end of the frame.
    void Destroy();
    bool IsDestroying() const { return destroying_; }
    // Keeps this node's top-level ancestor (and so this node) alive across scene loads.
    void DontDestroyOnLoad();

private:
    friend class World;
    friend class Component;
    friend class FrameHookLists;

    void AttachComponent(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();
    std::unique_ptr<Node> DetachFromParent();
    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr) {
                found.push_back(t);
            }
        }
        for (const auto& child : children_) {
            child->CollectInChildren<T>(found, includeInactive);
        }
    }

    World* world_;
    std::string name_;
    std::string tag_;
    Node* parent_ = nullptr;  // the World's hidden scene root for top-level nodes
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 position_;
    Vec3 scale_ = Vec3::One();
    Color tint_ = Color::White();
    float opacity_ = 1.0f;
    int depth_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool isContainer_ = false;  // one of the World's hidden roots
};

}  // namespace Platform

namespace Platform {

template <typename T>
T* Component::GetComponent() const {
    return node_ != nullptr ? node_->GetComponent<T>() : nullptr;
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return node_ != nullptr ? node_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return node_ != nullptr ? node_->GetComponents<T>() : std::vector<T*>{};
}

}  // namespace Platform
