#include "app/SimOverride.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "game/battle/CardManager.h"

namespace HornRush::App {

namespace {

constexpr std::array<std::string_view, 4> kWholeStats = {"Mana", "Weight", "Damage", "Speed"};
constexpr std::array<std::string_view, 2> kFloatStats = {"MulForceValue", "MulForceTime"};

bool IsOneOf(std::string_view name, const auto& names) {
    for (std::string_view n : names) {
        if (n == name) {
            return true;
        }
    }
    return false;
}

std::optional<std::int32_t> WholeNumber(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> FloatNumber(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool Fail(std::string* error, std::string reason) {
    if (error != nullptr) {
        *error = std::move(reason);
    }
    return false;
}

}  // namespace

std::optional<SimOverride> SimOverride::Parse(std::string_view stat, std::string_view assignment,
                                              std::string* error) {
    const bool whole = IsOneOf(stat, kWholeStats);
    if (!whole && !IsOneOf(stat, kFloatStats)) {
        Fail(error, "--set: unknown stat '" + std::string(stat) +
                        "' (Mana, Weight, Damage, Speed, MulForceValue or MulForceTime)");
        return std::nullopt;
    }
    const auto equals = assignment.find('=');
    if (equals == std::string_view::npos || equals == 0 || equals + 1 == assignment.size()) {
        Fail(error,
             "--set " + std::string(stat) + ": expected CARD=VALUE, got '" + std::string(assignment) + "'");
        return std::nullopt;
    }
    SimOverride o{std::string(stat), std::string(assignment.substr(0, equals)),
                  std::string(assignment.substr(equals + 1))};
    if (whole) {
        const auto number = WholeNumber(o.value);
        if (!number) {
            Fail(error, "--set " + o.Describe() + ": " + o.stat + " takes a whole number");
            return std::nullopt;
        }
        // A bull's speed divides by its weight: the simulation refuses what would stop the physics.
        if (o.stat == "Weight" && *number <= 0) {
            Fail(error, "--set " + o.Describe() + ": Weight must be at least 1");
            return std::nullopt;
        }
    } else {
        const auto number = FloatNumber(o.value);
        if (!number) {
            Fail(error, "--set " + o.Describe() + ": " + o.stat + " takes a number");
            return std::nullopt;
        }
        // The boost is divided out again when it ends.
        if (o.stat == "MulForceValue" && *number == 0.0f) {
            Fail(error, "--set " + o.Describe() + ": MulForceValue must not be 0");
            return std::nullopt;
        }
    }
    return o;
}

bool SimOverride::CheckCard(std::string* error) const {
    if (CardManager::GetCardById(cardId) == nullptr) {
        return Fail(error, "--set " + Describe() + ": the catalogue has no card '" + cardId + "'");
    }
    return true;
}

void SimOverride::Apply() const {
    const std::shared_ptr<Card> card = CardManager::GetCardById(cardId);
    if (card == nullptr) {
        return;
    }
    if (stat == "MulForceValue" || stat == "MulForceTime") {
        const float number = *FloatNumber(value);
        stat == "MulForceValue" ? card->SetMulForceValue(number) : card->SetMulForceTime(number);
        return;
    }
    const std::int32_t number = *WholeNumber(value);
    if (stat == "Mana") {
        card->SetMana(number);
    } else if (stat == "Weight") {
        card->SetWeight(number);
    } else if (stat == "Damage") {
        card->SetDamage(number);
    } else {
        card->SetSpeed(number);
    }
}

}  // namespace HornRush::App
