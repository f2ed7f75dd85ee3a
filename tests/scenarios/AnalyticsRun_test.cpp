// What the game reports, end to end: the real program runs headless with the real SDK layers in a
// fresh cache folder, and the calls they recorded (<cache>/sdk/<kind>.jsonl) are read back and
// compared with the moments the game reports: launch, screens, rounds, attribution, tutorial steps.
// The same run with an upload endpoint on a loopback collector delivers every event once, in order.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "framework/storage/Settings.h"
#include "platform/json/Json.h"
#include "platform/net/LoopbackHttpServer.h"
#include "platform/sdk/EventOutbox.h"
#include "platform/sdk/MemoryCallLog.h"
#include "platform/sdk/SdkServices.h"
#include "support/TempDir.h"
#include "support/TextFile.h"

namespace {

using TestSupport::Lines;
using TestSupport::ReadAll;

namespace fs = std::filesystem;
using Platform::Json::Value;

constexpr const char* kRoundEndToken = "zq7end";

std::vector<Value> Records(const fs::path& file) {
    std::vector<Value> records;
    for (const std::string& line : Lines(ReadAll(file))) {
        records.push_back(Platform::Json::ParseStrict(line));
    }
    return records;
}

std::string Text(const Value& object, const char* key) {
    const Value* v = object.Find(key);
    return v != nullptr && v->IsString() ? v->AsString() : "<absent>";
}

// One run of the program in its own fresh cache folder, with settings naming our round-end token
// (and an upload endpoint when given).
struct Run {
    TestSupport::TempDir cache;
    int exitCode = -1;
    std::vector<Value> matches;  // the match lines

    fs::path Sdk(const char* kind) const { return cache.Path() / "sdk" / (std::string(kind) + ".jsonl"); }
};

std::unique_ptr<Run> Play(const std::string& args, const std::string& endpoint = "") {
    auto run = std::make_unique<Run>();
    TestSupport::TempDir io;
    const fs::path settings = io.Path() / "settings.json";
    std::ofstream(settings) << R"({"attribution": {"round_end_event_token": ")" << kRoundEndToken
                            << R"("}, "analytics": {"upload": {"endpoint": ")" << endpoint << R"("}}})";
    const fs::path out = io.Path() / "out.txt";
    const std::string command = "'" + std::string(HR_GAME_EXECUTABLE) + "' --headless --log-level off " +
                                args + " --settings '" + settings.string() + "' --cache-dir '" +
                                run->cache.Path().string() + "' >'" + out.string() + "' </dev/null";
    const int status = std::system(command.c_str());
    run->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (const std::string& line : Lines(ReadAll(out))) {
        run->matches.push_back(Platform::Json::ParseStrict(line));
    }
    return run;
}

// A product-analytics event as the SDK layer got it. The user properties set just before each
// event carry the app code of the product it belongs to: "velm" for the platform, "qhx" the game.
struct Sent {
    std::string name;
    std::string app;
    Value properties;

    // "name", "name@velm" for a platform event, "ui_open qhr_main_menu" for a screen.
    std::string Label() const {
        std::string label = name;
        if (name == "ui_open") {
            label += " " + Text(properties, "ui_name");
        }
        return app == "velm" ? label + "@velm" : label;
    }
    std::int64_t Int(const char* key) const {
        const Value* v = properties.Find(key);
        return v != nullptr && v->IsInt() ? v->AsInt() : -1;
    }
};

std::vector<Sent> AnalyticsEvents(const std::vector<Value>& records) {
    std::vector<Sent> events;
    std::string app = "<none>";
    for (const Value& r : records) {
        if (Text(r, "call") == "SetUserProperties") {
            const Value* properties = r.Find("properties");
            app = properties != nullptr && properties->IsObject() ? Text(*properties, "app_code") : "<none>";
        } else if (Text(r, "call") == "LogEvent") {
            events.push_back({Text(r, "name"), app, *r.Find("properties")});
        }
    }
    return events;
}

std::vector<const Sent*> Named(const std::vector<Sent>& events, const std::string& name) {
    std::vector<const Sent*> out;
    for (const Sent& e : events) {
        if (e.name == name) {
            out.push_back(&e);
        }
    }
    return out;
}

std::size_t CountCalls(const std::vector<Value>& records, const std::string& call) {
    return static_cast<std::size_t>(std::count_if(records.begin(), records.end(),
                                                  [&](const Value& r) { return Text(r, "call") == call; }));
}

}  // namespace

// The launch order, every screen and round of the run and its last session ends, as the player's
// path through splash, menu (with the picker of a player without a name), versus screen, match and
// result screen makes them; the round entries; the SDK calls of start-up and of each round end.
TEST(AnalyticsRun, EachMomentOfAHeadlessRunIsReportedInItsOrder) {
    struct Case {
        const char* what;
        std::string args;
        bool vsPlayer;
    };
    const std::vector<Case> cases = {
        {"against the computer, then play again", "--skip-tutorial --matches 2 --seed 3", false},
        {"two players on one device", "--skip-tutorial --matches 1 --seed 3 --mode vs-player", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = Play(c.args);
        ASSERT_EQ(run->exitCode, 0);
        const std::size_t matches = run->matches.size();
        ASSERT_GE(matches, 1u);

        const std::vector<Sent> events = AnalyticsEvents(Records(run->Sdk("analytics")));
        std::vector<std::string> labels;
        for (const Sent& e : events) {
            if (e.name != "profile" && e.name != "player_attr") {
                labels.push_back(e.Label());
            }
        }
        std::vector<std::string> predicted = {"first_launch", "session_start@velm", "session_start",
                                              "ui_open qhr_main_menu"};
        for (std::size_t m = 0; m < matches; ++m) {
            predicted.push_back("round_starting");
            if (c.vsPlayer) {
                predicted.push_back("ui_open qhr_action_phase");
            } else {
                // The versus screen reports itself; the count-down it starts reports it once more.
                predicted.push_back("ui_open qhr_select_game_mode");
                predicted.push_back("ui_open qhr_select_game_mode");
            }
            predicted.push_back("round_end");
            predicted.push_back("ui_open qhr_post_action_phase");
        }
        predicted.push_back("session_end");
        predicted.push_back("session_end@velm");
        EXPECT_EQ(labels, predicted);

        // The picker of a player without a name, once, before the first round; the attribution
        // answered once.
        const auto profile = Named(events, "profile");
        ASSERT_EQ(profile.size(), 1u);
        EXPECT_LT(profile[0], Named(events, "round_starting").front());
        EXPECT_EQ(Text(profile[0]->properties, "profile_action"), "profile_create");
        EXPECT_EQ(Named(events, "player_attr").size(), 1u);

        const auto starts = Named(events, "round_starting");
        const auto ends = Named(events, "round_end");
        ASSERT_EQ(starts.size(), matches);
        ASSERT_EQ(ends.size(), matches);
        for (std::size_t m = 0; m < matches; ++m) {
            SCOPED_TRACE("match " + std::to_string(m + 1));
            for (const Sent* e : {starts[m], ends[m]}) {
                EXPECT_EQ(Text(e->properties, "round_mode"), c.vsPlayer ? "vs_player" : "vs_bot");
                EXPECT_EQ(Text(e->properties, "round_start_tyoe"), m == 0 ? "new" : "continue");
                EXPECT_EQ(e->Int("round_adult_players"), c.vsPlayer ? 2 : 1);
                EXPECT_EQ(e->Int("round_underage_players"), 0);
                EXPECT_EQ(e->Int("round_bot_players"), c.vsPlayer ? 0 : 1);
                EXPECT_EQ(e->Int("round_total_players"), 2);
                ASSERT_TRUE(e->properties.Contains("level_first_play"));
                EXPECT_FALSE(e->properties.Find("level_first_play")->AsBool());
                for (const char* absent : {"gc", "pc", "sc", "level_group", "level", "round_equip"}) {
                    EXPECT_FALSE(e->properties.Contains(absent)) << absent;
                }
            }
            const std::string id = Text(starts[m]->properties, "round_id");
            EXPECT_EQ(Text(ends[m]->properties, "round_id"), id);
            EXPECT_GE(std::stoi(id), 1);
            EXPECT_LE(std::stoi(id), 9998);
            const std::string outcome = run->matches[m].Find("result")->AsString();
            EXPECT_EQ(Text(ends[m]->properties, "round_result"), outcome == "lost" ? "lost" : "won");
            EXPECT_EQ(ends[m]->Int("round_star"), run->matches[m].Find("blue_crowns")->AsInt());
            EXPECT_EQ(ends[m]->Int("round_score"), 0);
            EXPECT_EQ(ends[m]->Int("xp_value"), 0);
        }

        // The attribution service starts once and hears one round end per finished match.
        const auto attribution = Records(run->Sdk("attribution"));
        EXPECT_EQ(CountCalls(attribution, "Start"), 1u);
        EXPECT_EQ(CountCalls(attribution, "AttributionChanged"), 1u);
        std::size_t roundEnds = 0;
        bool started = false;
        for (const Value& r : attribution) {
            started = started || Text(r, "call") == "Start";
            if (Text(r, "call") == "TrackEvent" && Text(r, "token") == kRoundEndToken) {
                EXPECT_TRUE(started) << "a round end before the service started";
                ++roundEnds;
            }
        }
        EXPECT_EQ(roundEnds, matches);

        // Push registration at start-up; the social app activated at the manager's first frame and
        // by the splash (a headless run has no focus changes), after its initialisation began.
        const auto push = Records(run->Sdk("push"));
        ASSERT_FALSE(push.empty());
        EXPECT_EQ(Text(push[0], "call"), "Initialize");
        EXPECT_EQ(Text(push[0], "app_id").size(), 36u);
        EXPECT_EQ(Text(push[0], "sender_id").size(), 12u);
        const auto social = Records(run->Sdk("social"));
        ASSERT_FALSE(social.empty());
        EXPECT_EQ(Text(social[0], "call"), "Init");
        EXPECT_EQ(CountCalls(social, "ActivateApp"), 2u);
    }
}

// With an upload endpoint, the same run delivers every product-analytics event it recorded, the
// session ends at quit included: each once, in order, and nothing is left in the outbox.
TEST(AnalyticsRun, TheRunDeliversEveryEventOnceAndInOrderToTheEndpoint) {
    TestSupport::LoopbackHttpServer collector;
    std::mutex mutex;
    std::vector<std::string> delivered;
    std::vector<std::string> insertIds;
    collector.Server().Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
        const Value body = Platform::Json::ParseStrict(req.body);
        std::lock_guard lock(mutex);
        for (const Value& e : body.Find("events")->Elements()) {
            delivered.push_back(Text(e, "event_type"));
            insertIds.push_back(Text(e, "insert_id"));
        }
        res.set_content("{\"code\":200}", "application/json");
    });
    collector.Start();

    const auto run = Play("--skip-tutorial --matches 1 --seed 3", collector.Url("/collect"));
    ASSERT_EQ(run->exitCode, 0);
    ASSERT_EQ(run->matches.size(), 1u);
    collector.Stop();

    std::vector<std::string> recorded;
    for (const Sent& e : AnalyticsEvents(Records(run->Sdk("analytics")))) {
        recorded.push_back(e.name);
    }
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.back(), "session_end");
    EXPECT_EQ(delivered, recorded);
    EXPECT_EQ(std::set<std::string>(insertIds.begin(), insertIds.end()).size(), insertIds.size());

    Platform::Sdk::EventOutbox outbox(run->cache.Path() / "sdk" / "analytics_outbox.jsonl", 5000);
    outbox.Load();
    EXPECT_TRUE(outbox.Empty());
}

// A fresh installation's first three matches (both tutorial matches, then one against the
// computer), with every SDK call kept in one ordered list: the tutorial steps and unlocked cards in
// their order, "ftue_completed" to the social service right after step 8, and each round end told
// to the attribution service just before the round report.
TEST(AnalyticsRun, TheTutorialStepsAndEachRoundEndReachTheServicesInOrder) {
    TestSupport::TempDir cache;
    auto calls = std::make_shared<Platform::Sdk::MemoryCallLog>();
    Platform::Sdk::SdkConfig sdk = Platform::Sdk::SdkServices::DefaultConfig();
    sdk.dir = cache.Path() / "sdk";
    sdk.log = calls;
    Platform::Sdk::SdkServices::Configure(sdk);
    ASSERT_TRUE(Orlo::Core::Settings::LoadText(std::string(R"({"attribution": {"round_end_event_token": ")") +
                                               kRoundEndToken + "\"}}"));

    HornRush::App::CommandLine options;
    options.mode = HornRush::App::RunMode::Headless;
    options.cacheDir = cache.Path().string();
    options.seed = 5;
    options.matches = 3;
    std::ostringstream lines;
    {
        HornRush::App::GameApp app(options, lines);
        ASSERT_EQ(app.Run(), 0);
    }
    ASSERT_EQ(Lines(lines.str()).size(), 3u) << lines.str();

    using Entry = Platform::Sdk::MemoryCallLog::Entry;
    const std::vector<Entry>& all = calls->Entries();
    std::vector<Value> analytics;
    for (const Entry& e : all) {
        if (e.kind == "analytics") {
            analytics.push_back(e.record);
        }
    }
    const std::vector<Sent> events = AnalyticsEvents(analytics);

    std::vector<std::int64_t> steps;
    for (const Sent* e : Named(events, "ftue")) {
        steps.push_back(e->Int("ftue_step_no"));
    }
    EXPECT_EQ(steps, (std::vector<std::int64_t>{1, 1, 4, 5, 6, 7, 8, 9, 10}));
    std::vector<std::string> cards;
    for (const Sent* e : Named(events, "get_card")) {
        cards.push_back(Text(e->properties, "card_id"));
    }
    EXPECT_EQ(cards, (std::vector<std::string>{"card_4", "card_5"}));

    // Where each call sits in the one list of every SDK call.
    auto position = [&](const std::function<bool(const Entry&)>& is, int nth = 1) -> std::ptrdiff_t {
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (is(all[i]) && --nth == 0) {
                return static_cast<std::ptrdiff_t>(i);
            }
        }
        return -1;
    };
    auto event = [&](const std::string& name, const char* key = nullptr, std::int64_t value = 0) {
        return [=](const Entry& e) {
            if (e.kind != "analytics" || Text(e.record, "call") != "LogEvent" ||
                Text(e.record, "name") != name) {
                return false;
            }
            if (key == nullptr) {
                return true;
            }
            const Value* v = e.record.Find("properties")->Find(key);
            return v != nullptr && v->IsInt() && v->AsInt() == value;
        };
    };
    const auto isCard = [](const std::string& card) {
        return [=](const Entry& e) {
            return e.kind == "analytics" && Text(e.record, "name") == "get_card" &&
                   Text(*e.record.Find("properties"), "card_id") == card;
        };
    };
    const auto ftueCompleted = [](const Entry& e) {
        return e.kind == "social" && Text(e.record, "call") == "LogAppEvent" &&
               Text(e.record, "name") == "ftue_completed";
    };
    EXPECT_EQ(std::count_if(all.begin(), all.end(), ftueCompleted), 1);
    const std::vector<std::ptrdiff_t> order = {position(event("ftue", "ftue_step_no", 5)),
                                               position(isCard("card_4")),
                                               position(event("ftue", "ftue_step_no", 6)),
                                               position(event("ftue", "ftue_step_no", 8)),
                                               position(ftueCompleted),
                                               position(isCard("card_5")),
                                               position(event("ftue", "ftue_step_no", 9))};
    EXPECT_NE(order.front(), -1);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()))
        << "tutorial steps, cards and ftue_completed out of order";

    // Each round end: the attribution service hears it, and the next product-analytics event is the
    // round report.
    const auto isRoundEndToken = [](const Entry& e) {
        return e.kind == "attribution" && Text(e.record, "call") == "TrackEvent" &&
               Text(e.record, "token") == kRoundEndToken;
    };
    const auto isAnyEvent = [](const Entry& e) {
        return e.kind == "analytics" && Text(e.record, "call") == "LogEvent";
    };
    const auto ends = Named(events, "round_end");
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(std::count_if(all.begin(), all.end(), isRoundEndToken), 3);
    for (int n = 1; n <= 3; ++n) {
        const std::ptrdiff_t told = position(isRoundEndToken, n);
        const std::ptrdiff_t report = position(event("round_end"), n);
        ASSERT_NE(told, -1) << "round " << n;
        EXPECT_LT(told, report) << "round " << n;
        EXPECT_TRUE(std::none_of(all.begin() + told + 1, all.begin() + report, isAnyEvent))
            << "round " << n << ": another event between the attribution and the round report";
    }

    // Both tutorial matches are first plays; the match screen is reported when play begins.
    const auto starts = Named(events, "round_starting");
    ASSERT_EQ(starts.size(), 3u);
    for (std::size_t m = 0; m < 3; ++m) {
        EXPECT_EQ(starts[m]->properties.Find("level_first_play")->AsBool(), m < 2) << "match " << m + 1;
        EXPECT_EQ(ends[m]->properties.Find("level_first_play")->AsBool(), m < 2) << "match " << m + 1;
    }
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
        if (&events[i] == starts[1]) {
            EXPECT_EQ(events[i + 1].Label(), "ui_open qhr_action_phase") << "second tutorial match";
        }
    }
}
