#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/core/BaseModel.h"

namespace Orlo::Analytics {

// A named group of events of one provider setting ("grp" entries).
class AnalyticsGroup : public Orlo::Core::BaseModel {
public:
    explicit AnalyticsGroup(Orlo::Document document) : BaseModel(std::move(document)) {}

    // "id"; an empty reference when the group has none.
    std::optional<std::string> Id() const { return GetString("id"); }
    // "incl", read once.
    const std::vector<std::string>& IncludeEvents() const;

private:
    mutable std::optional<std::vector<std::string>> includeEvents_;
};

}  // namespace Orlo::Analytics
