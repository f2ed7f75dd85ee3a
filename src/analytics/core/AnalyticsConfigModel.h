#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analytics/core/AnalyticsEvent.h"
#include "analytics/core/AnalyticsParameter.h"
#include "analytics/core/ParameterSource.h"
#include "framework/core/BaseModel.h"
#include "framework/core/ParamDict.h"

namespace Orlo::Analytics::AnalyticsEditor {

// The event configuration of one product (its "Events" resource): the events it knows, and for
// each the receiving providers, parameter codes and token; and the parameters those codes stand
// for. It turns a list of codes into parameter values, reading custom parameters from the
// product's own source and all others from the platform source.
class AnalyticsConfigModel : public Orlo::Core::BaseModel {
public:
    struct Schema {
        static constexpr const char* Providers = "providers";
        static constexpr const char* Parameters = "parameters";
        static constexpr const char* Events = "events";
    };

    using EventPtr = std::shared_ptr<AnalyticsEvent>;
    using ParameterPtr = std::shared_ptr<AnalyticsParameter>;

    explicit AnalyticsConfigModel(Orlo::Document document);
    AnalyticsConfigModel(Orlo::Document document, ParameterSource paramConverter, std::string productName,
                         std::string appCode);

    std::optional<std::string> productName;
    std::optional<std::string> appCode;
    ParameterSource ParameterConverter;

    // Views built on first use and then kept.
private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

public:
    template <typename P>
    using Index = std::unordered_map<std::string, P, Hash, std::equal_to<>>;

    const std::vector<std::string>& Providers() const;
    // Code -> parameter and name -> event; the All... lists keep the document's order.
    const Index<ParameterPtr>& Parameters() const;
    const std::vector<ParameterPtr>& AllParameters() const;
    const Index<EventPtr>& Events() const;
    const std::vector<EventPtr>& AllEvents() const;
    // By code / by name; null when absent.
    const AnalyticsParameter* FindParameter(std::string_view code) const;
    const AnalyticsEvent* FindEvent(std::string_view name) const;
    std::size_t EventCount() const { return AllEvents().size(); }

    // Parameter name -> value for each code of the list that has a value, in list order; a later
    // code of the same name replaces the earlier value. Empty without a list, without a converter
    // or for an empty list. A code missing under "parameters" contributes nothing (reported once).
    Orlo::Core::ParamDict GetEventParameterDict(const std::vector<std::string>* paramList) const;

    // The platform parameter source, which answers every parameter not marked custom. The tracker
    // installs it when tracking starts; until then such parameters have no value.
    static void SetPlatformParameterSource(ParameterSource source);
    static const ParameterSource& PlatformParameterSource();

private:
    void BuildParameters() const;
    void BuildEvents() const;

    mutable std::optional<std::vector<std::string>> providers_;
    mutable std::optional<std::vector<ParameterPtr>> allParameters_;
    mutable Index<ParameterPtr> parameters_;
    mutable std::optional<std::vector<EventPtr>> allEvents_;
    mutable Index<EventPtr> events_;
};

}  // namespace Orlo::Analytics::AnalyticsEditor
