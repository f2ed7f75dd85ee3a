#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "framework/core/BaseModel.h"

namespace HornRush {

// One card of the catalogue, read from its document with the model's typed getters. Mana, Weight,
// Damage, Speed and the power card's two numbers can be overridden on the device: the game store
// key "<Property><CardId>" (e.g. "ManaCDID_2") wins over the document on every read, for every
// Card with that id. The setters write only the store, never the document.
class Card : public Orlo::Core::BaseModel {
public:
    explicit Card(Orlo::Document document);

    std::optional<std::string> CardId() const;
    // "bull" or "spell" (CardType).
    std::optional<std::string> Type() const;
    std::optional<std::string> SkeletonData() const;
    std::optional<std::string> ImageGlow() const;
    std::optional<std::string> ImageNormal() const;
    std::optional<std::string> BullFullImage() const;
    std::optional<std::string> BlueBullImageName() const;
    std::optional<std::string> RedBullImageName() const;
    std::optional<std::string> Details() const;

    std::int32_t Mana() const;
    void SetMana(std::int32_t value);
    std::int32_t Weight() const;
    void SetWeight(std::int32_t value);
    std::int32_t Damage() const;
    void SetDamage(std::int32_t value);
    std::int32_t Speed() const;
    void SetSpeed(std::int32_t value);
    std::int32_t Force() const;
    std::int32_t Size() const;
    // "ispc" must be a JSON boolean; absent means a bull card.
    bool IsPowerCard() const;
    float MulForceValue() const;
    void SetMulForceValue(float value);
    float MulForceTime() const;
    void SetMulForceTime(float value);

    // The stats a replay was played with, by store key ("ManaCDID_2" -> 3): while set, they stand
    // in for the store's edits (a key absent here reads the document), and the store is left as
    // it is. nullopt goes back to the store.
    static void UseSessionStats(std::optional<std::map<std::string, double>> stats);
    // The store's edits of every card of the catalogue now in force, by store key.
    static std::map<std::string, double> StatEditsInForce();
    // The store-key prefixes of the editable stats.
    static constexpr const char* kEditableStats[] = {"Mana",  "Weight",        "Damage",
                                                     "Speed", "MulForceValue", "MulForceTime"};

    // Sprite-animation name prefixes of the blue (true) or red team.
    std::optional<std::string> ImpactPrefix(bool isBlue) const;
    std::optional<std::string> Run1Prefix(bool isBlue) const;
    std::optional<std::string> Run2Prefix(bool isBlue) const;
    std::optional<std::string> Push1Prefix(bool isBlue) const;
    std::optional<std::string> Push2Prefix(bool isBlue) const;
    std::optional<std::string> DeathPrefix(bool isBlue) const;

private:
    std::string OverrideKey(const char* prefix) const;
    std::int32_t OverridableInt(const char* prefix, const std::string& key) const;
    float OverridableFloat(const char* prefix, const std::string& key) const;
};

}  // namespace HornRush
