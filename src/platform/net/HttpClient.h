#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpTransfer.h"

namespace Platform::Net {

// Non-blocking HTTP client over curl's multi interface. Start() only queues the transfer;
// Poll() advances every transfer a little without waiting and is meant to be called once
// per frame (calling it more often is harmless). A client belongs to the thread that uses
// it; Main() is the one for the game's main thread.
//
//   auto t = Platform::Net::HttpClient::Main().Start({.method = "POST", .url = u, .body = b});
//   while (!t->IsDone()) { HttpClient::Main().Poll(); co_await NextFrame{}; }
//   if (t->Succeeded() && t->Status() == 200) use(t->Text());
//
// Log lines name the method, the address without user info or query, and the outcome;
// request headers and bodies (credentials, tokens) never reach the log.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    static HttpClient& Main();

    // Queues a transfer. A request that cannot be started (bad method or address scheme)
    // comes back already failed, never as an exception.
    std::shared_ptr<HttpTransfer> Start(HttpRequest request);

    // Advances all transfers without blocking; returns how many are still running.
    std::size_t Poll();

    // Blocks until every transfer is done or maxSeconds passed. For shutdown flushes and
    // tools only, never from the frame loop. Returns true when nothing is left running.
    bool WaitAll(double maxSeconds);

    // Stops a running transfer; it ends in State::Cancelled. Does nothing once it is done.
    void Cancel(const std::shared_ptr<HttpTransfer>& transfer);
    void CancelAll();

    std::size_t Running() const;

    // One response header line as received ("Name: value\r\n"): the name and the value, trimmed;
    // nullopt for a line that is no header or holds a control character (other than tab).
    static std::optional<std::pair<std::string, std::string>> ParseHeaderLine(std::string_view line);

    // The address as log lines show it: scheme, host and port only, every byte outside printable
    // ASCII written as \xNN (no value can start a line of its own).
    static std::string RedactForLog(const std::string& url);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Platform::Net
