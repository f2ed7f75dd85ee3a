/*
 * Builds a parameter from plain values and formats one as text for display.
 */
#include "analytics/core/AnalyticsParameter.h"

#include <fmt/format.h>

namespace Orlo::Analytics::AnalyticsEditor {

// Starts from an empty object so that both values land in the document the accessors read.
AnalyticsParameter::AnalyticsParameter(std::string code, std::string name, bool isCustom)
    : BaseModel(Orlo::Document::Object()), Code(std::move(code)) {
    Set(Schema::Name, std::move(name));
    Set(Schema::IsCustom, isCustom);
}

std::string AnalyticsParameter::ToString() const {
    return fmt::format("[AnalyticsParameter: Name={0}, Code={1}, IsCustom={2}]", Name().value_or(""), Code,
                       IsCustom() ? "True" : "False");
}

}  // namespace Orlo::Analytics::AnalyticsEditor
