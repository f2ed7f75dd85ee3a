/*
 * Wraps the NATS C client behind one owning connection object, with a second set of definitions
 * for web builds in which every operation reports failure. Connect() is the only way to get an
 * object; publishing, requests and subscriptions then use its connection handle directly, while
 * streams and key-value buckets go through a JetStream context created on first use. Library
 * failures come back as false, null or an empty optional instead of exceptions. The reconnect
 * counter is raised by a library callback and handed to stream subscriptions.
 */
#include "platform/net/NatsConnection.h"

#ifdef __EMSCRIPTEN__

namespace Platform::Net {

// A web page cannot open the message server's TCP connection: every connection attempt fails with
// a reason, so live matches say they are unavailable.
void NatsConnection::Free::operator()(natsConnection*) const {}
void NatsConnection::FreeJetStream::operator()(jsCtx*) const {}
void NatsConnection::OnReconnected(natsConnection*, void*) {}
bool NatsConnection::Available() {
    return false;
}
std::unique_ptr<NatsConnection> NatsConnection::Connect(const NatsOptions&, std::string* error) {
    if (error != nullptr) {
        *error = "a web page cannot reach the message server";
    }
    return nullptr;
}
// Connect() above returns no object and the constructor is private, so the remaining members exist
// for callers to link against and simply report failure.
NatsConnection::~NatsConnection() = default;
bool NatsConnection::Publish(std::string_view, std::string_view) {
    return false;
}
std::optional<std::string> NatsConnection::Request(std::string_view, std::string_view, int) {
    return std::nullopt;
}
bool NatsConnection::Flush(int) {
    return false;
}
std::unique_ptr<NatsSubscription> NatsConnection::Subscribe(std::string_view, std::string_view) {
    return nullptr;
}
std::unique_ptr<NatsSubscription> NatsConnection::Answer(std::string_view, std::string) {
    return nullptr;
}
jsCtx* NatsConnection::JetStream() {
    return nullptr;
}
bool NatsConnection::EnsureStream(std::string_view, std::string_view, int) {
    return false;
}
std::unique_ptr<NatsStreamSubscription> NatsConnection::SubscribeStream(std::string_view) {
    return nullptr;
}
std::unique_ptr<NatsKeyValue> NatsConnection::KeyValue(std::string_view, int) {
    return nullptr;
}
bool NatsConnection::IsConnected() const {
    return false;
}
std::string NatsConnection::ConnectedServer() const {
    return {};
}

}  // namespace Platform::Net

#else

#include <nats/nats.h>

namespace Platform::Net {
namespace {

// Frees the options on every way out of Connect(), including a failed setter halfway through.
struct OptionsFree {
    void operator()(natsOptions* options) const { natsOptions_Destroy(options); }
};
struct MessageFree {
    void operator()(natsMsg* message) const { natsMsg_Destroy(message); }
};
using MessagePtr = std::unique_ptr<natsMsg, MessageFree>;

// A string_view need not end in a zero byte, but the library expects C strings for names and
// subjects. When the copy is made inside a call's argument list, it lives just until that call
// returns.
std::string Text(std::string_view view) {
    return std::string(view);
}

}  // namespace

void NatsConnection::Free::operator()(natsConnection* connection) const {
    // Destroy closes first; queued publications are flushed by the explicit Flush callers make.
    natsConnection_Destroy(connection);
}

void NatsConnection::FreeJetStream::operator()(jsCtx* context) const {
    jsCtx_Destroy(context);
}

// Runs on a thread of the library, hence the atomic counter; closure is the object registered in
// Connect().
void NatsConnection::OnReconnected(natsConnection*, void* closure) {
    static_cast<NatsConnection*>(closure)->reconnects_.fetch_add(1);
}

bool NatsConnection::Available() {
    return true;
}

// Each setter runs only while the status is still NATS_OK, so the first failure skips the rest,
// including the connection attempt, and its text is what the caller gets in error.
std::unique_ptr<NatsConnection> NatsConnection::Connect(const NatsOptions& options, std::string* error) {
    natsOptions* raw = nullptr;
    if (natsOptions_Create(&raw) != NATS_OK) {
        if (error != nullptr) {
            *error = "cannot create connection options";
        }
        return nullptr;
    }
    std::unique_ptr<natsOptions, OptionsFree> opts(raw);
    std::unique_ptr<NatsConnection> self(new NatsConnection());
    natsStatus s = natsOptions_SetURL(opts.get(), options.servers.c_str());
    if (s == NATS_OK && !options.name.empty()) {
        s = natsOptions_SetName(opts.get(), options.name.c_str());
    }
    if (s == NATS_OK) {
        s = natsOptions_SetTimeout(opts.get(), options.connectTimeoutMs);
    }
    if (s == NATS_OK) {
        s = natsOptions_SetReconnectWait(opts.get(), options.reconnectWaitMs);
    }
    if (s == NATS_OK) {
        s = natsOptions_SetMaxReconnect(opts.get(), options.maxReconnects);
    }
    if (s == NATS_OK) {
        // The callback keeps this raw address. It stays valid when the unique_ptr is moved to the
        // caller, because the object itself does not move; that is also why the class cannot be
        // copied.
        s = natsOptions_SetReconnectedCB(opts.get(), &NatsConnection::OnReconnected, self.get());
    }
    natsConnection* connection = nullptr;
    if (s == NATS_OK) {
        s = natsConnection_Connect(&connection, opts.get());
    }
    if (s != NATS_OK) {
        if (error != nullptr) {
            *error = natsStatus_GetText(s);
        }
        return nullptr;
    }
    self->connection_.reset(connection);
    return self;
}

// The context goes before the connection it was made from. Resetting both here also keeps
// reconnects_ alive meanwhile; plain member destruction would end it first, as it is declared
// last, while OnReconnected() could still write to it.
NatsConnection::~NatsConnection() {
    jetStream_.reset();
    connection_.reset();
}

// True means the library accepted the message, not that the server has it; Flush() is the call
// that waits for that. The data goes with its length, so it may contain zero bytes.
bool NatsConnection::Publish(std::string_view subject, std::string_view data) {
    return natsConnection_Publish(connection_.get(), Text(subject).c_str(), data.data(),
                                  static_cast<int>(data.size())) == NATS_OK;
}

// The reply is copied out before its message is freed. An answer without content gives an empty
// string, which differs from the nullopt of a failed or timed-out request.
std::optional<std::string> NatsConnection::Request(std::string_view subject, std::string_view data,
                                                   int timeoutMs) {
    natsMsg* raw = nullptr;
    if (natsConnection_Request(&raw, connection_.get(), Text(subject).c_str(), data.data(),
                               static_cast<int>(data.size()), timeoutMs) != NATS_OK) {
        return std::nullopt;
    }
    MessagePtr reply(raw);
    return std::string(natsMsg_GetData(reply.get()),
                       static_cast<std::size_t>(natsMsg_GetDataLength(reply.get())));
}

// Returns false when the server's confirmation does not arrive within timeoutMs, in which case
// earlier messages may or may not have reached it.
bool NatsConnection::Flush(int timeoutMs) {
    return natsConnection_FlushTimeout(connection_.get(), timeoutMs) == NATS_OK;
}

// Both variants are synchronous: no callback is registered, and messages queue in the library
// until the returned handle is read.
std::unique_ptr<NatsSubscription> NatsConnection::Subscribe(std::string_view subject,
                                                            std::string_view queueGroup) {
    natsSubscription* raw = nullptr;
    const natsStatus s = queueGroup.empty()
                             ? natsConnection_SubscribeSync(&raw, connection_.get(), Text(subject).c_str())
                             : natsConnection_QueueSubscribeSync(
                                   &raw, connection_.get(), Text(subject).c_str(), Text(queueGroup).c_str());
    if (s != NATS_OK) {
        return nullptr;
    }
    return std::make_unique<NatsSubscription>(raw);
}

namespace {

// The callback owns the message and must destroy it on both paths. A message without a reply
// subject was published rather than requested, so there is nobody to answer.
void AnswerRequest(natsConnection* connection, natsSubscription*, natsMsg* message, void* closure) {
    if (const char* reply = natsMsg_GetReply(message)) {
        const auto* answer = static_cast<const std::string*>(closure);
        natsConnection_Publish(connection, reply, answer->data(), static_cast<int>(answer->size()));
    }
    natsMsg_Destroy(message);
}

// The library calls this once no callback can run any more, which is when the answer may go.
void ForgetAnswer(void* closure) {
    std::unique_ptr<std::string> owned(static_cast<std::string*>(closure));
}

}  // namespace

// The answer moves to the heap because callbacks can start as soon as the subscription exists and
// go on after this function returns, so they need an address that outlives the parameter.
std::unique_ptr<NatsSubscription> NatsConnection::Answer(std::string_view subject, std::string answer) {
    auto owned = std::make_unique<std::string>(std::move(answer));
    natsSubscription* raw = nullptr;
    if (natsConnection_Subscribe(&raw, connection_.get(), Text(subject).c_str(), &AnswerRequest,
                                 owned.get()) != NATS_OK) {
        return nullptr;
    }
    if (natsSubscription_SetOnCompleteCB(raw, &ForgetAnswer, owned.get()) != NATS_OK) {
        // Without the completion call nothing would free the answer; keep it for the process.
        natsSubscription_Unsubscribe(raw);
        natsSubscription_Destroy(raw);
        return nullptr;
    }
    // From here ForgetAnswer() frees the string. Keeping ownership here as well would delete it at
    // return, while callbacks still read it.
    owned.release();
    return std::make_unique<NatsSubscription>(raw);
}

// Creates the context once and keeps it. A failure is not remembered, so the next call tries
// again. The pointer is borrowed: the connection object frees it in its destructor.
jsCtx* NatsConnection::JetStream() {
    if (!jetStream_) {
        jsCtx* raw = nullptr;
        if (natsConnection_JetStream(&raw, connection_.get(), nullptr) != NATS_OK) {
            return nullptr;
        }
        jetStream_.reset(raw);
    }
    return jetStream_.get();
}

bool NatsConnection::EnsureStream(std::string_view name, std::string_view subjects, int maxAgeSeconds) {
    jsCtx* js = JetStream();
    if (js == nullptr) {
        return false;
    }
    // The configuration stores bare pointers, so these copies and the list must stay alive until
    // js_AddStream() has returned.
    const std::string streamName = Text(name);
    const std::string subject = Text(subjects);
    const char* subjectList[] = {subject.c_str()};
    jsStreamConfig config;
    jsStreamConfig_Init(&config);
    config.Name = streamName.c_str();
    config.Subjects = subjectList;
    config.SubjectsLen = 1;
    config.Storage = js_FileStorage;
    // The age is given in nanoseconds, so 60 seconds become 60000000000. The cast comes first
    // because that product does not fit in 32 bits.
    config.MaxAge = static_cast<int64_t>(maxAgeSeconds) * 1000000000LL;
    jsStreamInfo* info = nullptr;
    jsErrCode code = static_cast<jsErrCode>(0);
    natsStatus s = js_AddStream(&info, js, &config, nullptr, &code);
    // A stream already existing under this name counts as success; its settings, maxAgeSeconds
    // among them, are not changed here.
    if (s != NATS_OK && code == JSStreamNameExistErr) {
        s = NATS_OK;
    }
    // Destroy accepts null, which is what info still holds when the call failed.
    jsStreamInfo_Destroy(info);
    return s == NATS_OK;
}

std::unique_ptr<NatsStreamSubscription> NatsConnection::SubscribeStream(std::string_view subject) {
    jsCtx* js = JetStream();
    if (js == nullptr) {
        return nullptr;
    }
    return NatsStreamSubscription::Open(js, Text(subject), reconnects_);
}

// Tries to open the bucket first, so maxAgeSeconds matters only when this call creates it; an
// existing bucket keeps its own expiry.
std::unique_ptr<NatsKeyValue> NatsConnection::KeyValue(std::string_view bucket, int maxAgeSeconds) {
    jsCtx* js = JetStream();
    if (js == nullptr) {
        return nullptr;
    }
    const std::string name = Text(bucket);
    kvStore* store = nullptr;
    if (js_KeyValue(&store, js, name.c_str()) == NATS_OK) {
        return std::make_unique<NatsKeyValue>(store);
    }
    kvConfig config;
    kvConfig_Init(&config);
    config.Bucket = name.c_str();
    // Keeps just the latest value of each key.
    config.History = 1;
    config.TTL = static_cast<int64_t>(maxAgeSeconds) * 1000000000LL;
    // Creation can fail because another client made the same bucket after the first attempt to
    // open it, so opening is tried once more before giving up.
    if (js_CreateKeyValue(&store, js, &config) == NATS_OK ||
        js_KeyValue(&store, js, name.c_str()) == NATS_OK) {
        return std::make_unique<NatsKeyValue>(store);
    }
    return nullptr;
}

// False during a reconnect as well, although the object stays usable and may become connected
// again by itself.
bool NatsConnection::IsConnected() const {
    return natsConnection_Status(connection_.get()) == NATS_CONN_STATUS_CONNECTED;
}

// Empty when the library reports an error, which includes an address too long for the buffer with
// its closing zero.
std::string NatsConnection::ConnectedServer() const {
    char buffer[256] = {};
    if (natsConnection_GetConnectedUrl(connection_.get(), buffer, sizeof buffer) != NATS_OK) {
        return {};
    }
    return buffer;
}

}  // namespace Platform::Net

#endif
