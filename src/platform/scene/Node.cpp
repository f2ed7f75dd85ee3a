/*
 * Builds and edits the scene tree. A node owns its children and components, while parent_ is only
 * a pointer back. Changes to the tree are made in the owning vectors and then reported to the
 * world, which holds the hook lists. Position and scale are stored relative to the parent, and
 * world values, opacity and colour are worked out by going up the parents on each call, so no
 * cached value goes stale after a move.
 */
#include "platform/scene/Node.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/World.h"

namespace Platform {

Node::Node(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Node::~Node() {
    // Children first, then components, in reverse order of creation.
    children_.clear();
    // Popped one at a time because clearing a vector does not promise to go from back to front.
    while (!components_.empty()) {
        components_.pop_back();
    }
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void Node::RefreshActiveInHierarchy() {
    const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
    // A node under an inactive parent stays inactive even when its own flag is set; the flag takes
    // effect once the parent is active.
    const bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    world_->SyncSubtree(*this);
}

// Hands ownership to the caller, who must store the pointer or the node is destroyed with it. Null
// if the node has no parent. The hook lists are not told here.
std::unique_ptr<Node> Node::DetachFromParent() {
    if (parent_ == nullptr) {
        return nullptr;
    }
    auto& siblings = parent_->children_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    if (it == siblings.end()) {
        return nullptr;
    }
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void Node::SetParent(Node* parent, bool keepWorldTransform) {
    if (isContainer_) {
        return;
    }
    Node* target = parent;
    if (target == nullptr) {
        // Top level stays in the same bucket (scene or survivors).
        Node* top = this;
        // Climbs to the ancestor just below a container, whose parent is the bucket to stay in. A
        // node outside any container goes to the scene root.
        while (top->parent_ != nullptr && !top->parent_->isContainer_) {
            top = top->parent_;
        }
        target = top->parent_ != nullptr ? top->parent_ : &world_->SceneRoot();
    }
    if (target == parent_) {
        return;
    }
    // IsChildOf looks at every level. Without this check the subtree would end up owning itself,
    // cut off from the tree.
    if (target == this || target->IsChildOf(this)) {
        Log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'", name_, target->name_);
        return;
    }
    // Read before detaching, since both depend on the old parents.
    const Vec3 worldPos = WorldPosition();
    const Vec3 worldScale = WorldScale();
    std::unique_ptr<Node> self = DetachFromParent();
    if (!self) {
        return;
    }
    parent_ = target;
    target->children_.push_back(std::move(self));
    world_->hookLists_.Moved(*this);
    if (keepWorldTransform) {
        // Under a parent at 10 with scale 2, world position 30 becomes local 10 and world scale 1
        // becomes 0.5. A parent scale of 0 cannot be undone and gives 0. Without
        // keepWorldTransform the local values stay and the node may jump.
        SetWorldPosition(worldPos);
        const Vec3 ps = target->WorldScale();
        auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        scale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // The new parent may differ in active state from the old one.
    RefreshActiveInHierarchy();
    // By index: a callback may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->live_ && !c->destroying_) {
            World::Guarded("OnParentChanged", c, [c] { c->OnParentChanged(); });
        }
    }
}

Node* Node::AddChild(std::string name) {
    auto child = std::make_unique<Node>(*world_, std::move(name));
    Node* raw = child.get();
    raw->parent_ = this;
    // Copied directly: a new node has no components whose state would need syncing.
    raw->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::move(child));
    return raw;
}

// A copy of the pointers, so the caller can add or move children while going through it. The nodes
// still belong to this one.
std::vector<Node*> Node::Children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) {
        out.push_back(c.get());
    }
    return out;
}

int Node::SiblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    const auto& s = parent_->children_;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (parent_ == nullptr) {
        return;
    }
    auto& s = parent_->children_;
    const int from = SiblingIndex();
    // With four children, 9 becomes 3 and -1 becomes 0.
    const int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (from == to) {
        return;
    }
    auto self = std::move(s[static_cast<std::size_t>(from)]);
    s.erase(s.begin() + from);
    // The index is the final position, as the node was taken out first: moving A to 2 in A B C D
    // gives B C A D.
    s.insert(s.begin() + to, std::move(self));
    world_->hookLists_.Moved(*this);
}

// Follows the first child with a matching name at each level and does not go back: if two children
// are named "a" and only the second has "b", "a/b" finds nothing. An empty path gives null.
Node* Node::FindChild(std::string_view nameOrPath) const {
    const Node* current = this;
    while (!nameOrPath.empty()) {
        const auto slash = nameOrPath.find('/');
        const std::string_view part = nameOrPath.substr(0, slash);
        nameOrPath = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
        const Node* next = nullptr;
        for (const auto& c : current->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return current == this ? nullptr : const_cast<Node*>(current);
}

// Searches depth first, so a deep match under an early child wins over a direct child further on.
Node* Node::FindDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) {
            return c.get();
        }
        if (Node* found = c->FindDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent_; n != nullptr; n = n->parent_) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

std::string Node::Path() const {
    std::string path = name_;
    for (const Node* n = Parent(); n != nullptr; n = n->Parent()) {
        path = n->name_ + "/" + path;
    }
    return path;
}

// Scale first, then offset: position 10 and scale 2 take local 3 to 16 in the parent, which then
// applies its own.
Vec3 Node::TransformPoint(Vec3 local) const {
    const Vec3 inParent = position_ + Vec3::Scale(scale_, local);
    return parent_ != nullptr ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the root down: 16 becomes (16 - 10) / 2 = 3. An axis with scale 0
// gives 0 instead of dividing by it.
Vec3 Node::InverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    const Vec3 d = inParent - position_;
    return {div(d.x, scale_.x), div(d.y, scale_.y), div(d.z, scale_.z)};
}

Vec3 Node::WorldPosition() const {
    // The node's own scale plays no part, because its position is already in the parent's space.
    return parent_ != nullptr ? parent_->TransformPoint(position_) : position_;
}

void Node::SetWorldPosition(Vec3 position) {
    position_ = parent_ != nullptr ? parent_->InverseTransformPoint(position) : position;
}

Vec3 Node::WorldScale() const {
    return parent_ != nullptr ? Vec3::Scale(parent_->WorldScale(), scale_) : scale_;
}

float Node::EffectiveOpacity() const {
    float o = opacity_;
    for (const Node* n = parent_; n != nullptr; n = n->parent_) {
        o *= n->opacity_;
    }
    return o;
}

Color Node::EffectiveColor() const {
    Color c = tint_;
    c.a *= opacity_;
    for (const Node* n = parent_; n != nullptr; n = n->parent_) {
        c = c * n->tint_;
        c.a *= n->opacity_;
    }
    return c;
}

void Node::AttachComponent(std::unique_ptr<Component> component) {
    // The reference stays valid after the move, which passes on the pointer and not the object.
    // The component has its node and owner before the world hears of it.
    Component& c = *component;
    c.node_ = this;
    components_.push_back(std::move(component));
    world_->ComponentAttached(c);
}

void Node::Destroy() {
    world_->Destroy(this);
}

void Node::DontDestroyOnLoad() {
    world_->DontDestroyOnLoad(this);
}

}  // namespace Platform
