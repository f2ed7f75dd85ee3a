#pragma once

#include <string_view>

#include "platform/json/Value.h"
#include "platform/sdk/SdkValue.h"

// Conversions from SDK values to JSON records.
namespace Platform::Sdk {

Json::Value ToJson(const Value& value);
// An object with the properties in order; a null pointer gives a JSON null.
Json::Value ToJson(const Properties* properties);
// A new record object {"call": name}.
Json::Value CallRecord(std::string_view call);

}  // namespace Platform::Sdk
