/*
 * Runs HTTP requests, pings and a reachability monitor as coroutines that give way to the frame
 * loop while they wait. The GET and POST commands build a request and hand it to one common
 * routine, which polls the client until the transfer is done and then calls back. The monitor
 * pings in a loop and writes a process-wide flag; GET reads that flag before sending, POST does
 * not. The flag and the request counter are atomic, while the monitor's job handle is a plain
 * pointer for the main thread.
 */
#include "framework/util/UtilNetwork.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "framework/jobs/Job.h"
#include "framework/storage/Settings.h"
#include "platform/crypto/Crypto.h"
#include "platform/net/HttpClient.h"
#include "platform/net/IcmpEcho.h"

namespace Orlo::Util {

namespace {

std::atomic<bool> internetReachable{true};
std::atomic<int> requestNumber{0};
std::shared_ptr<Orlo::Core::Job> checkingForInternet;  // _IsCheckingForInternet, main thread

std::optional<std::string>& CheckAddressOverride() {
    static std::optional<std::string> address;
    return address;
}

// A transfer still running when its routine goes away (owner destroyed, routine stopped) is
// cancelled with it.
struct TransferGuard {
    std::shared_ptr<Platform::Net::HttpTransfer> transfer;
    ~TransferGuard() {
        // After a normal finish the pointer has been reset or the transfer is done, so this
        // cancels only when the routine is destroyed midway.
        if (transfer && !transfer->IsDone()) {
            Platform::Net::HttpClient::Main().Cancel(transfer);
        }
    }
};

Platform::Routine Run(Platform::Net::HttpRequest request, WebRequestCallback callback) {
    auto& client = Platform::Net::HttpClient::Main();
    // The guard lives in the coroutine's frame, so destroying the suspended routine runs its
    // destructor.
    TransferGuard guard{client.Start(std::move(request))};
    for (;;) {
        // Polling comes before the wait, so a transfer that is already done costs no extra frame.
        client.Poll();
        if (guard.transfer->IsDone()) {
            break;
        }
        co_await Platform::NextFrame{};
    }
    // No status is checked here: the callback has to read success or failure from the transfer.
    if (callback) {
        callback(guard.transfer.get());
    }
    guard.transfer.reset();  // released after the callback
}

// The ASCII form of a text: one "?" for every character outside ASCII.
std::string AsciiForm(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            // In UTF-8 the bytes after a character's first have the form 10xxxxxx and are skipped,
            // so a two-byte character such as C3 A9 gives a single "?".
            out.push_back(c);
        } else if ((byte & 0xC0) != 0x80) {
            out.push_back('?');
        }
    }
    return out;
}

// Each done callback holds a shared pointer to this object, which keeps it alive when the answer
// comes after TryApiCall has returned. It must therefore be created through make_shared.
struct Retry : std::enable_shared_from_this<Retry> {
    ApiAttempt method;
    void Try(int attempt) {
        // A fresh flag for each attempt, shared by all copies of its done callback, so a repeated
        // answer cannot start a second chain of attempts.
        auto answered = std::make_shared<bool>(false);
        method(attempt, [self = shared_from_this(), attempt, answered](bool success) {
            if (*answered) {
                return;
            }
            *answered = true;
            if (!success && attempt > 0) {
                // If method answers before it returns, the next attempt runs nested inside this
                // one on the stack.
                self->Try(attempt - 1);
            }
        });
    }
};

Platform::Routine Monitor() {
    float timeOut = 5.0f;
    float pause = 10.0f;
    for (;;) {
        // The address is looked up again each round, so a change takes effect at the next ping.
        // Capturing pause by reference works because this frame outlives the ping it awaits.
        co_await ExecutePingCommand(ReachabilityCheckAddress(), timeOut, [&pause](float seconds) {
            // The ping reports only a time, so a time-out is recognised by its reaching 5; keep
            // this limit in step with timeOut. Fifty steps of 0.1f stay just below 5, so a reply
            // seen at the fiftieth check still counts as reachable.
            if (seconds < 5.0f) {
                internetReachable = true;
                pause = 20.0f;
            } else {
                internetReachable = false;
                pause = 5.0f;
            }
        });
        co_await Platform::WaitForSeconds{pause};
    }
}

}  // namespace

Platform::Routine ExecuteGetCommand(std::string url, WebRequestCallback callback) {
    if (!IsInternetReachable()) {
        if (callback) {
            callback(nullptr);
        }
        co_return;
    }
    auto request = Platform::Net::HttpRequest::Get(std::move(url));
    co_await Run(std::move(request), std::move(callback));
}

Platform::Routine ExecutePostCommand(std::string url, std::string data, WebRequestCallback callback) {
    Platform::Net::HeaderList headers;
    headers.emplace_back("Content-Type", "application/json");
    auto request = Platform::Net::HttpRequest::Post(std::move(url), std::move(data), std::move(headers));
    co_await Run(std::move(request), std::move(callback));
}

Platform::Routine ExecutePostCommandWithBasicAuth(std::string url, std::string username, std::string password,
                                                  std::string data, WebRequestCallback callback) {
    const std::string token = Platform::Crypto::Base64Encode(AsciiForm(username + ":" + password));
    Platform::Net::HeaderList headers;
    headers.emplace_back("Content-Type", "application/json");
    headers.emplace_back("Authorization", "Basic " + token);
    auto request = Platform::Net::HttpRequest::Post(std::move(url), std::move(data), std::move(headers));
    co_await Run(std::move(request), std::move(callback));
}

Platform::Routine ExecutePingCommand(std::string address, float timeOut,
                                     std::function<void(float)> callback) {
    Platform::Net::IcmpEcho echo(address);
    float time = 0.0f;
    for (;;) {
        // The wait comes before the first poll, so even an immediate reply is reported as 0.1.
        co_await Platform::WaitForSeconds{0.1f};
        time += 0.1f;
        if (echo.Poll() || time >= timeOut) {
            break;
        }
    }
    if (callback) {
        callback(time);
    }
}

void TryApiCall(int count, ApiAttempt method) {
    if (count <= 0 || !method) {
        return;
    }
    auto retry = std::make_shared<Retry>();
    retry->method = std::move(method);
    // Attempts are numbered downwards to 0, so a count of 3 passes 2, 1 and 0.
    retry->Try(count - 1);
}

bool IsInternetReachable() {
    return internetReachable;
}
void SetIsInternetReachable(bool reachable) {
    internetReachable = reachable;
}

std::string ReachabilityCheckAddress() {
    // Tests whether an address was set, not whether it has text, so an empty one also hides the
    // setting.
    if (const auto& address = CheckAddressOverride()) {
        return *address;
    }
    return Orlo::Core::Settings::GetString("network.reachability_address", "127.0.0.1");
}
void SetReachabilityCheckAddress(std::string address) {
    CheckAddressOverride() = std::move(address);
}

void StartInternetReachabilityCheck() {
    // A monitor that ended (killed, or its host gone with a world) counts as none.
    if (checkingForInternet && !checkingForInternet->IsPaused() && !checkingForInternet->HasEnded()) {
        return;
    }
    // Reached with a paused or ended job. Killing it before the handle is replaced keeps a paused
    // monitor from being resumed beside the new one.
    if (checkingForInternet) {
        checkingForInternet->Kill();
    }
    checkingForInternet = Orlo::Core::Job::Create(Monitor());
}

void StopInternetReachabilityCheck() {
    if (checkingForInternet) {
        checkingForInternet->Kill();
        checkingForInternet.reset();
    }
}

bool IsCheckingForInternet() {
    // A paused monitor still counts as checking here, although StartInternetReachabilityCheck
    // would replace it.
    return checkingForInternet && !checkingForInternet->HasEnded();
}

int GetRequestNumber() {
    // The increment and the read are one atomic step, so two threads calling at once get different
    // numbers.
    return ++requestNumber;
}

}  // namespace Orlo::Util
