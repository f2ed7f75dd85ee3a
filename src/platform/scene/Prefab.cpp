/*
 * Makes scene objects from a template by creating a root node and letting the stored builder fill
 * it. Copies of a Prefab share one immutable Data block.
 */
#include "platform/scene/Prefab.h"

#include <exception>

#include "platform/log/Log.h"
#include "platform/scene/World.h"

namespace Platform {

namespace {
// Name() returns a reference, so an empty template needs a string that outlives the call.
const std::string kEmpty;
}

Prefab::Prefab(std::string name, Builder builder)
    : data_(std::make_shared<const Data>(Data{std::move(name), std::move(builder)})) {}

const std::string& Prefab::Name() const {
    return data_ != nullptr ? data_->name : kEmpty;
}

Node* Prefab::Instantiate(World& world, Node* parent, bool active) const {
    if (data_ == nullptr) {
        Log::Error("Instantiate: empty template");
        return nullptr;
    }
    // Opened before the root exists and held until return, so components the builder adds wake
    // only afterwards.
    World::AwakeScope scope(world);
    Node* root = parent != nullptr ? parent->AddChild(data_->name) : world.CreateNode(data_->name);
    root->SetActive(active);
    if (data_->builder) {
        try {
            data_->builder(*root);
        } catch (const std::exception& e) {
            Log::Error("Building a copy of '{}' failed: {}", data_->name, e.what());
        } catch (...) {
            Log::Error("Building a copy of '{}' failed", data_->name);
        }
    }
    return root;
}

Node* Prefab::Instantiate(Node* parent, bool active) const {
    World& world = parent != nullptr ? parent->GetWorld() : World::Current();
    return Instantiate(world, parent, active);
}

}  // namespace Platform
