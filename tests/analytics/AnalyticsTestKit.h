#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/json/Value.h"
#include "platform/sdk/MemoryCallLog.h"
#include "platform/sdk/SdkServices.h"

// Shared set-up of the analytics tests: SDK layers that record into memory, packaged documents
// replaced by cache copies, and readers for what the SDKs were asked to do.
namespace AnalyticsTestKit {

// 2024-03-05 10:00:00 UTC, in seconds.
inline constexpr std::int64_t kStart = 1'709'632'800;
inline constexpr std::int64_t kDay = 86'400;

inline void At(std::int64_t seconds) {
    Platform::Clock::SetVirtual(seconds * 1000);
}
inline void Advance(std::int64_t seconds) {
    Platform::Clock::AdvanceVirtual(seconds * 1000);
}

// The SDK services with an in-memory record; call before anything touches analytics.
inline std::shared_ptr<Platform::Sdk::MemoryCallLog> UseMemorySdk(Platform::Sdk::Attribution attribution = {
                                                                      "Organic", "Organic", std::nullopt}) {
    auto log = std::make_shared<Platform::Sdk::MemoryCallLog>();
    auto config = Platform::Sdk::SdkServices::DefaultConfig();
    config.log = log;
    config.attribution = std::move(attribution);
    Platform::Sdk::SdkServices::Configure(config);
    return log;
}

// A cache copy of a packaged document ("Velmora/jsons/analytics", "Horn Rush/Events"), which the
// loaders prefer to the packaged one.
inline void WriteCacheCopy(const std::string& name, std::string_view json) {
    Platform::Files::WriteFileAtomic(Platform::Files::CacheDir() / name, json);
}

inline std::string Text(const Platform::Json::Value& record, std::string_view key) {
    const auto* v = record.Find(key);
    return v && v->IsString() ? v->AsString() : std::string("<none>");
}

// The "name" of each record of one call, in order.
inline std::vector<std::string> Names(const Platform::Sdk::MemoryCallLog& log, std::string_view kind,
                                      std::string_view call) {
    std::vector<std::string> out;
    for (const auto& r : log.Calls(kind, call)) {
        out.push_back(Text(r, "name"));
    }
    return out;
}

// The product-analytics events in order, each with the user properties set right before it.
struct AnalyticsEvent {
    std::string name;
    Platform::Json::Value properties;
    Platform::Json::Value userProperties;
};
inline std::vector<AnalyticsEvent> AnalyticsEvents(const Platform::Sdk::MemoryCallLog& log) {
    std::vector<AnalyticsEvent> out;
    Platform::Json::Value user;
    for (const auto& r : log.Records("analytics")) {
        const std::string call = Text(r, "call");
        if (call == "SetUserProperties") {
            user = *r.Find("properties");
        } else if (call == "LogEvent") {
            out.push_back({Text(r, "name"), *r.Find("properties"), user});
        }
    }
    return out;
}

inline std::vector<std::string> EventNames(const std::vector<AnalyticsEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        out.push_back(e.name);
    }
    return out;
}

}  // namespace AnalyticsTestKit
