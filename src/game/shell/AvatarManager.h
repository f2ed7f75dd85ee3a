#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/core/BaseConfig.h"
#include "game/shell/AvatarItem.h"

namespace HornRush {

// The avatar catalogue: the array "avataritems" of the packaged resource "HornRush/Avatar",
// loaded on first use and kept for the process. Never written back.
class AvatarManager : public Orlo::Core::BaseConfig<AvatarManager, AvatarItem> {
public:
    AvatarManager() = default;

    std::string ResourceName() const override { return "HornRush/Avatar"; }
    std::optional<std::string> RootKey() const override { return "avataritems"; }
    ItemConverterFunc ItemConverter() const override;
    void Save() override {}

    // Each view is a new list. The visible ones are sorted by SortOrder, ascending.
    static ItemList AllAvatars();
    static ItemList AllVisibleAvatars();
    static ItemList AllVisiblePlayerAvatars();
    static ItemList AllVisibleAIAvatars();
};

}  // namespace HornRush
