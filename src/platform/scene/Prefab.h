#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace Platform {

class Node;
class World;

// A template of scene objects. As scenes, templates are built in C++: a named builder that fills a
// fresh root node with children, widgets and components, so every copy is made the same way and its
// fields point into the copy itself. Copies are cheap handles; equal handles are the same template
// (usable as a map key through Id()).
//
//     const Platform::Prefab bull("Bull", [](Platform::Node& root) { ... });
//     Platform::Node* copy = bull.Instantiate(laneNode);
class Prefab {
public:
    using Builder = std::function<void(Node& root)>;

    Prefab() = default;
    Prefab(std::string name, Builder builder);

    const std::string& Name() const;
    bool IsEmpty() const { return data_ == nullptr; }
    explicit operator bool() const { return data_ != nullptr; }
    const void* Id() const { return data_.get(); }
    bool operator==(const Prefab& other) const { return data_ == other.data_; }

    // A new copy named after the template under `parent` (nullptr: top level of the active scene).
    // Its components wake (Awake, OnEnable) once the builder is done, as an instantiated template's
    // do; an inactive copy (active = false) wakes when first activated. An exception in the builder
    // is logged and the copy is returned as far as it was built. An empty template gives nullptr.
    Node* Instantiate(World& world, Node* parent = nullptr, bool active = true) const;
    // In the parent's world, or the current one for a top-level copy.
    Node* Instantiate(Node* parent = nullptr, bool active = true) const;

private:
    struct Data {
        std::string name;
        Builder builder;
    };
    std::shared_ptr<const Data> data_;
};

struct PrefabHash {
    std::size_t operator()(const Prefab& p) const { return std::hash<const void*>{}(p.Id()); }
};

}  // namespace Platform
