/*
 * Passes events, the user id and session calls to the product-analytics SDK, which it fetches
 * through SdkSetup for each call. Init checks the API key and hands it to the SDK once. Session
 * calls are dropped until that has happened.
 */
#include "analytics/core/AmplitudeProvider.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

#include "analytics/attribution/SdkSetup.h"
#include "analytics/core/ProviderTypes.h"
#include "framework/storage/VLConstants.h"
#include "framework/util/UtilErrors.h"
#include "platform/log/Log.h"
#include "platform/sdk/SdkValue.h"

namespace Orlo::Analytics::Providers {

// A parameter dictionary's entries are the SDK's property list as they are: no copy per event.
static_assert(std::is_same_v<Orlo::Core::ParamDict::Entry, Platform::Sdk::Properties::value_type>);

namespace {

// The result points into the dictionary itself, so it is valid only while the dictionary lives and
// is unchanged. A null dictionary stays null.
const Platform::Sdk::Properties* Props(const IAnalyticsProvider::Dict* dict) {
    return dict ? &dict->Entries() : nullptr;
}

}  // namespace

std::string AmplitudeProvider::ProviderName() const {
    return ProviderTypes::Amplitude;
}

void AmplitudeProvider::Init() {
    const std::string key = Velmora::VLConstants::AMPLITUDE_API_KEY();
    // This test comes first so that a placeholder key never reaches the SDK: the throw leaves the
    // provider uninitialised.
    if (key == kPlaceholderKey) {
        throw Orlo::Util::InvalidOperationError("You need to update the API_KEY for your game");
    }
    // A key of the wrong form is only reported; initialisation goes on with it as given.
    if (!Velmora::Core::SdkSetup::HasForm(key, Velmora::Core::SdkSetup::IdForm::LowerHex32)) {
        Platform::Log::WarnOnce("amplitude-key-form", std::string("setting ") +
                                                          Velmora::VLConstants::kAmplitudeApiKeySetting +
                                                          " does not have the form its service expects");
    }
    // A repeated Init checks the key again but does not initialise the SDK a second time. The flag
    // is set after the call, so it stays false if Initialize throws.
    if (!IsInitialized()) {
        Velmora::Core::SdkSetup::ProductAnalytics().Initialize(key);
        SetIsInitialized(true);
    }
}

void AmplitudeProvider::LogEvent(const std::string& eventName, bool /*isRevenue*/,
                                 const std::string& /*eventToken*/, const Dict* eventParameters,
                                 const Dict* userParameters) {
    PreLogEvent(eventName, eventParameters, userParameters);
    auto& sdk = Velmora::Core::SdkSetup::ProductAnalytics();
    sdk.SetUserProperties(Props(userParameters));
    sdk.LogEvent(eventName, Props(eventParameters));
    PostLogEvent(eventName, eventParameters, userParameters);
}

void AmplitudeProvider::LogCustom(const std::string& methodName, const Dict* /*eventParameters*/,
                                  const Dict* /*userParameters*/) {
    std::string method = methodName;
    // The name is lowered so that "StartSession" matches "startsession". Taking unsigned char
    // keeps std::tolower defined for bytes above 127.
    std::transform(method.begin(), method.end(), method.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!IsInitialized()) {
        return;
    }
    // Any other method name is ignored without a message.
    if (method == CustomMethods::StartSession) {
        Velmora::Core::SdkSetup::ProductAnalytics().StartSession();
    } else if (method == CustomMethods::EndSession) {
        Velmora::Core::SdkSetup::ProductAnalytics().EndSession();
    }
}

void AmplitudeProvider::SetUserId(const std::optional<std::string>& userId) {
    Velmora::Core::SdkSetup::ProductAnalytics().SetUserId(userId);
}

}  // namespace Orlo::Analytics::Providers
