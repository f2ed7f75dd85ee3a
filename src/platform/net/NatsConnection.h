#pragma once

#include "platform/net/NatsKeyValue.h"
#include "platform/net/NatsStreamSubscription.h"
#include "platform/net/NatsSubscription.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct __natsConnection natsConnection;
typedef struct __jsCtx jsCtx;

namespace Platform::Net {

struct NatsOptions {
    std::string servers;  // one or more nats:// addresses, separated by commas
    std::string name;     // shown in the server's connection list
    int connectTimeoutMs = 2000;
    int reconnectWaitMs = 250;
    int maxReconnects = -1;  // -1: keep trying for as long as the connection lives
};

// One connection to a message server (or a cluster of them). It reconnects by itself after a
// drop; what is published meanwhile is buffered and sent once the link is back.
class NatsConnection {
public:
    // Whether this build can reach a message server at all (a web page cannot).
    static bool Available();
    // Empty with the reason in error when no server answers.
    static std::unique_ptr<NatsConnection> Connect(const NatsOptions& options, std::string* error = nullptr);
    ~NatsConnection();
    NatsConnection(const NatsConnection&) = delete;
    NatsConnection& operator=(const NatsConnection&) = delete;

    bool Publish(std::string_view subject, std::string_view data);
    // Sends and waits for one answer; empty on time-out or when nobody listens.
    std::optional<std::string> Request(std::string_view subject, std::string_view data, int timeoutMs);
    // Waits until the server has seen everything published so far.
    bool Flush(int timeoutMs);

    // Every message on the subject (wildcards allowed). With a queue group, each message goes to
    // one member of the group only, which is how several copies of a service share the work.
    std::unique_ptr<NatsSubscription> Subscribe(std::string_view subject, std::string_view queueGroup = {});

    // Answers every request on the subject with the same bytes, on the client library's own
    // thread, so the answer goes out even while the caller is busy. Stops when the handle goes.
    std::unique_ptr<NatsSubscription> Answer(std::string_view subject, std::string answer);

    // A stream keeps the messages of its subjects for maxAgeSeconds, so a subscriber that joins or
    // comes back late still gets them. Creating one that exists is fine.
    bool EnsureStream(std::string_view name, std::string_view subjects, int maxAgeSeconds);
    // Every message a stream holds on the subject, from its first, then the new ones as they come,
    // in order and without gaps across reconnects.
    std::unique_ptr<NatsStreamSubscription> SubscribeStream(std::string_view subject);

    // Opens the bucket, creating it (keys expire after maxAgeSeconds) when it does not exist.
    std::unique_ptr<NatsKeyValue> KeyValue(std::string_view bucket, int maxAgeSeconds);

    bool IsConnected() const;
    int Reconnects() const { return reconnects_.load(); }
    std::string ConnectedServer() const;

private:
    NatsConnection() = default;
    jsCtx* JetStream();
    static void OnReconnected(natsConnection*, void* closure);

    struct Free {
        void operator()(natsConnection* connection) const;
    };
    struct FreeJetStream {
        void operator()(jsCtx* context) const;
    };
    std::unique_ptr<natsConnection, Free> connection_;
    std::unique_ptr<jsCtx, FreeJetStream> jetStream_;
    std::atomic<int> reconnects_{0};
};

}  // namespace Platform::Net
