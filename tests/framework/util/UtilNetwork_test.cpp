#include "framework/util/UtilNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "framework/jobs/JobManager.h"
#include "framework/storage/Settings.h"
#include "platform/crypto/Crypto.h"
#include "platform/log/Log.h"
#include "platform/net/IcmpEcho.h"
#include "platform/net/LoopbackHttpServer.h"
#include "platform/scene/Time.h"
#include "support/Harness.h"

namespace Util = Orlo::Util;
using Platform::Net::HttpTransfer;

namespace {

struct Seen {
    std::string method, body, contentType, authorization;
};

class UtilNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m);
            seen.push_back({req.method, req.body, req.get_header_value("Content-Type"),
                            req.get_header_value("Authorization")});
            res.status = req.path == "/missing" ? 404 : 200;
            res.set_content("answer:" + req.body, "text/plain");
        };
        server.Server().Get(R"(/.*)", record);
        server.Server().Post(R"(/.*)", record);
        server.Start();
    }

    // Starts a routine on the job host and steps frames (with a little real time for the
    // loopback server) until `done` holds.
    bool Run(Platform::Routine routine, const std::function<bool()>& done) {
        Orlo::Core::JobManager::Instance().StartRoutine(std::move(routine));
        for (int i = 0; i < 10000; ++i) {
            if (done())
                return true;
            h.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    TestSupport::Harness h;
    TestSupport::LoopbackHttpServer server;
    std::mutex m;
    std::vector<Seen> seen;
};

struct Answer {
    bool called = false;
    bool empty = false;
    long status = 0;
    std::string text;
    Util::WebRequestCallback Callback() {
        return [this](const HttpTransfer* request) {
            called = true;
            empty = request == nullptr;
            if (request != nullptr) {
                status = request->Status();
                text = std::string(request->Text());
            }
        };
    }
};

}  // namespace

TEST_F(UtilNetworkTest, GetCallsBackWithTheFinishedRequest) {
    Answer ok, missing;
    ASSERT_TRUE(Run(Util::ExecuteGetCommand(server.Url("/hello"), ok.Callback()), [&] { return ok.called; }));
    ASSERT_TRUE(Run(Util::ExecuteGetCommand(server.Url("/missing"), missing.Callback()),
                    [&] { return missing.called; }));
    EXPECT_FALSE(ok.empty);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.text, "answer:");
    EXPECT_EQ(missing.status, 404);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "GET");
}

TEST_F(UtilNetworkTest, GetWithoutReachabilitySendsNothing) {
    Util::SetIsInternetReachable(false);
    Answer answer;
    Orlo::Core::JobManager::Instance().StartRoutine(
        Util::ExecuteGetCommand(server.Url("/x"), answer.Callback()));
    EXPECT_TRUE(answer.called);  // at once, in the routine's first step
    EXPECT_TRUE(answer.empty);
    for (int i = 0; i < 20; ++i) {
        h.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(seen.empty());
    Util::SetIsInternetReachable(true);
}

TEST_F(UtilNetworkTest, PostBodiesAndTheExactAuthorizationHeader) {
    Platform::Log::SetLevel("trace");
    Platform::Log::StartCapture();
    Answer plain, authed;
    ASSERT_TRUE(Run(
        Util::ExecutePostCommand(server.Url("/post"), "{\"score\":3,\"name\":\"Bülle\"}", plain.Callback()),
        [&] { return plain.called; }));
    ASSERT_TRUE(Run(Util::ExecutePostCommandWithBasicAuth(server.Url("/auth"), "horn-user", "s3cr3t:pw",
                                                          "{\"a\":1}", authed.Callback()),
                    [&] { return authed.called; }));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, "{\"score\":3,\"name\":\"Bülle\"}");
    EXPECT_EQ(seen[0].contentType, "application/json");
    EXPECT_EQ(seen[0].authorization, "");
    EXPECT_EQ(seen[1].body, "{\"a\":1}");
    EXPECT_EQ(seen[1].contentType, "application/json");
    // RFC 7617: "horn-user:s3cr3t:pw" in Base64.
    EXPECT_EQ(seen[1].authorization, "Basic aG9ybi11c2VyOnMzY3IzdDpwdw==");
    EXPECT_EQ(authed.text, "answer:{\"a\":1}");
    ASSERT_TRUE(Platform::Log::CapturedContains("POST http://127.0.0.1:"));  // the request was logged ...
    for (const char* secret : {"horn-user", "s3cr3t", "aG9ybi11c2VyOnMzY3IzdDpwdw"}) {
        EXPECT_FALSE(Platform::Log::CapturedContains(secret)) << secret;  // ... its credentials never
    }
}

TEST_F(UtilNetworkTest, NonAsciiCredentialsTakeTheirAsciiForm) {
    Answer authed;
    ASSERT_TRUE(
        Run(Util::ExecutePostCommandWithBasicAuth(server.Url("/auth"), "jöe", "pé", "", authed.Callback()),
            [&] { return authed.called; }));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].authorization, "Basic " + Platform::Crypto::Base64Encode("j?e:p?"));
}

TEST(UtilPing, APingThatNeverAnswersReportsAfterFiftyOneChecks) {
    TestSupport::Harness h;
    float reported = -1.0f;
    const double start = Platform::Time::TimeSinceStart();
    double at = 0.0;
    // An address that is not dotted IPv4 sends nothing, so no reply ever comes.
    Orlo::Core::JobManager::Instance().StartRoutine(
        Util::ExecutePingCommand("no-such-address", 5.0f, [&](float t) {
            reported = t;
            at = Platform::Time::TimeSinceStart() - start;
        }));
    ASSERT_TRUE(h.Until([&] { return reported >= 0.0f; }, 10.0));  // game time, no real waiting
    float expected = 0.0f;
    for (int i = 0; i < 51; ++i)
        expected += 0.1f;
    EXPECT_EQ(reported, expected);
    EXPECT_GT(reported, 5.0f);
    EXPECT_LT(reported, 5.2f);
    EXPECT_GE(at, 5.1 - 1e-6);
    EXPECT_LT(at, 5.2);
}

TEST(UtilPing, LoopbackAnswersWithinTheFirstChecks) {
    if (!Platform::Net::IcmpEcho("127.0.0.1").Sent()) {
        GTEST_SKIP() << "ICMP sockets not permitted here";
    }
    TestSupport::Harness h;
    float reported = -1.0f;
    Orlo::Core::JobManager::Instance().StartRoutine(
        Util::ExecutePingCommand("127.0.0.1", 5.0f, [&](float t) { reported = t; }));
    for (int i = 0; i < 5000 && reported < 0.0f; ++i) {
        h.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(reported, 0.0f);
    EXPECT_LT(reported, 5.0f);
}

TEST(UtilReachability, TheMonitorPingsTheConfiguredLoopbackAddress) {
    if (!Platform::Net::IcmpEcho("127.0.0.1").Sent()) {
        GTEST_SKIP() << "ICMP sockets not permitted here";
    }
    EXPECT_EQ(Util::ReachabilityCheckAddress(), "127.0.0.1");
    TestSupport::Harness h;
    Util::SetIsInternetReachable(false);
    Util::StartInternetReachabilityCheck();
    EXPECT_TRUE(Util::IsCheckingForInternet());
    for (int i = 0; i < 5000 && !Util::IsInternetReachable(); ++i) {
        h.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(Util::IsInternetReachable());
    Util::StartInternetReachabilityCheck();  // running: nothing changes
    EXPECT_TRUE(Util::IsCheckingForInternet());
    Util::StopInternetReachabilityCheck();
    h.Frames(2);
    EXPECT_FALSE(Util::IsCheckingForInternet());
}

TEST(UtilTryApiCall, CountsDownToZeroAndStopsAtSuccess) {
    std::vector<int> calls;
    Util::TryApiCall(3, [&](int attempt, std::function<void(bool)> done) {
        calls.push_back(attempt);
        done(false);
    });
    EXPECT_EQ(calls, (std::vector<int>{2, 1, 0}));

    calls.clear();
    Util::TryApiCall(5, [&](int attempt, std::function<void(bool)> done) {
        calls.push_back(attempt);
        done(attempt == 3);
    });
    EXPECT_EQ(calls, (std::vector<int>{4, 3}));

    // An answer that comes later, and one given twice, still count once.
    calls.clear();
    std::function<void(bool)> pending;
    Util::TryApiCall(2, [&](int attempt, std::function<void(bool)> done) {
        calls.push_back(attempt);
        pending = done;
    });
    EXPECT_EQ(calls, (std::vector<int>{1}));
    auto first = pending;
    first(false);
    first(false);
    EXPECT_EQ(calls, (std::vector<int>{1, 0}));
    Util::TryApiCall(0, [&](int, std::function<void(bool)>) { calls.push_back(99); });
    EXPECT_EQ(calls.size(), 2u);
}

TEST(UtilRequestNumber, UniqueFromAnyThread) {
    constexpr int kThreads = 8;
    constexpr int kEach = 1000;
    std::vector<std::vector<int>> got(kThreads);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&got, t] {
                for (int i = 0; i < kEach; ++i)
                    got[static_cast<std::size_t>(t)].push_back(Util::GetRequestNumber());
            });
        }
    }
    std::set<int> all;
    for (const auto& list : got)
        all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), kThreads * kEach);
}

TEST(UtilHttpRoutine, FramesGoOnWhileTheServerHoldsTheAnswer) {
    TestSupport::Harness h;
    TestSupport::LoopbackHttpServer server;
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    std::atomic<bool> arrived{false};
    server.Server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        arrived = true;
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release; });
        res.set_content("late", "text/plain");
    });
    server.Start();
    Answer answer;
    Orlo::Core::JobManager::Instance().StartRoutine(
        Util::ExecuteGetCommand(server.Url("/slow"), answer.Callback()));
    for (int i = 0; i < 5000 && !arrived; ++i) {
        h.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(arrived);
    const auto before = Platform::Time::FrameCount();
    h.Frames(30);  // each returns although the answer is held
    EXPECT_EQ(Platform::Time::FrameCount() - before, 30);
    EXPECT_FALSE(answer.called);
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    for (int i = 0; i < 5000 && !answer.called; ++i) {
        h.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(answer.text, "late");
}

TEST(UtilReachability, TheAddressComesFromTheSettings) {
    EXPECT_EQ(Util::ReachabilityCheckAddress(), "127.0.0.1");
    ASSERT_TRUE(Orlo::Core::Settings::LoadText(R"({"network": {"reachability_address": "127.0.0.2"}})"));
    EXPECT_EQ(Util::ReachabilityCheckAddress(), "127.0.0.2");
    Util::SetReachabilityCheckAddress("127.0.0.1");  // an explicit choice wins
    EXPECT_EQ(Util::ReachabilityCheckAddress(), "127.0.0.1");
    Orlo::Core::Settings::Clear();
}
