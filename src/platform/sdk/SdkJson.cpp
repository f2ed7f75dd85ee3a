/*
 * Builds the JSON objects that the recording layers append to their logs. CallRecord starts a
 * record, and the ToJson overloads turn single values or whole property lists into what goes
 * inside it.
 */
#include "platform/sdk/SdkJson.h"

#include <type_traits>

namespace Platform::Sdk {

Json::Value ToJson(const Value& value) {
    return std::visit(
        [](const auto& v) -> Json::Value {
            using T = std::decay_t<decltype(v)>;
            // The branch is picked at compile time for each alternative, so a type added to Value
            // must either convert to Json::Value or get a branch here.
            if constexpr (std::is_same_v<T, std::monostate>) {
                return Json::Value();
            } else if constexpr (std::is_same_v<T, float>) {
                return Json::Value::Float(v);
            } else {
                return Json::Value(v);
            }
        },
        value);
}

Json::Value ToJson(const Properties* properties) {
    if (properties == nullptr) {
        return Json::Value();
    }
    // An empty list still gives an object, so it stays distinct from the null of an absent one.
    auto object = Json::Value::Object();
    for (const auto& [name, value] : *properties) {
        object.Set(name, ToJson(value));
    }
    return object;
}

Json::Value CallRecord(std::string_view call) {
    auto record = Json::Value::Object();
    record.Set("call", Json::Value(call));
    return record;
}

}  // namespace Platform::Sdk
