#include "game/battle/Card.h"

#include <utility>

#include "framework/storage/LocalStorage.h"
#include "game/battle/CardKeyString.h"
#include "game/shell/GameConfig.h"

namespace HornRush {

namespace {

std::shared_ptr<Orlo::Core::LocalStorage> GameStore() {
    return Orlo::Core::LocalStorage::GetLocalStorage(GameConfig::APP_NAME);
}

}  // namespace

Card::Card(Orlo::Document document) : BaseModel(std::move(document)) {}

std::string Card::OverrideKey(const char* prefix) const {
    // No separator: "Mana" + "CDID_2" is "ManaCDID_2".
    return prefix + CardId().value_or(std::string());
}

std::int32_t Card::OverridableInt(const char* prefix, const std::string& key) const {
    const std::string storeKey = OverrideKey(prefix);
    auto store = GameStore();
    return store->HasKey(storeKey) ? store->GetInt(storeKey) : GetInt(key);
}

float Card::OverridableFloat(const char* prefix, const std::string& key) const {
    const std::string storeKey = OverrideKey(prefix);
    auto store = GameStore();
    return store->HasKey(storeKey) ? store->GetFloat(storeKey) : GetFloat(key);
}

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
