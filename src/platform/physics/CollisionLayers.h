#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Physics {

// The project-wide table of named collision layers and which pairs of them collide. Each layer is
// one Box2D category bit; a body's mask is its layer's row of the table. Like any engine's layer
// settings it is process-wide; spaces pick up changes at their next step.
class CollisionLayers {
public:
    static constexpr int kMaxLayers = 16;  // Box2D filters carry 16 category bits
    static constexpr int kDefaultLayer = 0;

    static CollisionLayers& Instance();

    CollisionLayers();

    // -1 for a name no layer carries.
    int NameToLayer(std::string_view name) const;
    // Empty for an unnamed or out-of-range layer.
    const std::string& LayerToName(int layer) const;
    // The layer already carrying the name, else the first unnamed one; -1 when the name is empty or
    // every layer is taken.
    int DefineLayer(std::string_view name);

    // Pairs are symmetric: ignoring (a, b) also ignores (b, a). Returns false for a layer out of range.
    bool IgnoreLayerCollision(int a, int b, bool ignore = true);
    // By name; false (and nothing changed) when either name is unknown.
    bool IgnoreLayerCollision(std::string_view a, std::string_view b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    static bool IsValidLayer(int layer) { return layer >= 0 && layer < kMaxLayers; }
    std::uint16_t CategoryBits(int layer) const;
    std::uint16_t MaskBits(int layer) const;

    // Grows on every change, so spaces know when to re-filter their bodies.
    std::uint64_t Version() const { return version_; }

    // Back to one "Default" layer colliding with everything.
    void Reset();

private:
    std::array<std::string, kMaxLayers> names_;
    std::array<std::uint16_t, kMaxLayers> masks_{};
    std::uint64_t version_ = 0;
};

}  // namespace Platform::Physics
