/*
 * Fills the exclude list and the groups on first request, then returns references into the
 * setting.
 */
#include "analytics/core/AnalyticsSetting.h"

namespace Orlo::Analytics {

const std::vector<std::string>& AnalyticsSetting::ExcludeEvents() const {
    if (!excludeEvents_) {
        excludeEvents_ = GetStringList("excl");
    }
    return *excludeEvents_;
}

const std::vector<std::shared_ptr<AnalyticsGroup>>& AnalyticsSetting::GroupList() const {
    if (!groups_) {
        auto list = GetModelListFromArray<Orlo::Document>(
            "grp", [](const Orlo::Document& d) { return std::make_shared<AnalyticsGroup>(d); });
        // A missing list is stored as an empty one, so the key is not looked up again.
        groups_ = list ? std::move(*list) : std::vector<std::shared_ptr<AnalyticsGroup>>{};
    }
    return *groups_;
}

}  // namespace Orlo::Analytics
