/*
 * Holds the names of 16 layers and, for each, a 16-bit row whose set bits are the layers it
 * collides with. Changes go through DefineLayer, IgnoreLayerCollision and Reset, which raise the
 * version; CategoryBits and MaskBits turn a layer into filter values.
 */
#include "platform/physics/CollisionLayers.h"

namespace Platform::Physics {

namespace {
// LayerToName returns a reference, so its out-of-range case needs a string that outlives the call.
const std::string kNoName;
}

CollisionLayers& CollisionLayers::Instance() {
    static CollisionLayers layers;
    return layers;
}

CollisionLayers::CollisionLayers() {
    Reset();
}

void CollisionLayers::Reset() {
    for (auto& n : names_) {
        n.clear();
    }
    names_[kDefaultLayer] = "Default";
    masks_.fill(0xffff);
    // Raised, not set back to zero, so a reader holding an older number sees the reset as a
    // change.
    ++version_;
}

int CollisionLayers::NameToLayer(std::string_view name) const {
    if (name.empty()) {
        return -1;
    }
    for (int i = 0; i < kMaxLayers; ++i) {
        if (names_[i] == name) {
            return i;
        }
    }
    return -1;
}

const std::string& CollisionLayers::LayerToName(int layer) const {
    return IsValidLayer(layer) ? names_[layer] : kNoName;
}

int CollisionLayers::DefineLayer(std::string_view name) {
    if (name.empty()) {
        return -1;
    }
    if (int existing = NameToLayer(name); existing >= 0) {
        return existing;
    }
    // An empty name marks a free slot. Reset names slot 0, so the first layer defined after it
    // gets 1.
    for (int i = 0; i < kMaxLayers; ++i) {
        if (names_[i].empty()) {
            names_[i] = std::string(name);
            ++version_;
            return i;
        }
    }
    return -1;
}

bool CollisionLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!IsValidLayer(a) || !IsValidLayer(b)) {
        return false;
    }
    // Ignoring 1 and 3 on a fresh table clears bit 3 in row 1 (0xffff to 0xfff7) and bit 1 in row
    // 3 (0xffff to 0xfffd).
    const auto bitA = static_cast<std::uint16_t>(1u << a);
    const auto bitB = static_cast<std::uint16_t>(1u << b);
    if (ignore) {
        masks_[a] = static_cast<std::uint16_t>(masks_[a] & ~bitB);
        masks_[b] = static_cast<std::uint16_t>(masks_[b] & ~bitA);
    } else {
        masks_[a] = static_cast<std::uint16_t>(masks_[a] | bitB);
        masks_[b] = static_cast<std::uint16_t>(masks_[b] | bitA);
    }
    ++version_;
    return true;
}

bool CollisionLayers::IgnoreLayerCollision(std::string_view a, std::string_view b, bool ignore) {
    const int la = NameToLayer(a);
    const int lb = NameToLayer(b);
    if (la < 0 || lb < 0) {
        return false;
    }
    return IgnoreLayerCollision(la, lb, ignore);
}

bool CollisionLayers::GetIgnoreLayerCollision(int a, int b) const {
    if (!IsValidLayer(a) || !IsValidLayer(b)) {
        return false;
    }
    return (masks_[a] & (1u << b)) == 0;
}

std::uint16_t CollisionLayers::CategoryBits(int layer) const {
    return IsValidLayer(layer) ? static_cast<std::uint16_t>(1u << layer) : std::uint16_t{1};
}

std::uint16_t CollisionLayers::MaskBits(int layer) const {
    // Falls back to the default layer's row, matching the bit 1 << 0 that CategoryBits gives for
    // the same input.
    return IsValidLayer(layer) ? masks_[layer] : masks_[kDefaultLayer];
}

}  // namespace Platform::Physics
