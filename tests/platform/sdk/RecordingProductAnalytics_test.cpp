/*
 * The first test drives an analytics recorder that does two things with a call: it notes it in a
 * call log and, once initialized, queues events in the outbox of its uploader. The test reads both
 * sides, since the log also holds calls that never became events. The second test uses the default
 * services and looks at the files they write.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/MemoryCallLog.h"
#include "platform/sdk/RecordingProductAnalytics.h"
#include "platform/sdk/SdkServices.h"
#include "support/TempDir.h"

using namespace Platform;
using namespace Platform::Sdk;

namespace {
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
}

TEST(RecordingProductAnalytics, QueuesEventsAfterInitializeWithUserIdPropertiesAndSession) {
    Clock::SetVirtual(1'600'000'000'000);
    TestSupport::TempDir dir;
    Net::HttpClient client;
    UploadSettings upload;
    upload.endpoint = "http://127.0.0.1:9/never";  // never ticked: events stay queued
    auto uploader = std::make_unique<EventUploader>(upload, dir.Path() / "outbox.jsonl", client);
    // The recorder takes ownership of the uploader below, so the raw pointer is taken before the
    // move. It is valid only while `sdk` lives.
    const EventUploader* queue = uploader.get();
    auto log = std::make_shared<MemoryCallLog>();
    RecordingProductAnalytics sdk(log, "dev-1", std::move(uploader));

    // Before Initialize the event does not reach the outbox, but the call is still recorded; that
    // is why three LogEvent calls are found at the end and only two queued events.
    sdk.LogEvent("too_early", nullptr);
    EXPECT_EQ(queue->Outbox().Size(), 0u);

    sdk.Initialize(kKey);
    sdk.SetUserId(std::string("player-9"));
    sdk.StartSession();
    const Properties user = {{"age", std::int32_t{3}}};
    sdk.SetUserProperties(&user);
    const Properties props = {{"ui_name", std::string("qhr_main_menu")}, {"ftue_version", 1.1f}};
    sdk.LogEvent("ui_open", &props);
    sdk.EndSession();
    // Null clears the user properties set before, so the second event must carry none.
    sdk.SetUserProperties(nullptr);
    sdk.LogEvent("bare", nullptr);

    ASSERT_EQ(queue->Outbox().Size(), 2u);
    auto first = Json::ParseStrict(queue->Outbox().Entries()[0].json);
    EXPECT_EQ(first.Find("event_type")->AsString(), "ui_open");
    EXPECT_EQ(first.Find("user_id")->AsString(), "player-9");
    EXPECT_EQ(first.Find("device_id")->AsString(), "dev-1");
    EXPECT_EQ(first.Find("time")->AsInt(), 1'600'000'000'000);
    // The virtual clock stands still, so the session id, which is the start time of the session,
    // equals the event time.
    EXPECT_EQ(first.Find("session_id")->AsInt(), 1'600'000'000'000);
    EXPECT_EQ(first.Find("event_properties")->Find("ui_name")->AsString(), "qhr_main_menu");
    EXPECT_EQ(first.Find("user_properties")->Find("age")->AsInt(), 3);
    auto second = Json::ParseStrict(queue->Outbox().Entries()[1].json);
    // Outside a session the id is -1.
    EXPECT_EQ(second.Find("session_id")->AsInt(), -1);
    EXPECT_EQ(second.Find("event_properties"), nullptr);
    EXPECT_EQ(second.Find("user_properties"), nullptr);
    EXPECT_NE(first.Find("insert_id")->AsString(), second.Find("insert_id")->AsString());

    // The record of Initialize does not hold the key.
    auto init = log->Calls("analytics", "Initialize");
    ASSERT_EQ(init.size(), 1u);
    // The length of the key is recorded in place of its text.
    EXPECT_EQ(init[0].Find("api_key_length")->AsInt(), 32);
    for (const auto& e : log->Entries()) {
        EXPECT_EQ(Json::Write(e.record).find(kKey), std::string::npos);
    }
    // A null property list and an empty one are recorded apart.
    auto events = log->Calls("analytics", "LogEvent");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[0].Find("properties")->IsNull());
    EXPECT_TRUE(events[1].Find("properties")->IsObject());
}

TEST(SdkServices, DefaultsRecordEachKindInTheCacheFolder) {
    SdkServices::Social().LogAppEvent("first_launch");
    SdkServices::ProductAnalytics().LogEvent("session_start", nullptr);
    SdkServices::Push().SetShowInForeground(false);
    SdkServices::Attribution().TrackEvent(AttributionEvent("abc123"));
    for (const char* kind : {"social", "analytics", "push", "attribution"}) {
        // Each kind has a file of its own with exactly one line for the single call made above, so
        // nothing may have been recorded in these files before this test.
        const auto text = Files::ReadFile(Files::CacheDir() / "sdk" / (std::string(kind) + ".jsonl"));
        ASSERT_TRUE(text.has_value()) << kind;
        EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 1) << kind;
    }
}
