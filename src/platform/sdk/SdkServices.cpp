/*
 * Owns the process-wide SDK layers and the configuration they were built from, all in one
 * function-local State. The accessors and setters go through Ready, which builds default layers on
 * first use, while Tick, FlushUploads and the queries for configured state look at TheState
 * directly and so never trigger that. Configure replaces every layer; ApplyConfig keeps the
 * existing ones and changes only what they can still take.
 */
#include "platform/sdk/SdkServices.h"

#include "platform/files/Files.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/EventUploader.h"
#include "platform/sdk/FileCallLog.h"
#include "platform/sdk/RecordingAttribution.h"
#include "platform/sdk/RecordingProductAnalytics.h"
#include "platform/sdk/RecordingPushNotifications.h"
#include "platform/sdk/RecordingSocialNetwork.h"

namespace Platform::Sdk {

namespace {

// byDefault means something only while configured is true; Shutdown clears configured and leaves
// byDefault and config as they were.
struct State {
    bool configured = false;
    bool byDefault = false;
    SdkConfig config;
    std::unique_ptr<IPushNotifications> push;
    std::unique_ptr<ISocialNetwork> social;
    std::unique_ptr<IProductAnalytics> analytics;
    std::unique_ptr<IAttribution> attribution;
};

State& TheState() {
    // The HTTP client is made first so that it is destroyed last: an upload still running at exit
    // is cancelled on a live client.
    Net::HttpClient::Main();
    static State state;
    return state;
}

State& Ready() {
    State& s = TheState();
    if (!s.configured) {
        SdkServices::Configure(SdkServices::DefaultConfig());
        // Must follow Configure, which clears this flag itself.
        s.byDefault = true;
    }
    return s;
}

}  // namespace

SdkConfig SdkServices::DefaultConfig() {
    SdkConfig config;
    config.dir = Files::CacheDir() / "sdk";
    config.deviceId = Files::DeviceId();
    return config;
}

void SdkServices::Configure(SdkConfig config) {
    State& s = TheState();
    // Uploads of an earlier configuration end first: the outbox file is theirs until then.
    s.analytics.reset();
    // Filled in before any layer is built, so that all four share one log and the stored config
    // holds it too.
    if (!config.log) {
        config.log = std::make_shared<FileCallLog>(config.dir);
    }
    s.push = std::make_unique<RecordingPushNotifications>(config.log);
    s.social = std::make_unique<RecordingSocialNetwork>(config.log);
    std::unique_ptr<EventUploader> uploader;
    if (config.upload.Enabled()) {
        uploader = std::make_unique<EventUploader>(config.upload, config.dir / "analytics_outbox.jsonl",
                                                   Net::HttpClient::Main());
    }
    s.analytics =
        std::make_unique<RecordingProductAnalytics>(config.log, config.deviceId, std::move(uploader));
    s.attribution = std::make_unique<RecordingAttribution>(config.log, config.attribution, config.deviceId);
    // Moved only now, because the constructors above still read from config.
    s.config = std::move(config);
    s.configured = true;
    s.byDefault = false;
}

bool SdkServices::IsDefaultConfigured() {
    const State& s = TheState();
    return s.configured && s.byDefault;
}

// Once layers exist, the dir, log and deviceId of the new config are ignored, since the running
// layers were already built with theirs.
void SdkServices::ApplyConfig(SdkConfig config) {
    State& s = TheState();
    if (!s.configured) {
        Configure(std::move(config));
        return;
    }
    // A layer of another type, put in through SetAttribution, makes the cast null and is left
    // alone.
    if (auto* attribution = dynamic_cast<RecordingAttribution*>(s.attribution.get());
        attribution && !attribution->IsStarted()) {
        attribution->ReportAttribution(config.attribution);
    }
    if (auto* analytics = dynamic_cast<RecordingProductAnalytics*>(s.analytics.get());
        analytics && !analytics->Uploader() && config.upload.Enabled()) {
        // The outbox path comes from the stored config, not the new one, so it stays in the folder
        // the services were configured with.
        analytics->SetUploader(std::make_unique<EventUploader>(
            config.upload, s.config.dir / "analytics_outbox.jsonl", Net::HttpClient::Main()));
    }
    // Stored even when no layer took them: Config() reports them, and FlushUploads reads its time
    // limit from here.
    s.config.attribution = config.attribution;
    s.config.upload = config.upload;
    s.byDefault = false;
}

bool SdkServices::IsConfigured() {
    return TheState().configured;
}
const SdkConfig& SdkServices::Config() {
    return Ready().config;
}

IPushNotifications& SdkServices::Push() {
    return *Ready().push;
}
ISocialNetwork& SdkServices::Social() {
    return *Ready().social;
}
IProductAnalytics& SdkServices::ProductAnalytics() {
    return *Ready().analytics;
}
IAttribution& SdkServices::Attribution() {
    return *Ready().attribution;
}

void SdkServices::SetPush(std::unique_ptr<IPushNotifications> sdk) {
    // Ready builds the default layers first if there are none, then this one is swapped in. A
    // later Configure would replace it again, while ApplyConfig keeps it. The pointer must not be
    // null, as Push and Tick dereference it; the same holds for the three setters below.
    Ready().push = std::move(sdk);
}
void SdkServices::SetSocial(std::unique_ptr<ISocialNetwork> sdk) {
    Ready().social = std::move(sdk);
}
void SdkServices::SetProductAnalytics(std::unique_ptr<IProductAnalytics> sdk) {
    Ready().analytics = std::move(sdk);
}
void SdkServices::SetAttribution(std::unique_ptr<IAttribution> sdk) {
    Ready().attribution = std::move(sdk);
}

void SdkServices::Tick() {
    State& s = TheState();
    // Going through Ready here would create default layers on the first frame, before the
    // application had a chance to configure its own.
    if (!s.configured) {
        return;
    }
    s.push->Tick();
    s.social->Tick();
    s.analytics->Tick();
    s.attribution->Tick();
}

void SdkServices::FlushUploads() {
    State& s = TheState();
    if (!s.configured) {
        return;
    }
    s.analytics->Flush(s.config.upload.exitFlushSeconds);
}

void SdkServices::Shutdown() {
    State& s = TheState();
    s.push.reset();
    s.social.reset();
    s.analytics.reset();
    s.attribution.reset();
    // The next accessor call after this builds fresh default layers; handlers registered on the
    // old ones are gone.
    s.configured = false;
}

}  // namespace Platform::Sdk
