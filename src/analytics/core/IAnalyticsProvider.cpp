/*
 * Holds the parts an analytics provider shares: a printable state, the once-only flag behind Init,
 * and conversions between typed and text parameters.
 */
#include "analytics/core/IAnalyticsProvider.h"

#include <fmt/format.h>

namespace Orlo::Analytics::Providers {

std::string IAnalyticsProvider::ToString() const {
    return fmt::format("[IAnalyticsProvider: ProviderName={0}, IsInitialized={1}]", ProviderName(),
                       IsInitialized() ? "True" : "False");
}

// Goes through the virtual accessors, so a provider that overrides them keeps its own state;
// repeated calls change nothing.
void IAnalyticsProvider::Init() {
    if (!IsInitialized()) {
        SetIsInitialized(true);
    }
}

std::optional<IAnalyticsProvider::StringDict> IAnalyticsProvider::ConvertToStringDictionary(
    const Dict* dictionary) {
    // Null stays distinct from empty: an empty dictionary gives an empty list.
    if (dictionary == nullptr) {
        return std::nullopt;
    }
    StringDict out;
    out.reserve(dictionary->Count());
    for (const auto& [name, value] : *dictionary) {
        out.emplace_back(name, Orlo::Core::ToText(value));
    }
    return out;
}

std::optional<IAnalyticsProvider::Dict> IAnalyticsProvider::ConvertToObjectDictionary(
    const StringDict* dictionary) {
    if (dictionary == nullptr) {
        return std::nullopt;
    }
    Dict out;
    for (const auto& [name, text] : *dictionary) {
        out.Set(name, text);
    }
    return out;
}

}  // namespace Orlo::Analytics::Providers
