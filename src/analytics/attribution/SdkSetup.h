#pragma once

#include <string>
#include <string_view>

#include "platform/sdk/IAttribution.h"
#include "platform/sdk/IProductAnalytics.h"
#include "platform/sdk/IPushNotifications.h"
#include "platform/sdk/ISocialNetwork.h"
#include "platform/sdk/SdkServices.h"

namespace Velmora::Core {

// The analytics layer's door to the SDK services: on first use it configures them from the
// deployment settings (unless the app or a test configured them already), so every caller sees
// the same instances.
//
// Settings read (all optional):
//   attribution.report.tracker / .network / .campaign   what the attribution layer reports
//   analytics.upload.endpoint                            http(s) address; empty: no upload
//   analytics.upload.batch_size, .flush_interval_seconds, .retry_initial_seconds,
//   analytics.upload.retry_max_seconds, .timeout_seconds, .outbox_limit
class SdkSetup {
public:
    // The shapes a service identifier must have.
    enum class IdForm {
        LowerAlnum6,   // attribution event tokens
        LowerAlnum12,  // attribution app token
        LowerHex32,    // product-analytics API key
        Uuid,          // push app id: lower-case hex with hyphens, 8-4-4-4-12
        Digits12,      // push sender id
    };

    static void EnsureConfigured();
    static Platform::Sdk::SdkConfig ConfigFromSettings();

    static Platform::Sdk::IPushNotifications& Push();
    static Platform::Sdk::ISocialNetwork& Social();
    static Platform::Sdk::IProductAnalytics& ProductAnalytics();
    static Platform::Sdk::IAttribution& Attribution();

    // A service identifier from the settings; a missing one gives the built-in default. One of the
    // wrong shape is reported once (by key, never by value) and used as given.
    static std::string ServiceIdentifier(std::string_view key, std::string_view builtIn, IdForm form);
    static bool HasForm(std::string_view text, IdForm form);
};

}  // namespace Velmora::Core
