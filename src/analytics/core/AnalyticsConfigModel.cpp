/*
 * Reads a product's event configuration and turns lists of parameter codes into named values. The
 * provider, parameter and event views are built from the document on first access and kept in
 * mutable members, which is why const methods can fill them. GetEventParameterDict looks each code
 * up in the parameter index and asks either the model's own converter or the platform source,
 * which all models share.
 */
#include "analytics/core/AnalyticsConfigModel.h"

#include "platform/log/Log.h"

namespace Orlo::Analytics::AnalyticsEditor {

namespace {

// The static is constructed on the first call, so it is ready however early another file's static
// initialisation asks for it.
ParameterSource& PlatformSourceSlot() {
    static ParameterSource source;
    return source;
}

}  // namespace

AnalyticsConfigModel::AnalyticsConfigModel(Orlo::Document document) : BaseModel(std::move(document)) {}

AnalyticsConfigModel::AnalyticsConfigModel(Orlo::Document document, ParameterSource paramConverter,
                                           std::string productName_, std::string appCode_)
    : BaseModel(std::move(document)),
      productName(std::move(productName_)),
      appCode(std::move(appCode_)),
      ParameterConverter(std::move(paramConverter)) {}

void AnalyticsConfigModel::SetPlatformParameterSource(ParameterSource source) {
    PlatformSourceSlot() = std::move(source);
}

const ParameterSource& AnalyticsConfigModel::PlatformParameterSource() {
    return PlatformSourceSlot();
}

const std::vector<std::string>& AnalyticsConfigModel::Providers() const {
    // The optional tells "not read yet" from "read and empty", so an empty list is not read again.
    if (!providers_) {
        providers_ = GetStringList(Schema::Providers);
    }
    return *providers_;
}

void AnalyticsConfigModel::BuildParameters() const {
    // Setting the list first marks the view as built, so a document without parameters gives an
    // empty list instead of a rebuild on each call.
    allParameters_.emplace();
    const Orlo::Document root = GetDocument(Schema::Parameters);
    for (const auto& [code, value] : root.Members()) {
        // A code whose value is not an object is not a parameter.
        if (!value.IsObject()) {
            continue;
        }
        auto parameter = std::make_shared<AnalyticsParameter>(code, value);
        // The list and the index share one object. The list takes a copy of the pointer before the
        // index takes it by move. Should a code occur twice, the list keeps both and the index the
        // later one.
        allParameters_->push_back(parameter);
        parameters_.insert_or_assign(code, std::move(parameter));
    }
}

void AnalyticsConfigModel::BuildEvents() const {
    allEvents_.emplace();
    const Orlo::Document root = GetDocument(Schema::Events);
    for (const auto& [name, value] : root.Members()) {
        if (!value.IsObject()) {
            continue;
        }
        auto event = std::make_shared<AnalyticsEvent>(name, value);
        allEvents_->push_back(event);
        events_.insert_or_assign(name, std::move(event));
    }
}

const std::vector<AnalyticsConfigModel::ParameterPtr>& AnalyticsConfigModel::AllParameters() const {
    if (!allParameters_) {
        BuildParameters();
    }
    return *allParameters_;
}

const std::vector<AnalyticsConfigModel::EventPtr>& AnalyticsConfigModel::AllEvents() const {
    if (!allEvents_) {
        BuildEvents();
    }
    return *allEvents_;
}

const AnalyticsConfigModel::Index<AnalyticsConfigModel::ParameterPtr>& AnalyticsConfigModel::Parameters()
    const {
    // Called for its effect: it fills the index on first use.
    AllParameters();
    return parameters_;
}

const AnalyticsConfigModel::Index<AnalyticsConfigModel::EventPtr>& AnalyticsConfigModel::Events() const {
    AllEvents();
    return events_;
}

const AnalyticsParameter* AnalyticsConfigModel::FindParameter(std::string_view code) const {
    AllParameters();
    // The index's transparent hash and std::equal_to<> let a string_view be looked up without
    // building a string. The pointer returned is owned by the model.
    const auto it = parameters_.find(code);
    return it == parameters_.end() ? nullptr : it->second.get();
}

const AnalyticsEvent* AnalyticsConfigModel::FindEvent(std::string_view name) const {
    AllEvents();
    const auto it = events_.find(name);
    return it == events_.end() ? nullptr : it->second.get();
}

// For the codes "p1", "p2" and "zz", where p1 is custom and named "level", p2 is not custom and
// named "os", and zz is undefined, "level" comes from ParameterConverter, "os" from the platform
// source, and zz is logged and skipped.
Orlo::Core::ParamDict AnalyticsConfigModel::GetEventParameterDict(
    const std::vector<std::string>* paramList) const {
    Orlo::Core::ParamDict dict;
    // Without a converter the result is empty even if no listed parameter is custom.
    if (paramList == nullptr || !ParameterConverter || paramList->empty()) {
        return dict;
    }
    const std::string product = productName.value_or("");
    for (const auto& code : *paramList) {
        const AnalyticsParameter* parameter = FindParameter(code);
        if (parameter == nullptr) {
            Platform::Log::WarnOnce("analytics-code-" + product + "-" + code,
                                    "analytics configuration of " + product + " lists parameter code '" +
                                        code + "' that it does not define; the code is skipped");
            continue;
        }
        const auto name = parameter->Name();
        if (!name || name->empty()) {
            continue;
        }
        const ParameterSource& source =
            parameter->IsCustom() ? ParameterConverter : PlatformParameterSource();
        if (!source) {
            continue;
        }
        auto value = source(product, *name);
        // A null answer leaves the name out, so receivers see no entry rather than a null one.
        if (!Orlo::Core::IsNull(value)) {
            dict.Set(*name, std::move(value));
        }
    }
    return dict;
}

}  // namespace Orlo::Analytics::AnalyticsEditor
