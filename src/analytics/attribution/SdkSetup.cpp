/*
 * Checks service identifiers against fixed shapes, builds the SDK configuration from the
 * deployment settings, and hands out the SDK services. Each accessor runs EnsureConfigured before
 * it returns a service, so a caller needs no set-up call of its own. ConfigFromSettings starts
 * from the SDK defaults and overlays the settings, so a missing or unusable upload number leaves
 * its default standing. The class holds no state: whether the SDKs are configured is asked of
 * SdkServices each time.
 */
#include "analytics/attribution/SdkSetup.h"

#include <algorithm>
#include <cctype>

#include "framework/storage/Settings.h"
#include "platform/log/Log.h"

namespace Velmora::Core {

namespace {

using Orlo::Core::Settings;

// The length must match exactly, so a longer text with a valid start fails. The cast to unsigned
// char matters because the cctype functions are undefined for negative char values.
bool All(std::string_view text, std::size_t size, int (*pred)(int)) {
    return text.size() == size && std::all_of(text.begin(), text.end(), [pred](char c) {
               return pred(static_cast<unsigned char>(c)) != 0;
           });
}

int IsLowerAlnum(int c) {
    return (std::islower(c) != 0 || std::isdigit(c) != 0) ? 1 : 0;
}
// Upper-case A to F is refused: "0a" passes and "0A" does not.
int IsLowerHex(int c) {
    return (std::isdigit(c) != 0 || (c >= 'a' && c <= 'f')) ? 1 : 0;
}
int IsDigit(int c) {
    return std::isdigit(c);
}

bool IsUuid(std::string_view text) {
    if (text.size() != 36) {
        return false;
    }
    // The hyphens sit at 8, 13, 18 and 23, which leaves groups of 8, 4, 4, 4 and 12 digits: 32
    // digits and 4 hyphens make the 36 checked above.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != '-' : IsLowerHex(static_cast<unsigned char>(text[i])) == 0) {
            return false;
        }
    }
    return true;
}

// Searching backwards from position 0 can match only at the very start, so this is a prefix test.
// It is case-sensitive.
bool IsHttpAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

bool SdkSetup::HasForm(std::string_view text, IdForm form) {
    switch (form) {
        case IdForm::LowerAlnum6:
            return All(text, 6, IsLowerAlnum);
        case IdForm::LowerAlnum12:
            return All(text, 12, IsLowerAlnum);
        case IdForm::LowerHex32:
            return All(text, 32, IsLowerHex);
        case IdForm::Uuid:
            return IsUuid(text);
        case IdForm::Digits12:
            return All(text, 12, IsDigit);
    }
    // Reached only when form holds a value outside the enumerators.
    return false;
}

std::string SdkSetup::ServiceIdentifier(std::string_view key, std::string_view builtIn, IdForm form) {
    std::string value = Settings::GetString(key, builtIn);
    if (HasForm(value, form)) {
        return value;
    }
    // A deployment's value is used as given (falling back to our own identifier would send its data
    // to our account); the service itself will refuse it if it is wrong.
    Platform::Log::WarnOnce("service-id-" + std::string(key),
                            "setting " + std::string(key) + " does not have the form its service expects");
    return value;
}

Platform::Sdk::SdkConfig SdkSetup::ConfigFromSettings() {
    auto config = Platform::Sdk::SdkServices::DefaultConfig();
    config.attribution.trackerName = Settings::GetString("attribution.report.tracker", "Organic");
    config.attribution.network = Settings::GetString("attribution.report.network", "Organic");
    // Unlike tracker and network, the campaign has no fallback text here: when it is absent or not
    // a string, the default configuration's value stays.
    if (const auto* campaign = Settings::Find("attribution.report.campaign");
        campaign && campaign->IsString()) {
        config.attribution.campaign = campaign->AsString();
    }

    auto& upload = config.upload;
    upload.endpoint = Settings::GetString("analytics.upload.endpoint", "");
    // An empty endpoint means no upload and passes without a warning; a non-empty one with another
    // scheme is cleared, which turns it into that same case.
    if (!upload.endpoint.empty() && !IsHttpAddress(upload.endpoint)) {
        Platform::Log::Warn(
            "setting analytics.upload.endpoint is not an http(s) address; events are not uploaded");
        upload.endpoint.clear();
    }
    // Zero, negative and NaN values all fail the comparison and give the fallback, which the
    // callers take from the default configuration. The log key contains the setting's key, so each
    // bad setting gets its own warning.
    const auto positive = [](std::string_view key, double fallback) {
        const double v = Settings::GetDouble(key, fallback);
        if (v > 0) {
            return v;
        }
        Platform::Log::WarnOnce("upload-" + std::string(key),
                                "setting " + std::string(key) + " must be above 0; using the default");
        return fallback;
    };
    upload.batchSize = static_cast<std::size_t>(
        positive("analytics.upload.batch_size", static_cast<double>(upload.batchSize)));
    upload.flushIntervalSeconds =
        positive("analytics.upload.flush_interval_seconds", upload.flushIntervalSeconds);
    upload.retryInitialSeconds =
        positive("analytics.upload.retry_initial_seconds", upload.retryInitialSeconds);
    upload.retryMaxSeconds = positive("analytics.upload.retry_max_seconds", upload.retryMaxSeconds);
    upload.requestTimeoutSeconds = positive("analytics.upload.timeout_seconds", upload.requestTimeoutSeconds);
    upload.outboxLimit = static_cast<std::size_t>(
        positive("analytics.upload.outbox_limit", static_cast<double>(upload.outboxLimit)));
    return config;
}

// There are three cases: nothing configured yet, so configure; configured only by default, so
// apply the settings to the existing instances; configured explicitly, so leave everything alone.
// Calling it again is therefore harmless to a configuration that the app or a test has set.
void SdkSetup::EnsureConfigured() {
    if (!Platform::Sdk::SdkServices::IsConfigured()) {
        Platform::Sdk::SdkServices::Configure(ConfigFromSettings());
    } else if (Platform::Sdk::SdkServices::IsDefaultConfigured()) {
        // Something used an SDK before analytics did (the push registration at start-up): keep
        // those instances and bring the settings in.
        Platform::Sdk::SdkServices::ApplyConfig(ConfigFromSettings());
    }
}

Platform::Sdk::IPushNotifications& SdkSetup::Push() {
    EnsureConfigured();
    return Platform::Sdk::SdkServices::Push();
}
Platform::Sdk::ISocialNetwork& SdkSetup::Social() {
    EnsureConfigured();
    return Platform::Sdk::SdkServices::Social();
}
Platform::Sdk::IProductAnalytics& SdkSetup::ProductAnalytics() {
    EnsureConfigured();
    return Platform::Sdk::SdkServices::ProductAnalytics();
}
Platform::Sdk::IAttribution& SdkSetup::Attribution() {
    EnsureConfigured();
    return Platform::Sdk::SdkServices::Attribution();
}

}  // namespace Velmora::Core
