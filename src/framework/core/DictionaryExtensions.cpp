#include "framework/core/DictionaryExtensions.h"

#include "framework/core/ModelError.h"

namespace Orlo::Core::DictionaryExtensions {

void Append(ParamDict* parameters, const ParamDict* commonParameters) {
    if (commonParameters == nullptr || parameters == nullptr || commonParameters->Empty() ||
        parameters->Empty()) {
        return;
    }
    for (const auto& [key, value] : *commonParameters) {
        parameters->Add(key, value);
    }
}

void Append(Document& parameters, const Document& commonParameters) {
    if (!commonParameters.IsObject() || !parameters.IsObject() || commonParameters.Empty() ||
        parameters.Empty()) {
        return;
    }
    // Appending a document to itself would run into its own first key at once; the copy keeps
    // the loop off the members it grows.
    const std::vector<Document::Member> members = commonParameters.Members();
    for (const auto& [key, value] : members) {
        if (parameters.Contains(key)) {
            throw DuplicateKeyError("key '" + key + "' is present already");
        }
        parameters.Set(key, value);
    }
}

}  // namespace Orlo::Core::DictionaryExtensions
