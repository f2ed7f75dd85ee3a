/*
 * Gives typed access to one event's configuration entry. The three list getters share one helper
 * that reads a list from the document once and then returns the kept copy; the token and the
 * revenue flag are read afresh on each call.
 */
#include "analytics/core/AnalyticsEvent.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace Orlo::Analytics::AnalyticsEditor {

namespace {

// The caller passes the cache slot that belongs to the key. The reference returned points into
// that slot, so it lives as long as the event does.
const std::vector<std::string>& Cached(const AnalyticsEvent& model,
                                       std::optional<std::vector<std::string>>& cache, const char* key) {
    if (!cache) {
        cache = model.GetStringList(key);
    }
    return *cache;
}

std::string Joined(const std::vector<std::string>& list) {
    return fmt::format("{}", fmt::join(list, ","));
}

}  // namespace

const std::vector<std::string>& AnalyticsEvent::Providers() const {
    return Cached(*this, providers_, Schema::Providers);
}
const std::vector<std::string>& AnalyticsEvent::Parameters() const {
    return Cached(*this, parameters_, Schema::Parameters);
}
const std::vector<std::string>& AnalyticsEvent::UserParameters() const {
    return Cached(*this, userParameters_, Schema::UserParameters);
}

// An absent token gives an empty string, which AdjustProvider takes as "send nothing".
std::string AnalyticsEvent::Token() const {
    if (!HasKey(Schema::Token)) {
        return {};
    }
    return GetString(Schema::Token).value_or("");
}

// A missing key means an ordinary event.
bool AnalyticsEvent::IsRevenue() const {
    return HasKey(Schema::IsRevenue) && GetBool(Schema::IsRevenue);
}

// Lists are joined by commas without spaces: "a" and "b" print as "a,b", and an empty list prints
// as nothing.
std::string AnalyticsEvent::ToString() const {
    return fmt::format("[AnalyticsEvent: Name={0}, Providers={1}, Parameters={2} SubsMsg:{3}]", name_,
                       Joined(Providers()), Joined(Parameters()), SubscribedMessage().value_or(""));
}

}  // namespace Orlo::Analytics::AnalyticsEditor
