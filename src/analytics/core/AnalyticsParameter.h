#pragma once

#include <optional>
#include <string>

#include "framework/core/BaseModel.h"

namespace Orlo::Analytics::AnalyticsEditor {

// One parameter of an event configuration: the code events list it by, the name sent to the
// providers, and whether the product's own source answers it.
class AnalyticsParameter : public Orlo::Core::BaseModel {
public:
    struct Schema {
        static constexpr const char* Name = "name";
        static constexpr const char* IsCustom = "ic";
    };

    AnalyticsParameter(std::string code, Orlo::Document document)
        : BaseModel(std::move(document)), Code(std::move(code)) {}
    AnalyticsParameter(std::string code, std::string name, bool isCustom);

    std::string Code;

    std::optional<std::string> Name() const { return GetString(Schema::Name); }
    void SetName(std::string name) { Set(Schema::Name, std::move(name)); }
    bool IsCustom() const { return GetBool(Schema::IsCustom); }
    void SetIsCustom(bool isCustom) { Set(Schema::IsCustom, isCustom); }

    std::string ToString() const;
};

}  // namespace Orlo::Analytics::AnalyticsEditor
