#pragma once

#include <optional>
#include <string>

#include "framework/core/BaseModel.h"

namespace Velmora {

// One pair of physics layers that must not collide: {"layer1": "...", "layer2": "...", "is2d": true}.
class LayerCollisonMapping : public Orlo::Core::BaseModel {
public:
    static constexpr const char* Layer1Field = "layer1";
    static constexpr const char* Layer2Field = "layer2";
    static constexpr const char* Is2dField = "is2d";

    LayerCollisonMapping() = default;
    explicit LayerCollisonMapping(Orlo::Core::Document document) : BaseModel(std::move(document)) {}

    std::optional<std::string> Layer1() const { return GetString(Layer1Field); }
    std::optional<std::string> Layer2() const { return GetString(Layer2Field); }
    // Carried by the configuration; every pair goes to the 2D layer matrix either way.
    bool Is2d() const { return GetBool(Is2dField); }
};

}  // namespace Velmora
