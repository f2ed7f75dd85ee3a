#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/json/Reader.h"
#include "platform/sdk/FileCallLog.h"
#include "platform/sdk/MemoryCallLog.h"
#include "platform/sdk/RecordingAttribution.h"
#include "platform/sdk/RecordingPushNotifications.h"
#include "platform/sdk/RecordingSocialNetwork.h"
#include "support/TempDir.h"

using namespace Platform;
using namespace Platform::Sdk;

namespace {

// Returns the lines without their line ends. A last line that lacks one is returned too, so a
// cut-off record would show up in the count.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(FileCallLog, WritesOneJsonLinePerCallIntoTheKindsFile) {
    TestSupport::TempDir dir;
    auto log = std::make_shared<FileCallLog>(dir.Path() / "sdk");
    RecordingSocialNetwork social(log);
    // The quotes and the line break in the name must be escaped in the file; a raw line break
    // would split the record and make three lines of two.
    social.LogAppEvent("first \"launch\"\n");
    social.LogPurchase(1.5, "USD", {{"iap_pkgnm", std::string("NA")}});
    // Both services use the same log, and the kind of the call picks the file: social.jsonl or
    // push.jsonl.
    RecordingPushNotifications push(log);
    push.Initialize("app", "sender");

    const auto social_lines = ReadLines(dir.Path() / "sdk" / "social.jsonl");
    ASSERT_EQ(social_lines.size(), 2u);
    auto first = Json::ParseStrict(social_lines[0]);
    EXPECT_EQ(first.Find("call")->AsString(), "LogAppEvent");
    EXPECT_EQ(first.Find("name")->AsString(), "first \"launch\"\n");
    auto second = Json::ParseStrict(social_lines[1]);
    EXPECT_EQ(second.Find("amount")->AsDouble(), 1.5);
    EXPECT_EQ(second.Find("parameters")->Find("iap_pkgnm")->AsString(), "NA");
    ASSERT_EQ(ReadLines(dir.Path() / "sdk" / "push.jsonl").size(), 1u);
}

TEST(RecordingSocialNetwork, CompletesInitialisationOnTheNextTickNotDuringInit) {
    auto log = std::make_shared<MemoryCallLog>();
    RecordingSocialNetwork social(log);
    int completions = 0;
    social.Init([&] {
        ++completions;
        // The flag has to be set before the callback runs, since a caller may use the network from
        // inside it.
        EXPECT_TRUE(social.IsInitialized());
    });
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_EQ(completions, 0);
    social.Tick();
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(completions, 1);
    // The callback is used up by the first tick; a second one must not run it again.
    social.Tick();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(log->Count("social", "Init"), 1u);
}

TEST(RecordingAttribution, ReportsTheGivenAttributionOneFrameAfterStart) {
    struct Case {
        Attribution given;
        const char* network;
        // Tells a campaign that is absent from one that is given: the organic case has none, the
        // other has "spring".
        bool hasCampaign;
    };
    const std::vector<Case> cases = {
        {{"Organic", "Organic", std::nullopt}, "Organic", false},
        {{"ua tracker", "ads", "spring"}, "ads", true},
    };
    for (const auto& c : cases) {
        auto log = std::make_shared<MemoryCallLog>();
        RecordingAttribution sdk(log, c.given, "device-1");
        std::vector<Attribution> seen;
        AttributionConfig config("abcdefgh1234", AttributionEnvironment::Production, true);
        config.SetLogLevel(AttributionLogLevel::Suppress);
        config.SetAttributionChangedCallback([&](const Attribution& a) { seen.push_back(a); });
        // A tick before Start must neither report nor use up the report that is due after it.
        sdk.Tick();  // nothing before the start
        sdk.Start(config);
        EXPECT_TRUE(seen.empty());
        sdk.Tick();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].network.value_or(""), c.network);
        EXPECT_EQ(seen[0].campaign.has_value(), c.hasCampaign);
        sdk.Tick();
        EXPECT_EQ(seen.size(), 1u);

        auto start = log->Calls("attribution", "Start");
        ASSERT_EQ(start.size(), 1u);
        // Environment and log level are recorded as lower-case words, not as numbers of their
        // enums.
        EXPECT_EQ(start[0].Find("environment")->AsString(), "production");
        EXPECT_EQ(start[0].Find("log_level")->AsString(), "suppress");
    }
}

TEST(RecordingAttribution, StartsOnceAndRecordsEventsWithRevenueAndTransaction) {
    auto log = std::make_shared<MemoryCallLog>();
    RecordingAttribution sdk(log, {"Organic", "Organic", std::nullopt}, "device-1");
    int reports = 0;
    AttributionConfig config("abcdefgh1234", AttributionEnvironment::Production, false);
    config.SetAttributionChangedCallback([&](const Attribution&) { ++reports; });
    sdk.Start(config);
    // The second Start must not bring a second report, however many ticks follow.
    sdk.Start(config);
    sdk.Tick();
    sdk.Tick();
    EXPECT_EQ(reports, 1);

    AttributionEvent plain("abc123");
    AttributionEvent purchase("pur456");
    purchase.SetRevenue(1.99, "USD");
    purchase.SetTransactionId("NA");
    sdk.TrackEvent(plain);
    sdk.TrackEvent(purchase);
    auto tracked = log->Calls("attribution", "TrackEvent");
    ASSERT_EQ(tracked.size(), 2u);
    EXPECT_EQ(tracked[0].Find("token")->AsString(), "abc123");
    // Missing values are recorded in two ways: revenue is left out altogether, while the
    // transaction id is present as null. Find returns a null pointer for the first and a null
    // value for the second.
    EXPECT_EQ(tracked[0].Find("revenue"), nullptr);
    EXPECT_TRUE(tracked[0].Find("transaction_id")->IsNull());
    EXPECT_DOUBLE_EQ(tracked[1].Find("revenue")->AsDouble(), 1.99);
    EXPECT_EQ(tracked[1].Find("currency")->AsString(), "USD");
    EXPECT_EQ(tracked[1].Find("transaction_id")->AsString(), "NA");
}

TEST(RecordingAttribution, AnswersTheAdvertisingIdOnALaterFrame) {
    auto log = std::make_shared<MemoryCallLog>();
    RecordingAttribution sdk(log, {}, "device-7");
    std::string id;
    sdk.RequestAdvertisingId([&](const std::string& v) { id = v; });
    // The request itself must not answer; the id given to the constructor arrives with the tick.
    EXPECT_EQ(id, "");
    sdk.Tick();
    EXPECT_EQ(id, "device-7");
}

TEST(RecordingPushNotifications, RecordsRegistrationAndDeliversToTheRightHandler) {
    auto log = std::make_shared<MemoryCallLog>();
    RecordingPushNotifications push(log);
    std::vector<std::string> opened, received;
    push.Initialize("0b9f3c1e-7a2d-4c5e-9f10-3a4b5c6d7e8f", "123456789012");
    push.SetNotificationOpenedHandler([&](const PushNotification& n) { opened.push_back(n.id); });
    push.SetNotificationReceivedHandler([&](const PushNotification& n) { received.push_back(n.id); });
    push.SetShowInForeground(false);
    // The second argument picks the handler: true delivers to the opened one, false to the
    // received one. Each list must therefore hold just its own id.
    push.Deliver({"n1", "t", "b"}, true);
    push.Deliver({"n2", "t", "b"}, false);
    EXPECT_EQ(opened, std::vector<std::string>{"n1"});
    EXPECT_EQ(received, std::vector<std::string>{"n2"});
    EXPECT_FALSE(push.ShowsInForeground());
    auto init = log->Calls("push", "Initialize");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].Find("sender_id")->AsString(), "123456789012");
    EXPECT_EQ(log->Records("push").size(), 4u);
}

TEST(FileCallLog, StaysBoundedByKeepingOneOlderFile) {
    TestSupport::TempDir dir;
    // The limit holds for each file, so the two together keep at most 600 bytes. The 40 records
    // need more than that, and the oldest are lost.
    const std::size_t limit = 300;
    auto log = std::make_shared<FileCallLog>(dir.Path(), limit);
    RecordingSocialNetwork social(log);
    for (int i = 0; i < 40; ++i) {
        social.LogAppEvent("event " + std::to_string(i));
    }
    const auto current = dir.Path() / "social.jsonl";
    const auto older = dir.Path() / "social.1.jsonl";
    EXPECT_LE(std::filesystem::file_size(current), limit);
    EXPECT_LE(std::filesystem::file_size(older), limit);
    // Exactly two files may remain, so an older file is replaced at each change and not kept under
    // a further number.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
    // Oldest first across the two files, the newest record last, every line whole.
    auto lines = ReadLines(older);
    const auto newer = ReadLines(current);
    lines.insert(lines.end(), newer.begin(), newer.end());
    ASSERT_FALSE(lines.empty());
    int previous = -1;
    for (const auto& line : lines) {
        const std::string name = Json::ParseStrict(line).Find("name")->AsString();
        // Skips the six characters of "event " and reads the number: "event 12" gives 12.
        const int n = std::stoi(name.substr(6));
        // How many records were dropped is left open, so the first number found is accepted as it
        // is. From there each must be one higher, up to 39, which shows that no record was lost at
        // the change of files.
        EXPECT_EQ(n, previous < 0 ? n : previous + 1);
        previous = n;
    }
    EXPECT_EQ(previous, 39);
}

TEST(FileCallLog, AnUnfinishedLineLeftByACrashIsCutBeforeTheNextRecord) {
    TestSupport::TempDir dir;
    // The temporary stream closes at the end of this statement, so the whole line and the broken
    // one are in the file before the log is created.
    std::ofstream(dir.Path() / "push.jsonl", std::ios::binary) << "{\"call\":\"Init\"}\n{\"call\":\"Regi";
    auto log = std::make_shared<FileCallLog>(dir.Path());
    RecordingPushNotifications push(log);
    push.Initialize("app", "sender");
    const auto lines = ReadLines(dir.Path() / "push.jsonl");
    // If the fragment stayed on its own line there would be three lines; if the new record were
    // glued to it, the second line would not parse.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Json::ParseStrict(lines[0]).Find("call")->AsString(), "Init");
    EXPECT_EQ(Json::ParseStrict(lines[1]).Find("call")->AsString(), "Initialize");
}
