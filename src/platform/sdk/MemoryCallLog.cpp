/*
 * Stores records in one list in call order, and answers queries by scanning that list and
 * returning the matches in the same order.
 */
#include "platform/sdk/MemoryCallLog.h"

namespace Platform::Sdk {

void MemoryCallLog::Append(std::string_view kind, const Json::Value& record) {
    // Deep copy: the caller may reuse its record object.
    entries_.push_back({std::string(kind), record.DeepCopy()});
}

std::vector<Json::Value> MemoryCallLog::Records(std::string_view kind) const {
    std::vector<Json::Value> out;
    for (const auto& e : entries_) {
        if (e.kind == kind) {
            out.push_back(e.record);
        }
    }
    return out;
}

std::vector<Json::Value> MemoryCallLog::Calls(std::string_view kind, std::string_view call) const {
    std::vector<Json::Value> out;
    for (const auto& e : entries_) {
        // A record without a "call" entry, or with one that isn't a string, is skipped, so
        // AsString is only reached for a string.
        const auto* name = e.record.Find("call");
        if (e.kind == kind && name != nullptr && name->IsString() && name->AsString() == call) {
            out.push_back(e.record);
        }
    }
    return out;
}

}  // namespace Platform::Sdk
