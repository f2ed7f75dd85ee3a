#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/json/Reader.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/EventUploader.h"
#include "support/TempDir.h"

using namespace Platform;
using namespace Platform::Sdk;

namespace {

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

// A loopback collector: records the events of every batch it accepts; answers each request with
// the next status of its script (200 once the script is used up).
class Collector {
public:
    explicit Collector(std::vector<int> script = {}) : script_(std::move(script)) {
        server_.Post("/batch", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            const int status = next_ < script_.size() ? script_[next_++] : 200;
            res.status = status;
            if (status < 200 || status >= 300) {
                return;
            }
            auto body = Json::ParseStrict(req.body);
            keys_.push_back(body.Find("api_key")->AsString());
            for (const auto& e : body.Find("events")->Elements()) {
                events_.push_back(e.Find("event_type")->AsString());
            }
            res.set_content("{\"code\":200}", "application/json");
        });
    }
    ~Collector() { Stop(); }

    // A port nobody listens on yet (the collector is "down" until Start).
    int ReservePort() {
        // Ask the system for a free port and let go of it at once: nothing listens there, so
        // connections are refused until Start.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof(addr);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        port_ = ntohs(addr.sin_port);
        return port_;
    }
    void Start() {
        thread_ = std::thread([this] { server_.listen("127.0.0.1", port_); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void Stop() {
        server_.stop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    std::vector<std::string> Events() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<std::string> Keys() {
        std::lock_guard lock(mutex_);
        return keys_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<int> script_;
    std::size_t next_ = 0;
    std::vector<std::string> events_;
    std::vector<std::string> keys_;
    int port_ = 0;
};

Json::Value Event(int n) {
    auto e = Json::Value::Object();
    e.Set("event_type", "e" + std::to_string(n));
    return e;
}

// Ticks (with real pauses, as the transfer runs on real sockets) until the condition holds or a
// generous bound passes.
bool TickUntil(EventUploader& uploader, const std::function<bool()>& done) {
    for (int i = 0; i < 4000; ++i) {
        uploader.Tick();
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

UploadSettings Settings(int port) {
    UploadSettings s;
    s.endpoint = "http://127.0.0.1:" + std::to_string(port) + "/batch";
    s.batchSize = 4;
    s.flushIntervalSeconds = 1;
    s.retryInitialSeconds = 2;
    s.retryMaxSeconds = 8;
    s.requestTimeoutSeconds = 5;
    return s;
}

std::vector<std::string> Expected(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) {
        out.push_back("e" + std::to_string(i));
    }
    return out;
}

}  // namespace

TEST(EventUploader, AnEndpointDownAtFirstGetsEveryEventOnceInOrderWhenItComesUp) {
    Clock::SetVirtual(1'700'000'000'000);
    Log::StartCapture();
    TestSupport::TempDir dir;
    Collector collector;
    const int port = collector.ReservePort();
    Net::HttpClient client;
    EventUploader uploader(Settings(port), dir.Path() / "outbox.jsonl", client);
    uploader.SetApiKey(kKey);
    for (int i = 1; i <= 10; ++i) {
        uploader.Enqueue(Event(i));
    }

    // Down: the first batch fails and everything stays in the outbox.
    ASSERT_TRUE(TickUntil(uploader, [&] { return uploader.Failures() == 1 && !uploader.InFlight(); }));
    EXPECT_EQ(uploader.Outbox().Size(), 10u);
    // Nothing is tried again before the back-off has passed.
    for (int i = 0; i < 20; ++i) {
        uploader.Tick();
    }
    EXPECT_FALSE(uploader.InFlight());

    collector.Start();
    Clock::AdvanceVirtual(2'000);
    ASSERT_TRUE(TickUntil(uploader, [&] { return uploader.Outbox().Empty() && !uploader.InFlight(); }));

    // Two more events wait for the flush interval, then go out on their own.
    uploader.Enqueue(Event(11));
    uploader.Enqueue(Event(12));
    for (int i = 0; i < 20; ++i) {
        uploader.Tick();
    }
    EXPECT_FALSE(uploader.InFlight());
    Clock::AdvanceVirtual(1'000);
    ASSERT_TRUE(TickUntil(uploader, [&] { return uploader.Outbox().Empty() && !uploader.InFlight(); }));

    EXPECT_EQ(collector.Events(), Expected(1, 12));
    for (const auto& key : collector.Keys()) {
        EXPECT_EQ(key, kKey);
    }
    // The key travels in the request only: not in the outbox file, not in the log.
    const auto outboxText = Files::ReadFile(dir.Path() / "outbox.jsonl").value_or("");
    EXPECT_EQ(outboxText.find(kKey), std::string::npos);
    EXPECT_FALSE(Log::CapturedContains(kKey));
}

TEST(EventUploader, EventsStayUntilA2xxAndAreSentByTheNextRunAfterAnEndpointError) {
    Clock::SetVirtual(1'700'000'000'000);
    TestSupport::TempDir dir;
    Collector collector({503, 500});
    const int port = collector.ReservePort();
    collector.Start();
    Net::HttpClient client;
    {
        EventUploader first(Settings(port), dir.Path() / "outbox.jsonl", client);
        first.SetApiKey(kKey);
        for (int i = 1; i <= 6; ++i) {
            first.Enqueue(Event(i));
        }
        ASSERT_TRUE(TickUntil(first, [&] { return first.Failures() == 1 && !first.InFlight(); }));
        EXPECT_EQ(first.Outbox().Size(), 6u);
    }
    // The game closed; the next run finds the events and keeps their order.
    EventUploader second(Settings(port), dir.Path() / "outbox.jsonl", client);
    second.SetApiKey(kKey);
    ASSERT_EQ(second.Outbox().Size(), 6u);
    ASSERT_TRUE(TickUntil(second, [&] { return second.Failures() == 1 && !second.InFlight(); }));
    Clock::AdvanceVirtual(2'000);
    ASSERT_TRUE(TickUntil(second, [&] { return second.Outbox().Empty() && !second.InFlight(); }));
    EXPECT_EQ(collector.Events(), Expected(1, 6));
}

TEST(EventUploader, BacksOffDoublingUpToTheLimit) {
    Clock::SetVirtual(1'700'000'000'000);
    TestSupport::TempDir dir;
    Collector collector({500, 500, 500, 500, 500, 500});
    const int port = collector.ReservePort();
    collector.Start();
    Net::HttpClient client;
    EventUploader uploader(Settings(port), dir.Path() / "outbox.jsonl", client);
    uploader.SetApiKey(kKey);
    uploader.Enqueue(Event(1));
    Clock::AdvanceVirtual(1'000);
    // Expected waits after failures 1..5 with 2 s doubling, capped at 8 s.
    const std::vector<std::int64_t> waits = {2'000, 4'000, 8'000, 8'000, 8'000};
    for (std::size_t n = 0; n < waits.size(); ++n) {
        ASSERT_TRUE(TickUntil(uploader, [&] {
            return uploader.Failures() == static_cast<int>(n + 1) && !uploader.InFlight();
        }));
        Clock::AdvanceVirtual(waits[n] - 1);
        uploader.Tick();
        EXPECT_FALSE(uploader.InFlight()) << "retry " << n + 1 << " came early";
        Clock::AdvanceVirtual(1);
        uploader.Tick();
        EXPECT_TRUE(uploader.InFlight()) << "retry " << n + 1 << " did not come";
    }
}

// At exit whatever waits (here three batches' worth, one of them already in flight) goes out at
// once and in order; with the endpoint down the flush gives up and the next run finds every event.
TEST(EventUploader, AtExitWhatIsWaitingGoesOutOrStaysForTheNextRun) {
    Clock::SetVirtual(1'700'000'000'000);
    TestSupport::TempDir dir;
    {
        Collector collector;
        const int port = collector.ReservePort();
        collector.Start();
        Net::HttpClient client;  // closes its connections before the collector stops
        EventUploader uploader(Settings(port), dir.Path() / "up.jsonl", client);
        uploader.SetApiKey(kKey);
        for (int i = 1; i <= 10; ++i) {
            uploader.Enqueue(Event(i));
        }
        uploader.Tick();
        ASSERT_TRUE(uploader.InFlight());
        EXPECT_TRUE(uploader.Flush(10.0));
        EXPECT_TRUE(uploader.Outbox().Empty());
        EXPECT_EQ(collector.Events(), Expected(1, 10));
    }
    {
        Collector down;
        const int port = down.ReservePort();
        Net::HttpClient client;
        EventUploader uploader(Settings(port), dir.Path() / "down.jsonl", client);
        uploader.SetApiKey(kKey);
        for (int i = 1; i <= 3; ++i) {
            uploader.Enqueue(Event(i));
        }
        EXPECT_FALSE(uploader.Flush(10.0));
        EXPECT_EQ(uploader.Outbox().Size(), 3u);
    }
    Net::HttpClient client;
    EventUploader nextRun(Settings(0), dir.Path() / "down.jsonl", client);
    EXPECT_EQ(nextRun.Outbox().Size(), 3u);
}
