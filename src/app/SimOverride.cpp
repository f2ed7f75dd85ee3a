/*
 * Turns one `--set` pair into a checked change of a card's stat and carries it out. Parse judges
 * what the text alone can show, CheckCard looks the card up in CardManager, and Apply reads the
 * number out of the stored text again and calls a setter. Apply unwraps that number without
 * testing it, so it relies on fields that Parse has accepted.
 */
#include "app/SimOverride.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "game/battle/CardManager.h"
#include "game/battle/CardStatLimits.h"

namespace HornRush::App {

namespace {

// Succeeds only when from_chars consumes the whole text: "3" gives 3, while "3x", "3.5", "+3", an
// empty text and a number beyond 32 bits give nullopt.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// strtof needs a terminated string, which a string_view does not promise, hence the copy. An empty
// text would pass the end test, as nothing is left over, so it is ruled out separately; isfinite
// turns away "inf", "nan" and overflow such as "1e99".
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
    const CardStatRange* range = CardStatLimits::Find(stat);
    if (range == nullptr) {
        Fail(error, "--set: unknown stat '" + std::string(stat) +
                        "' (Mana, Weight, Damage, Speed, MulForceValue or MulForceTime)");
        return std::nullopt;
    }
    const auto equals = assignment.find('=');
    // Refuses a missing '=', an empty card and an empty value. The first '=' splits, so
    // "CDID_2=3=4" gets through here with the value "3=4" and fails as a number below.
    if (equals == std::string_view::npos || equals == 0 || equals + 1 == assignment.size()) {
        Fail(error,
             "--set " + std::string(stat) + ": expected CARD=VALUE, got '" + std::string(assignment) + "'");
        return std::nullopt;
    }
    SimOverride o{std::string(stat), std::string(assignment.substr(0, equals)),
                  std::string(assignment.substr(equals + 1))};
    // A double holds every int32 and every float exactly, so one bounds check serves both kinds.
    std::optional<double> number;
    if (range->whole) {
        number = WholeNumber(o.value);
        if (!number) {
            Fail(error, "--set " + o.Describe() + ": " + o.stat + " takes a whole number");
            return std::nullopt;
        }
    } else {
        number = FloatNumber(o.value);
        if (!number) {
            Fail(error, "--set " + o.Describe() + ": " + o.stat + " takes a number");
            return std::nullopt;
        }
    }
    // The same bounds as the rules screen's editor.
    if (!CardStatLimits::Allows(*range, *number)) {
        Fail(error, "--set " + o.Describe() + ": " + CardStatLimits::Rule(*range));
        return std::nullopt;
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
        // Any whole-number stat not named above lands here, so a new one needs its own branch.
        card->SetSpeed(number);
    }
}

}  // namespace HornRush::App
