#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/ParamDict.h"

namespace Orlo::Analytics::Providers {

// One outside analytics or attribution service behind a single calling convention. The hub
// decides which events a provider gets; a provider only turns an event into calls of its SDK.
// Either parameter dictionary may be null.
class IAnalyticsProvider {
public:
    using Dict = Orlo::Core::ParamDict;
    using StringDict = std::vector<std::pair<std::string, std::string>>;

    virtual ~IAnalyticsProvider() = default;

    virtual std::string ToString() const;
    virtual std::string ProviderName() const = 0;
    virtual bool IsInitialized() const { return isInitialized_; }
    virtual void SetIsInitialized(bool value) { isInitialized_ = value; }
    virtual void Init();
    virtual void InitializeSubscribers() {}
    virtual void PreLogEvent(const std::string& /*eventName*/, const Dict* /*eventParameters*/,
                             const Dict* /*userParameters*/) {}
    virtual void PostLogEvent(const std::string& /*eventName*/, const Dict* /*eventParameters*/,
                              const Dict* /*userParameters*/) {}
    virtual void LogEvent(const std::string& eventName, bool isRevenue, const std::string& eventToken,
                          const Dict* eventParameters, const Dict* userParameters) = 0;
    virtual void LogCustom(const std::string& /*methodName*/, const Dict* /*eventParameters*/,
                           const Dict* /*userParameters*/) {}
    virtual void LogRevenue(const std::optional<std::string>& /*purchaseToken*/,
                            const std::optional<std::string>& /*productId*/, double /*price*/,
                            const std::optional<std::string>& /*transactionId*/) {}
    virtual void SetUserId(const std::optional<std::string>& /*userId*/) {}

    // Each value as its text form (null as the empty text); null in, null out.
    static std::optional<StringDict> ConvertToStringDictionary(const Dict* dictionary);
    // Each text as a text value; null in, null out.
    static std::optional<Dict> ConvertToObjectDictionary(const StringDict* dictionary);

private:
    bool isInitialized_ = false;
};

}  // namespace Orlo::Analytics::Providers
