#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/core/AnalyticsGroup.h"
#include "framework/core/BaseModel.h"

namespace Orlo::Analytics {

// One provider's entry of the settings catalogue: its type, whether it is switched on, and the
// event lists kept for it (the exclude list and the groups are offered to queries only; routing
// does not read them).
class AnalyticsSetting : public Orlo::Core::BaseModel {
public:
    explicit AnalyticsSetting(Orlo::Document document) : BaseModel(std::move(document)) {}

    // "prov", read on every access.
    std::optional<std::string> ProviderType() const { return GetString("prov"); }
    // "isact", read on every access.
    bool IsActive() const { return GetBool("isact"); }
    // "excl", read once.
    const std::vector<std::string>& ExcludeEvents() const;
    // "grp", read once; empty without the key.
    const std::vector<std::shared_ptr<AnalyticsGroup>>& GroupList() const;

private:
    mutable std::optional<std::vector<std::string>> excludeEvents_;
    mutable std::optional<std::vector<std::shared_ptr<AnalyticsGroup>>> groups_;
};

}  // namespace Orlo::Analytics
