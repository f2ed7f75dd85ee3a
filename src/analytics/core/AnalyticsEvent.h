#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/core/BaseModel.h"

namespace Orlo::Analytics::AnalyticsEditor {

// One configured event: the providers that receive it, the parameter codes sent with it (as
// event and as user parameters), its attribution token and whether it reports revenue.
class AnalyticsEvent : public Orlo::Core::BaseModel {
public:
    struct Schema {
        static constexpr const char* Providers = "providers";
        static constexpr const char* Parameters = "params";
        static constexpr const char* UserParameters = "userpar";
        static constexpr const char* SubscribedMessage = "msg";
        static constexpr const char* IsRevenue = "ir";
        static constexpr const char* Token = "tk";
    };

    // The empty name and no document.
    AnalyticsEvent() = default;
    AnalyticsEvent(std::string name, Orlo::Document document)
        : BaseModel(std::move(document)), name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    // Each read once, then kept; an absent key gives an empty list.
    const std::vector<std::string>& Providers() const;
    const std::vector<std::string>& Parameters() const;
    const std::vector<std::string>& UserParameters() const;
    std::optional<std::string> SubscribedMessage() const { return GetString(Schema::SubscribedMessage); }
    // "tk" when present, else the empty text.
    std::string Token() const;
    // "ir" when present, else false.
    bool IsRevenue() const;

    std::string ToString() const;

private:
    std::string name_;
    mutable std::optional<std::vector<std::string>> providers_;
    mutable std::optional<std::vector<std::string>> parameters_;
    mutable std::optional<std::vector<std::string>> userParameters_;
};

}  // namespace Orlo::Analytics::AnalyticsEditor
