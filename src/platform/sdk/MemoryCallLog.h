#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/CallLog.h"

namespace Platform::Sdk {

// Keeps the records in memory, for tests that check which SDK calls were made and in what order.
class MemoryCallLog : public CallLog {
public:
    struct Entry {
        std::string kind;
        Json::Value record;
    };

    void Append(std::string_view kind, const Json::Value& record) override;

    const std::vector<Entry>& Entries() const { return entries_; }
    // The records of one kind, in call order.
    std::vector<Json::Value> Records(std::string_view kind) const;
    // The records of one kind whose "call" is the given name.
    std::vector<Json::Value> Calls(std::string_view kind, std::string_view call) const;
    std::size_t Count(std::string_view kind, std::string_view call) const { return Calls(kind, call).size(); }
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace Platform::Sdk
