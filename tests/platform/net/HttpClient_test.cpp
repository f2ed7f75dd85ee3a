#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/log/Log.h"
#include "platform/net/LoopbackHttpServer.h"
#include "support/TempDir.h"

using Platform::Net::HttpClient;
using Platform::Net::HttpRequest;
using Platform::Net::HttpTransfer;

namespace {

// Advances the client the way the frame loop does, with a generous bound so a broken
// transfer fails the test instead of hanging it.
void PollUntilDone(HttpClient& client, const std::shared_ptr<HttpTransfer>& t) {
    for (int i = 0; i < 10000 && !t->IsDone(); ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string HeaderValue(const HttpTransfer& t, const std::string& name) {
    for (const auto& [k, v] : t.ResponseHeaders()) {
        if (k == name) {
            return v;
        }
    }
    return {};
}

class HttpClientTest : public ::testing::Test {
protected:
    TestSupport::LoopbackHttpServer server;
    HttpClient client;
};

}  // namespace

TEST_F(HttpClientTest, GetReturnsStatusBodyAndHeaders) {
    server.Server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Kind", "greeting");
        res.set_content(std::string("hi\0there", 8), "application/octet-stream");
    });
    server.Server().Get("/missing",
                        [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Start();

    auto ok = client.Start(HttpRequest::Get(server.Url("/hello")));
    auto missing = client.Start(HttpRequest::Get(server.Url("/missing")));
    EXPECT_EQ(client.Running(), 2u);
    PollUntilDone(client, ok);
    PollUntilDone(client, missing);

    ASSERT_TRUE(ok->Succeeded()) << ok->Error();
    EXPECT_EQ(ok->Status(), 200);
    EXPECT_EQ(ok->Bytes(), std::string("hi\0there", 8));
    EXPECT_EQ(HeaderValue(*ok, "X-Kind"), "greeting");
    // An HTTP error status is still a completed exchange.
    ASSERT_TRUE(missing->Succeeded());
    EXPECT_EQ(missing->Status(), 404);
    EXPECT_EQ(client.Running(), 0u);
}

TEST_F(HttpClientTest, BodiesAndHeadersReachTheServerForEveryWritingMethod) {
    std::mutex m;
    std::vector<std::tuple<std::string, std::string, std::string>> seen;  // method, body, header
    auto record = [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(m);
        seen.emplace_back(req.method, req.body, req.get_header_value("X-Test"));
        res.set_content("ok", "text/plain");
    };
    server.Server().Post("/w", record);
    server.Server().Put("/w", record);
    server.Server().Patch("/w", record);
    server.Server().Delete("/w", record);
    server.Start();

    const std::vector<std::string> methods = {"POST", "put", "PATCH", "DELETE"};
    for (const auto& method : methods) {
        auto request =
            HttpRequest::Post(server.Url("/w"), "{\"m\":\"" + method + "\"}", {{"X-Test", "v-" + method}});
        request.method = method;
        auto t = client.Start(request);
        PollUntilDone(client, t);
        ASSERT_TRUE(t->Succeeded()) << method << ": " << t->Error();
        EXPECT_EQ(t->Text(), "ok");
    }
    ASSERT_EQ(seen.size(), methods.size());
    for (std::size_t i = 0; i < methods.size(); ++i) {
        std::string upper = methods[i];
        for (auto& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(std::get<0>(seen[i]), upper);
        EXPECT_EQ(std::get<1>(seen[i]), "{\"m\":\"" + methods[i] + "\"}");
        EXPECT_EQ(std::get<2>(seen[i]), "v-" + methods[i]);
    }
}

TEST_F(HttpClientTest, PollNeverWaitsForASlowServer) {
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

    auto t = client.Start(HttpRequest::Get(server.Url("/slow")));
    for (int i = 0; i < 10000 && !arrived; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(arrived);
    // The server holds the answer: polling returns at once and the transfer goes on.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(client.Poll(), 1u);
    }
    EXPECT_FALSE(t->IsDone());
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    PollUntilDone(client, t);
    EXPECT_EQ(t->Text(), "late");
}

TEST_F(HttpClientTest, FailuresComeBackAsFailedTransfers) {
    server.Server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(4096, 'x'), "text/plain");
    });
    server.Start();
    TestSupport::LoopbackHttpServer closed;  // bound then stopped: nothing listens on its port
    closed.Start();
    const std::string refusedUrl = closed.Url("/");
    closed.Stop();

    struct Case {
        HttpRequest request;
        bool failsAtOnce;
    };
    auto trace = HttpRequest::Get(server.Url("/big"));
    trace.method = "TRACE";
    auto capped = HttpRequest::Get(server.Url("/big"));
    capped.maxResponseBytes = 1000;
    std::vector<Case> cases = {
        {HttpRequest::Get("ftp://127.0.0.1/file"), true},
        {HttpRequest::Get("no scheme at all"), true},
        {trace, true},
        {HttpRequest::Get(refusedUrl), false},
        {capped, false},
    };
    for (auto& c : cases) {
        const std::string url = c.request.url;
        auto t = client.Start(c.request);
        EXPECT_EQ(t->IsDone(), c.failsAtOnce) << url;
        PollUntilDone(client, t);
        EXPECT_EQ(t->GetState(), HttpTransfer::State::Failed) << url;
        EXPECT_FALSE(t->Error().empty()) << url;
    }
}

TEST_F(HttpClientTest, FileAddressesReadLocalFiles) {
    TestSupport::TempDir dir;
    const auto path = dir.Path() / "picture.bin";
    std::ofstream(path, std::ios::binary) << std::string("\x89PNG\r\n", 6);
    auto t = client.Start(HttpRequest::Get("file://" + path.string()));
    PollUntilDone(client, t);
    ASSERT_TRUE(t->Succeeded()) << t->Error();
    EXPECT_EQ(t->Bytes(), std::string("\x89PNG\r\n", 6));

    auto absent = client.Start(HttpRequest::Get("file://" + (dir.Path() / "none").string()));
    PollUntilDone(client, absent);
    EXPECT_EQ(absent->GetState(), HttpTransfer::State::Failed);
}

TEST_F(HttpClientTest, CancelEndsATransferAndWaitAllFinishesTheRest) {
    server.Server().Get(
        "/a", [](const httplib::Request&, httplib::Response& res) { res.set_content("a", "text/plain"); });
    server.Start();
    auto cancelled = client.Start(HttpRequest::Get(server.Url("/a")));
    auto kept = client.Start(HttpRequest::Get(server.Url("/a")));
    client.Cancel(cancelled);
    EXPECT_EQ(cancelled->GetState(), HttpTransfer::State::Cancelled);
    EXPECT_TRUE(client.WaitAll(30.0));
    EXPECT_EQ(kept->Text(), "a");
    EXPECT_EQ(cancelled->Text(), "");
}

TEST_F(HttpClientTest, LogLinesCarryNoCredentials) {
    server.Server().Post("/auth", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    server.Start();
    Platform::Log::SetLevel("trace");
    Platform::Log::StartCapture();
    const std::string url =
        "http://agent:hunter2@127.0.0.1:" + std::to_string(server.Port()) + "/auth?token=tok123";
    auto t = client.Start(HttpRequest::Post(url, "pw=body-secret", {{"Authorization", "Basic c2VjcmV0"}}));
    PollUntilDone(client, t);
    EXPECT_EQ(t->Status(), 204);
    ASSERT_TRUE(Platform::Log::CapturedContains("127.0.0.1:" + std::to_string(server.Port())));
    for (const char* secret : {"hunter2", "agent", "tok123", "c2VjcmV0", "body-secret", "/auth"}) {
        EXPECT_FALSE(Platform::Log::CapturedContains(secret)) << secret;
    }
}

TEST(HttpClientRedact, KeepsSchemeHostAndPortOnlyEscaped) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://u:p@127.0.0.1:80/a/b?x=1#f", "http://127.0.0.1:80"},
        {"https://host/p", "https://host"},
        {"http://u@host", "http://host"},
        {"http://host/path@odd", "http://host"},
        {"http://host?key=1", "http://host"},
        {"file:///tmp/x", "file://"},
        {"http://ho\r\nX-Injected: 1/p", "http://ho\\x0d\\x0aX-Injected: 1"},
        {"http://h\xc3\xa9\\st", "http://h\\xc3\\xa9\\x5cst"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(HttpClient::RedactForLog(in), out) << in;
    }
}

// fuzz_http_response: a bare CR inside a header line reached the value ("0\rd").
TEST(HttpClientHeaders, LinesAreTrimmedAndThoseWithControlBytesDropped) {
    using Header = std::optional<std::pair<std::string, std::string>>;
    const std::vector<std::pair<std::string, Header>> cases = {
        {"Content-Length: 12\r\n", Header({"Content-Length", "12"})},
        {"X-Empty:\r\n", Header({"X-Empty", ""})},
        {"  Spaced :  a b \t\r\n", Header({"Spaced", "a b"})},
        {"Tab:\ta\tb\r\n", Header({"Tab", "a\tb"})},
        {"Length: 0\rd\r\n", std::nullopt},
        {"Bad\x01Name: x\r\n", std::nullopt},
        {std::string("Null: a\0b\r\n", 11), std::nullopt},
        {"Del: \x7f\r\n", std::nullopt},
        {"\r\n", std::nullopt},
        {"no colon\r\n", std::nullopt},
        {": no name\r\n", std::nullopt},
    };
    for (const auto& [line, header] : cases) {
        EXPECT_EQ(HttpClient::ParseHeaderLine(line), header) << line;
    }
}
