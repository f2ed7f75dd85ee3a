/*
 * Gives typed read access to one avatar record. The constructor moves the document into the base
 * class, and each getter looks its key from AvatarItemSchema up there on every call, so this class
 * keeps no copies of its own.
 */
#include "game/shell/AvatarItem.h"

#include <utility>

#include "game/shell/AvatarItemSchema.h"

namespace HornRush {

AvatarItem::AvatarItem(Orlo::Document document) : BaseModel(std::move(document)) {}

std::int32_t AvatarItem::SortOrder() const {
    return GetInt(AvatarItemSchema::Sort);
}

std::optional<std::string> AvatarItem::AvatarId() const {
    return GetString(AvatarItemSchema::Id);
}

std::optional<std::string> AvatarItem::Name() const {
    return GetString(AvatarItemSchema::Name);
}

std::optional<std::string> AvatarItem::Image() const {
    return GetString(AvatarItemSchema::Image);
}

bool AvatarItem::IsVisible() const {
    return GetBool(AvatarItemSchema::IsVisible);
}

bool AvatarItem::IsAi() const {
    return GetBool(AvatarItemSchema::IsAi);
}

}  // namespace HornRush
