// An HTTP answer as a server sends it, status line, headers and body, served from a loopback
// socket to the game's HTTP client: the client never crashes or hangs, a transfer it completes
// stays within its size limit with headers free of line breaks, and the body then goes where the
// game sends bodies (the picture decoder, the JSON reader).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <SDL.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/json/Reader.h"
#include "platform/net/HttpClient.h"
#include "platform/picture/Picture.h"

namespace {

constexpr std::size_t kMaxBody = 16384;

struct Listener {
    int fd = -1;
    int port = 0;
    Listener() {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd, 8) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            std::abort();
        }
        port = ntohs(address.sin_port);
    }
};

Listener& Server() {
    static Listener listener;
    return listener;
}

// One connection of the loopback server: the request is read up to its blank line, then the answer
// goes out and the connection closes. Advanced a step at a time between the client's polls, since
// the client only sends while it is polled.
struct Connection {
    int fd = -1;
    std::string request;

    // True once the answer is out and the connection closed.
    bool Step(std::string_view answer) {
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            request.append(buffer, static_cast<std::size_t>(n));
        }
        const bool complete = request.find("\r\n\r\n") != std::string::npos;
        if (!complete && (n < 0 ? (errno == EAGAIN || errno == EWOULDBLOCK) : n > 0)) {
            return false;
        }
        std::size_t sent = 0;
        while (complete && sent < answer.size()) {
            const ssize_t m = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (m <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(m);
        }
        ::close(fd);
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    SDL_SetError("none");  // SDL's per-thread error storage, made once (see fuzz_picture)
    Server();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 32768) {
        return 0;  // the socket's buffer takes it whole, so serving never waits for the client
    }
    Platform::Net::HttpClient client;
    auto request =
        Platform::Net::HttpRequest::Get("http://127.0.0.1:" + std::to_string(Server().port) + "/p");
    request.maxResponseBytes = kMaxBody;
    request.timeoutSeconds = 3;
    auto transfer = client.Start(std::move(request));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::vector<Connection> open;
    while (!transfer->IsDone()) {
        client.Poll();
        // Every connection gets the same answer, a redirect's too.
        const int fd = ::accept4(Server().fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            open.push_back({fd, {}});
        }
        for (auto it = open.begin(); it != open.end();) {
            it = it->Step(FuzzSupport::Text(data, size)) ? open.erase(it) : it + 1;
        }
        HR_FUZZ_CHECK(std::chrono::steady_clock::now() < until);
        ::usleep(100);
    }
    for (auto& c : open) {
        ::close(c.fd);
    }
    if (!transfer->Succeeded()) {
        return 0;
    }
    HR_FUZZ_CHECK(transfer->Bytes().size() <= kMaxBody);
    for (const auto& [name, value] : transfer->ResponseHeaders()) {
        HR_FUZZ_CHECK(name.find_first_of("\r\n") == std::string::npos);
        HR_FUZZ_CHECK(value.find_first_of("\r\n") == std::string::npos);
    }
    (void)Platform::Picture::Decode(transfer->Bytes());
    (void)Platform::Json::ParseLenient(transfer->Text());
    return 0;
}
