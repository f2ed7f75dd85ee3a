#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/core/BaseModel.h"

namespace HornRush {

// One avatar of the catalogue. The image is a sprite name "<prefix>_<index>"; the picker and the
// profile use the number after the underscore as the avatar index.
class AvatarItem : public Orlo::Core::BaseModel {
public:
    explicit AvatarItem(Orlo::Document document);

    std::int32_t SortOrder() const;
    std::optional<std::string> AvatarId() const;
    std::optional<std::string> Name() const;
    std::optional<std::string> Image() const;
    bool IsVisible() const;
    // Reserved for computer players.
    bool IsAi() const;
};

}  // namespace HornRush
