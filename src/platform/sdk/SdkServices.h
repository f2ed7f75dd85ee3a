#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdk/Attribution.h"
#include "platform/sdk/CallLog.h"
#include "platform/sdk/IAttribution.h"
#include "platform/sdk/IProductAnalytics.h"
#include "platform/sdk/IPushNotifications.h"
#include "platform/sdk/ISocialNetwork.h"
#include "platform/sdk/UploadSettings.h"

namespace Platform::Sdk {

// What the SDK layers of this build need to know.
struct SdkConfig {
    // Folder of the call records (<dir>/<kind>.jsonl) and of the upload outbox.
    std::filesystem::path dir;
    // Where the records go; empty: a FileCallLog in dir. Tests give a MemoryCallLog.
    std::shared_ptr<CallLog> log;
    // What the attribution layer reports one frame after its start.
    Attribution attribution{"Organic", "Organic", std::nullopt};
    std::string deviceId;
    UploadSettings upload;
};

// The process-wide SDK instances, one per kind. They are created together by Configure, or with
// the defaults on first use (records in <cache>/sdk, organic attribution, no upload).
class SdkServices {
public:
    static void Configure(SdkConfig config);
    static bool IsConfigured();
    // True when the instances were made with DefaultConfig on a first use, not by Configure.
    static bool IsDefaultConfigured();
    // Keeps the instances in use (registered handlers stay) and applies what can still change:
    // the attribution to report (until the attribution layer started) and the upload (when the
    // product-analytics layer has none yet). Afterwards the services count as configured.
    static void ApplyConfig(SdkConfig config);
    static SdkConfig DefaultConfig();
    static const SdkConfig& Config();

    static IPushNotifications& Push();
    static ISocialNetwork& Social();
    static IProductAnalytics& ProductAnalytics();
    static IAttribution& Attribution();

    // Puts a different implementation of one kind in place (a real SDK binding, a test double).
    static void SetPush(std::unique_ptr<IPushNotifications> sdk);
    static void SetSocial(std::unique_ptr<ISocialNetwork> sdk);
    static void SetProductAnalytics(std::unique_ptr<IProductAnalytics> sdk);
    static void SetAttribution(std::unique_ptr<IAttribution> sdk);

    // Once per frame, at its start (with the input and application events): lets every SDK deliver
    // its callbacks and the upload make progress. Callbacks therefore never run inside the call
    // that caused them.
    static void Tick();
    // At exit, after the last events were logged: lets the upload deliver what is waiting, for at
    // most the upload's exitFlushSeconds. Blocks; never from the frame loop.
    static void FlushUploads();
    // Drops every instance (pending uploads stay in the outbox for the next run).
    static void Shutdown();
};

}  // namespace Platform::Sdk
