#pragma once

#include <string_view>

#include "platform/json/Value.h"

namespace Platform::Sdk {

// Where the SDK layers put the record of every call they receive: one JSON object per call,
// grouped by kind ("push", "social", "analytics", "attribution").
class CallLog {
public:
    virtual ~CallLog() = default;
    virtual void Append(std::string_view kind, const Json::Value& record) = 0;
};

}  // namespace Platform::Sdk
