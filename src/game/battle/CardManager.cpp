/*
 * Serves lookups over the card catalogue held by the shared instance. AllCards is the one way in:
 * the lookups by id and by type scan the list it returns, and since that is never null they need
 * no check of their own.
 */
#include "game/battle/CardManager.h"

#include "game/battle/CardType.h"
#include "platform/log/Log.h"

namespace HornRush {

namespace {

CardManager::ItemList CardsOfType(const std::string& type) {
    CardManager::ItemList cards;
    for (const auto& card : *CardManager::AllCards()) {
        // A card without a type gives an empty optional, which equals no string, so it lands in
        // neither the bull nor the spell list.
        if (card->Type() == type) {
            cards.push_back(card);
        }
    }
    return cards;
}

}  // namespace

CardManager::ItemConverterFunc CardManager::ItemConverter() const {
    static const ItemConverterFunc converter = ConstructItems();
    return converter;
}

std::shared_ptr<CardManager::ItemList> CardManager::AllCards() {
    std::shared_ptr<ItemList> items = Instance()->Items();
    if (!items) {
        // Callers iterate the list; a resource without a card array plays as no cards at all.
        static const std::shared_ptr<ItemList> none = std::make_shared<ItemList>();
        Platform::Log::WarnOnce("cards-no-array", "Card catalogue HornRush/Cards has no \"Cards\" array");
        return none;
    }
    return items;
}

std::shared_ptr<Card> CardManager::GetCardById(std::string_view id) {
    for (const auto& card : *AllCards()) {
        // A card without an id matches nothing, not even an empty `id`.
        if (card->CardId() == id) {
            return card;
        }
    }
    return nullptr;
}

CardManager::ItemList CardManager::GetAllBullCards() {
    return CardsOfType(CardType::Bull);
}

CardManager::ItemList CardManager::GetAllSpellCards() {
    return CardsOfType(CardType::Spell);
}

}  // namespace HornRush
