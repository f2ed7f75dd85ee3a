/*
 * Caches the event list on first request; an empty result is kept too.
 */
#include "analytics/core/AnalyticsGroup.h"

namespace Orlo::Analytics {

const std::vector<std::string>& AnalyticsGroup::IncludeEvents() const {
    if (!includeEvents_) {
        includeEvents_ = GetStringList("incl");
    }
    return *includeEvents_;
}

}  // namespace Orlo::Analytics
