#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/BaseConfig.h"
#include "game/battle/Card.h"

namespace HornRush {

// The card catalogue: the array "Cards" of the packaged resource "HornRush/Cards", loaded on first
// use and kept for the process. It is never written back; per-device stat changes live in the game
// store (see Card).
class CardManager : public Orlo::Core::BaseConfig<CardManager, Card> {
public:
    CardManager() = default;

    std::string ResourceName() const override { return "HornRush/Cards"; }
    std::optional<std::string> RootKey() const override { return "Cards"; }
    ItemConverterFunc ItemConverter() const override;
    void Save() override {}

    // The catalogue's own list, in resource order; the same list on every call. Read-only for
    // callers: shuffle a copy. A catalogue without a card array gives an empty list.
    static std::shared_ptr<ItemList> AllCards();
    // The first card whose id is exactly `id`, or nullptr.
    static std::shared_ptr<Card> GetCardById(std::string_view id);
    // New lists of the cards whose type is exactly "bull" / "spell", in catalogue order.
    static ItemList GetAllBullCards();
    static ItemList GetAllSpellCards();
};

}  // namespace HornRush
