#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace IMGUITreeView {

// A node of a tree of data. A node owns its children; the parent link is a plain back
// pointer, valid as long as the parent lives. Nodes stay where they are created (neither
// copyable nor movable) so those links never go stale.
template <typename T>
class TreeNode {
public:
    explicit TreeNode(T data) : data_(std::move(data)) {}
    // A node placed one level below `parent`. It is not one of the parent's children:
    // AddChild is the call that grows the tree.
    TreeNode(T data, TreeNode* parent)
        : data_(std::move(data)), parent_(parent), level_(parent != nullptr ? parent->level_ + 1 : 0) {}
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    T& Data() { return data_; }
    const T& Data() const { return data_; }
    TreeNode* Parent() const { return parent_; }
    int Level() const { return level_; }
    std::size_t Count() const { return children_.size(); }
    bool IsRoot() const { return parent_ == nullptr; }
    bool IsLeaf() const { return children_.empty(); }

    TreeNode& AddChild(T value) {
        children_.push_back(std::make_unique<TreeNode>(std::move(value), this));
        return *children_.back();
    }

    TreeNode& operator[](std::size_t index) {
        if (index >= children_.size()) {
            throw std::out_of_range("index");
        }
        return *children_[index];
    }

    void Clear() { children_.clear(); }

    TreeNode* FindInChildren(const T& data) const {
        for (const auto& child : children_) {
            if (child->data_ == data) {
                return child.get();
            }
        }
        return nullptr;
    }

    bool HasChild(const T& data) const { return FindInChildren(data) != nullptr; }

    // Removes (and destroys) that child; false when it is not a direct child.
    bool RemoveChild(const TreeNode& node) {
        for (auto it = children_.begin(); it != children_.end(); ++it) {
            if (it->get() == &node) {
                children_.erase(it);
                return true;
            }
        }
        return false;
    }

    // Visits this node, then each child's subtree in order, but only when the handler
    // returned true for this node. The handler takes either the node or its data.
    template <typename Handler>
    void Traverse(Handler&& handler) {
        bool goOn;
        if constexpr (std::is_invocable_r_v<bool, Handler&, TreeNode&>) {
            goOn = handler(*this);
        } else {
            goOn = handler(data_);
        }
        if (goOn) {
            for (auto& child : children_) {
                child->Traverse(handler);
            }
        }
    }

private:
    T data_;
    TreeNode* parent_ = nullptr;
    int level_ = 0;
    std::vector<std::unique_ptr<TreeNode>> children_;
};

}  // namespace IMGUITreeView
