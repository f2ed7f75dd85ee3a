/*
 * Gives a battle card's values from its document, with some stats open to overrides. Such a stat
 * comes from the session map when one is set, otherwise from the local store, and from the
 * document when the chosen source has no entry. Setters write to the store alone, under a key
 * built from the stat's name and the card's id, and leave the document as it is. The session map
 * is shared by all cards, and while it is set the getters ignore the store, including fresh writes
 * by the setters.
 */
#include "game/battle/Card.h"

#include <exception>
#include <string_view>
#include <utility>

#include "framework/storage/LocalStorage.h"
#include "game/battle/CardKeyString.h"
#include "game/battle/CardManager.h"
#include "game/shell/GameConfig.h"

namespace HornRush {

namespace {

std::shared_ptr<Orlo::Core::LocalStorage> GameStore() {
    return Orlo::Core::LocalStorage::GetLocalStorage(GameConfig::APP_NAME);
}

// An absent map and an empty one mean different things: nullopt sends the getters to the store,
// while an empty map is a session without edits, in which the document's numbers are used.
std::optional<std::map<std::string, double>>& SessionStats() {
    static std::optional<std::map<std::string, double>> stats;
    return stats;
}

// Int stats are stored whole; a replay's value is its number as written.
std::int32_t WholeStat(double value) {
    // The limits are tested before the cast because converting an out-of-range double to an
    // integer is undefined. 3e9 becomes 2147483647, and 7.9 becomes 7 since the cast drops the
    // fraction. The lowest value is written as a subtraction because 2147483648 does not fit an
    // int.
    return value >= 2147483647.0
               ? 2147483647
               : (value <= -2147483648.0 ? -2147483647 - 1 : static_cast<std::int32_t>(value));
}

}  // namespace

Card::Card(Orlo::Document document) : BaseModel(std::move(document)) {}

// A card without an id gets the bare prefix as its key, so all such cards share one entry per
// stat.
std::string Card::OverrideKey(const char* prefix) const {
    // No separator: "Mana" + "CDID_2" is "ManaCDID_2".
    return prefix + CardId().value_or(std::string());
}

// Replaces the whole map rather than merging into it; nullopt returns the getters to the local
// store. Keys must have the form OverrideKey builds, or no getter finds them.
void Card::UseSessionStats(std::optional<std::map<std::string, double>> stats) {
    SessionStats() = std::move(stats);
}

// Collects the stored edits of all catalogue cards under the same keys that UseSessionStats
// expects. It reads the store directly, so a session map already set does not affect the result.
std::map<std::string, double> Card::StatEditsInForce() {
    std::map<std::string, double> edits;
    auto store = GameStore();
    const auto cards = CardManager::AllCards();
    for (const auto& card : *cards) {
        if (!card) {
            continue;
        }
        for (const char* stat : kEditableStats) {
            const std::string key = card->OverrideKey(stat);
            if (!store->HasKey(key)) {
                continue;
            }
            // The name decides how the entry is read, and this must agree with the setters: the
            // MulForce stats are stored as floats, the others as integers. A new float stat under
            // another name would need a change here.
            const bool whole = !std::string_view(stat).starts_with("MulForce");
            try {
                // The right side of an assignment is evaluated first, so a read that throws leaves
                // no entry for this key in the map.
                edits[key] = whole ? static_cast<double>(store->GetInt(key))
                                   : static_cast<double>(store->GetFloat(key));
            } catch (const std::exception&) {
                // A value the store cannot read as a number is no edit the match plays with.
            }
        }
    }
    return edits;
}

std::int32_t Card::OverridableInt(const char* prefix, const std::string& key) const {
    const std::string storeKey = OverrideKey(prefix);
    // With a session map set, a key it lacks falls back to the document and not to the store, so
    // local edits cannot leak into the session's numbers.
    if (const auto& session = SessionStats()) {
        const auto it = session->find(storeKey);
        return it != session->end() ? WholeStat(it->second) : GetInt(key);
    }
    // An override of the wrong kind counts as none: the catalogue's number is played.
    const std::optional<std::int32_t> stored = GameStore()->ReadInt(storeKey);
    return stored ? *stored : GetInt(key);
}

// Follows the same order of sources as OverridableInt, but a session value is narrowed to float
// instead of going through WholeStat.
float Card::OverridableFloat(const char* prefix, const std::string& key) const {
    const std::string storeKey = OverrideKey(prefix);
    if (const auto& session = SessionStats()) {
        const auto it = session->find(storeKey);
        return it != session->end() ? static_cast<float>(it->second) : GetFloat(key);
    }
    const std::optional<float> stored = GameStore()->ReadFloat(storeKey);
    return stored ? *stored : GetFloat(key);
}

// Also the tail of each override key, so edits stored under one id are not found once the id
// changes.
std::optional<std::string> Card::CardId() const {
    return GetString(CardKeyString::Id);
}
std::optional<std::string> Card::Type() const {
    return GetString(CardKeyString::Type);
}
std::optional<std::string> Card::SkeletonData() const {
    return GetString(CardKeyString::SkeletonData);
}
std::optional<std::string> Card::ImageGlow() const {
    return GetString(CardKeyString::ImageGlow);
}
std::optional<std::string> Card::ImageNormal() const {
    return GetString(CardKeyString::ImageNormal);
}
std::optional<std::string> Card::BullFullImage() const {
    return GetString(CardKeyString::BullFullImage);
}
std::optional<std::string> Card::BlueBullImageName() const {
    return GetString(CardKeyString::BlueImageName);
}
std::optional<std::string> Card::RedBullImageName() const {
    return GetString(CardKeyString::RedImageName);
}
std::optional<std::string> Card::Details() const {
    return GetString(CardKeyString::Details);
}

// The prefix must be spelled the same here and in SetMana, because it forms the store key;
// otherwise edits would be written but not read back. The same holds for each getter and setter
// pair below.
std::int32_t Card::Mana() const {
    return OverridableInt("Mana", CardKeyString::Mana);
}
void Card::SetMana(std::int32_t value) {
    GameStore()->SetInt(OverrideKey("Mana"), value);
}
std::int32_t Card::Weight() const {
    return OverridableInt("Weight", CardKeyString::Weight);
}
void Card::SetWeight(std::int32_t value) {
    GameStore()->SetInt(OverrideKey("Weight"), value);
}
std::int32_t Card::Damage() const {
    return OverridableInt("Damage", CardKeyString::Damage);
}
void Card::SetDamage(std::int32_t value) {
    GameStore()->SetInt(OverrideKey("Damage"), value);
}
std::int32_t Card::Speed() const {
    return OverridableInt("Speed", CardKeyString::Speed);
}
void Card::SetSpeed(std::int32_t value) {
    GameStore()->SetInt(OverrideKey("Speed"), value);
}
// Force, Size and IsPowerCard have no override and come from the document whatever the session or
// store holds.
std::int32_t Card::Force() const {
    return GetInt(CardKeyString::Force);
}
std::int32_t Card::Size() const {
    return GetInt(CardKeyString::Size);
}
bool Card::IsPowerCard() const {
    return GetBool(CardKeyString::IsPowerCard);
}
float Card::MulForceValue() const {
    return OverridableFloat("MulForceValue", CardKeyString::MulForceValue);
}
void Card::SetMulForceValue(float value) {
    GameStore()->SetFloat(OverrideKey("MulForceValue"), value);
}
float Card::MulForceTime() const {
    return OverridableFloat("MulForceTime", CardKeyString::MulForceTime);
}
void Card::SetMulForceTime(float value) {
    GameStore()->SetFloat(OverrideKey("MulForceTime"), value);
}

// The side only selects which document key is read, here and in the prefix getters below; a
// missing entry is not replaced by the other side's.
std::optional<std::string> Card::ImpactPrefix(bool isBlue) const {
    return GetString(isBlue ? CardKeyString::Blue_Impact : CardKeyString::Red_Impact);
}
std::optional<std::string> Card::Run1Prefix(bool isBlue) const {
    return GetString(isBlue ? CardKeyString::Blue_Run1 : CardKeyString::Red_Run1);
}
std::optional<std::string> Card::Run2Prefix(bool isBlue) const {
    return GetString(isBlue ? CardKeyString::Blue_Run2 : CardKeyString::Red_Run2);
}
std::optional<std::string> Card::Push1Prefix(bool isBlue) const {
    return GetString(isBlue ? CardKeyString::Blue_Push1 : CardKeyString::Red_Push1);
}
std::optional<std::string> Card::Push2Prefix(bool isBlue) const {
    return GetString(isBlue ? CardKeyString::Blue_Push2 : CardKeyString::Red_Push2);
}
std::optional<std::string> Card::DeathPrefix(bool isBlue) const {
    return GetString(isBlue ? CardKeyString::Blue_Death : CardKeyString::Red_Death);
}

}  // namespace HornRush
