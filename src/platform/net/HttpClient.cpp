/*
 * Runs HTTP transfers without blocking the caller and reports each through a shared HttpTransfer,
 * over libcurl's multi interface natively and over the browser's fetch under Emscripten. Start
 * checks the method and scheme, then files an entry under the library's handle; that entry owns
 * what the transfer needs while it runs. Natively, transfers advance only inside Poll, which
 * WaitAll calls in a loop, so the owner has to keep polling; in the browser the event loop calls
 * Finished instead. Results, refusals and cancellations are all recorded through
 * HttpTransferWriter::Finish. The client takes no lock, so its calls must not overlap across
 * threads.
 */
#include "platform/net/HttpClient.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>
#else
#include "platform/net/CurlLibrary.h"
#endif

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstring>
#include <unordered_map>

#include "platform/log/Log.h"

namespace Platform::Net {

// Fills in a transfer from the curl callbacks and completion messages.
struct HttpTransferWriter {
#ifdef __EMSCRIPTEN__
    static void SetResponse(HttpTransfer& t, std::string body, HeaderList headers) {
        t.body_ = std::move(body);
        t.responseHeaders_ = std::move(headers);
    }
    static std::size_t Limit(const HttpTransfer& t) {
        return t.maxBytes_;
    }
#else
    // Appends one chunk of the body unless it would pass the limit, where 0 means no limit. With a
    // limit of 100 and 90 bytes held, a chunk of 20 is refused whole and the 90 stay in the
    // transfer. The flag lets Complete give the real reason instead of curl's general write error.
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<HttpTransfer*>(user);
        const std::size_t n = size * count;
        if (t->maxBytes_ != 0 && t->body_.size() + n > t->maxBytes_) {
            t->overflow_ = true;
            return 0;  // makes curl stop with a write error
        }
        t->body_.append(data, n);
        return n;
    }

    // curl calls this once per header line. The full count is returned even for a line that does
    // not parse, such as the blank one ending the block, because any other value would make curl
    // abort the transfer.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<HttpTransfer*>(user);
        const std::size_t n = size * count;
        std::string_view line(data, n);
        if (line.starts_with("HTTP/")) {
            t->responseHeaders_.clear();  // a redirect or 100-continue starts a new header block
            return n;
        }
        if (auto header = HttpClient::ParseHeaderLine(line)) {
            t->responseHeaders_.push_back(std::move(*header));
        }
        return n;
    }
#endif

    static void Finish(HttpTransfer& t, HttpTransfer::State state, long status, std::string error) {
        t.state_ = state;
        t.status_ = status;
        t.error_ = std::move(error);
    }

    static void Prepare(HttpTransfer& t, unsigned long id, std::size_t maxBytes) {
        t.id_ = id;
        t.maxBytes_ = maxBytes;
    }

    static bool Overflowed(const HttpTransfer& t) {
        return t.overflow_;
    }
};

namespace {

#ifndef __EMSCRIPTEN__
// Handles exist only once the library has loaded.
struct EasyDeleter {
    void operator()(CURL* h) const { CurlLibrary::Get()->easy_cleanup(h); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { CurlLibrary::Get()->slist_free_all(l); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { CurlLibrary::Get()->multi_cleanup(m); }
};

using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;
using SlistPtr = std::unique_ptr<curl_slist, SlistDeleter>;
using MultiPtr = std::unique_ptr<CURLM, MultiDeleter>;
#endif

// The lambda takes unsigned char because toupper is undefined for negative values, which a plain
// char above 0x7F may have.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// Compares the part before "://" in lower case, so the scheme may be written in any case. An
// address without "://" is refused rather than left for curl to guess a scheme.
bool SchemeAllowed(const std::string& url) {
    const auto pos = url.find("://");
    if (pos == std::string::npos) {
        return false;
    }
    std::string scheme = url.substr(0, pos);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return scheme == "http" || scheme == "https" || scheme == "file";
}

// The comparison is case-sensitive, so callers pass the method through Upper first.
bool MethodAllowed(const std::string& method) {
    static constexpr std::array<std::string_view, 6> kMethods = {"GET",   "POST",   "PUT",
                                                                 "PATCH", "DELETE", "HEAD"};
    return std::find(kMethods.begin(), kMethods.end(), method) != kMethods.end();
}

// A request that never started: failed at once, with the reason logged.
std::shared_ptr<HttpTransfer> Refused(const std::shared_ptr<HttpTransfer>& transfer,
                                      const std::string& method, const std::string& logUrl, std::string why) {
    // Logged before Finish, which takes the text of the reason away by move.
    Log::Warn("http #{} {} {} not started: {}", transfer->Id(), method, logUrl, why);
    HttpTransferWriter::Finish(*transfer, HttpTransfer::State::Failed, 0, std::move(why));
    return transfer;
}

// Truncates to whole milliseconds: 1.5 gives 1500, while 0.0004, zero and negative values give 0.
long Millis(double seconds) {
    return seconds <= 0 ? 0L : static_cast<long>(seconds * 1000.0);
}

}  // namespace

HttpClient& HttpClient::Main() {
    static HttpClient client;
    return client;
}

std::string HttpClient::RedactForLog(const std::string& url) {
    // Addresses come from settings: the path and query may carry keys, and any byte may be in them.
    const auto scheme = url.find("://");
    // With no scheme the host is taken to start at 0, so an address that will be refused can still
    // be logged in shortened form.
    const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    // Cuts at the first '/', '?' or '#' after the scheme. When there is none, find_first_of
    // returns npos and substr keeps the whole text.
    std::string kept = url.substr(0, url.find_first_of("/?#", hostStart));
    // No user name or password.
    const auto at = kept.rfind('@');
    // The last '@' is used, so a password that itself contains '@' goes entirely. With the host
    // part starting at 8 and reading u:p@h, '@' is at 11 and the four characters from 8 are
    // erased, leaving h.
    if (at != std::string::npos && at >= hostStart) {
        kept.erase(hostStart, at + 1 - hostStart);
    }
    std::string out;
    out.reserve(kept.size());
    for (const char c : kept) {
        const auto u = static_cast<unsigned char>(c);
        // Control and non-ASCII bytes become \x and two hex digits, a line feed giving \x0a, so an
        // address cannot break or disguise a log line. The backslash is escaped as well (\x5c), so
        // an escape in the log always stands for a real byte.
        if (u < 0x20 || u >= 0x7F || c == '\\') {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::pair<std::string, std::string>> HttpClient::ParseHeaderLine(std::string_view line) {
    auto trim = [](std::string_view v) {
        while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) {
            v.remove_prefix(1);
        }
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r' || v.back() == '\n')) {
            v.remove_suffix(1);
        }
        return v;
    };
    line = trim(line);
    const auto colon = line.find(':');
    // Turns away status lines, the blank line that ends a header block and lines that begin with a
    // colon.
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    const std::string_view name = trim(line.substr(0, colon));
    const std::string_view value = trim(line.substr(colon + 1));
    // A line break or other control byte left inside (a bare CR that the transport passed on)
    // could split a line wherever the header is written out again.
    for (const std::string_view part : {name, value}) {
        for (const char c : part) {
            const auto u = static_cast<unsigned char>(c);
            // A tab inside a value is allowed. The unsigned cast lets bytes from 0x80 up through;
            // as negative chars they would fall below 0x20.
            if ((u < 0x20 && c != '\t') || u == 0x7F) {
                return std::nullopt;
            }
        }
    }
    // Trimming strips a carriage return only from the end, so a line such as "\r: x" passes the
    // colon check above and has its name trimmed to nothing here.
    if (name.empty()) {
        return std::nullopt;
    }
    return std::pair<std::string, std::string>(name, value);
}

#ifndef __EMSCRIPTEN__

// The map's key is the same pointer that the entry's easy member owns, so erasing an entry also
// frees the handle. An entry exists exactly as long as its handle is attached to multi.
struct HttpClient::Impl {
    struct Entry {
        std::shared_ptr<HttpTransfer> transfer;
        EasyPtr easy;
        // curl uses the list in place without copying it, so it has to live as long as the
        // transfer.
        SlistPtr headers;
        std::string method;
        std::string logUrl;
    };

    // Made by the first transfer, which loads the library.
    MultiPtr multi;
    std::unordered_map<CURL*, Entry> entries;
    unsigned long nextId = 0;

    // Records the outcome of a finished transfer and removes it. CURLE_OK means that an answer
    // arrived, whatever its status: a 404 ends as Succeeded with status 404, and callers have to
    // check the status themselves.
    void Complete(CURL* easy, CURLcode code) {
        auto it = entries.find(easy);
        if (it == entries.end()) {
            return;
        }
        Entry& e = it->second;
        const CurlLibrary& curl = *CurlLibrary::Get();
        long status = 0;
        curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (code == CURLE_OK) {
            HttpTransferWriter::Finish(*e.transfer, HttpTransfer::State::Succeeded, status, {});
            Log::Debug("http #{} {} {} -> {}", e.transfer->Id(), e.method, e.logUrl, status);
        } else {
            std::string error = HttpTransferWriter::Overflowed(*e.transfer)
                                    ? std::string("response larger than the allowed size")
                                    : std::string(curl.easy_strerror(code));
            Log::Debug("http #{} {} {} failed: {}", e.transfer->Id(), e.method, e.logUrl, error);
            HttpTransferWriter::Finish(*e.transfer, HttpTransfer::State::Failed, status, std::move(error));
        }
        // Comes last because e refers into the entry that this erases.
        Drop(it);
    }

    void Drop(std::unordered_map<CURL*, Entry>::iterator it) {
        // The handle must leave the multi handle before it is cleaned up, and erasing the entry
        // cleans it up.
        CurlLibrary::Get()->multi_remove_handle(multi.get(), it->first);
        entries.erase(it);
    }

    void Drain() {
        int left = 0;
        // Each call takes one message off curl's queue and returns null once it is empty. Complete
        // gets the result by value, which matters because the message is no longer valid after its
        // handle is removed.
        while (CURLMsg* msg = CurlLibrary::Get()->multi_info_read(multi.get(), &left)) {
            if (msg->msg == CURLMSG_DONE) {
                Complete(msg->easy_handle, msg->data.result);
            }
        }
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    // Gives unfinished transfers a final state, since callers may still hold them after the client
    // is gone.
    CancelAll();
}

// Never returns null: a request that cannot start comes back as a transfer already in the Failed
// state with the reason in it, so callers handle both cases in the same way.
std::shared_ptr<HttpTransfer> HttpClient::Start(HttpRequest request) {
    auto transfer = std::make_shared<HttpTransfer>();
    HttpTransferWriter::Prepare(*transfer, ++impl_->nextId, request.maxResponseBytes);
    const std::string method = Upper(request.method);
    const std::string logUrl = RedactForLog(request.url);
    auto fail = [&](std::string why) { return Refused(transfer, method, logUrl, std::move(why)); };

    if (!MethodAllowed(method)) {
        return fail("unsupported method");
    }
    if (!SchemeAllowed(request.url)) {
        return fail("unsupported address");
    }
    const CurlLibrary* curl = CurlLibrary::Get();
    if (curl == nullptr) {
        return fail("HTTP client unavailable");
    }
    if (!impl_->multi) {
        impl_->multi.reset(curl->multi_init());
    }
    if (!impl_->multi) {
        return fail("HTTP client unavailable");
    }
    EasyPtr easy{curl->easy_init()};
    if (!easy) {
        return fail("HTTP client unavailable");
    }

    Impl::Entry entry;
    entry.transfer = transfer;
    entry.method = method;
    entry.logUrl = logUrl;
    curl_slist* list = nullptr;
    for (const auto& [name, value] : request.headers) {
        const std::string line = name + ": " + value;
        // curl copies the line, so the local string may go. On failure it returns null and leaves
        // the old list untouched, and nothing owns that list until the reset below, hence the
        // manual free.
        curl_slist* grown = curl->slist_append(list, line.c_str());
        if (grown == nullptr) {
            curl->slist_free_all(list);
            return fail("out of memory");
        }
        list = grown;
    }
    entry.headers.reset(list);

    CURL* h = easy.get();
    curl->easy_setopt(h, CURLOPT_URL, request.url.c_str());
    // Keeps curl from using signals for its timeouts, which would be unsuitable in a process with
    // several threads.
    curl->easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Narrower than the line above: a caller may ask for a file address directly, but a server's
    // redirect may not lead to one.
    curl->easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    // Loopback never goes through a proxy.
    curl->easy_setopt(h, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // curl takes 0 here as no time limit, so a timeout of zero or less, or under one millisecond,
    // lets the transfer run on. For the connection timeout below, 0 selects curl's built-in
    // default.
    curl->easy_setopt(h, CURLOPT_TIMEOUT_MS, Millis(request.timeoutSeconds));
    curl->easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.connectTimeoutSeconds));
    curl->easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl->easy_setopt(h, CURLOPT_WRITEFUNCTION, &HttpTransferWriter::OnBody);
    // curl holds a bare pointer; the shared pointer in the entry keeps the transfer alive until
    // the handle is removed.
    curl->easy_setopt(h, CURLOPT_WRITEDATA, transfer.get());
    curl->easy_setopt(h, CURLOPT_HEADERFUNCTION, &HttpTransferWriter::OnHeader);
    curl->easy_setopt(h, CURLOPT_HEADERDATA, transfer.get());
    if (entry.headers) {
        curl->easy_setopt(h, CURLOPT_HTTPHEADER, entry.headers.get());
    }
    if (method == "HEAD") {
        // Tells curl not to wait for a body, which an answer to HEAD does not have.
        curl->easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else if (method != "GET") {
        // PUT, PATCH and DELETE are also set up as a POST so that their body is sent; the custom
        // request below then replaces just the verb.
        curl->easy_setopt(h, CURLOPT_POST, 1L);
        // curl keeps its own copy of the body, so the request may go away.
        curl->easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // Relies on the size having been set first: curl copies exactly that many bytes, so zero
        // bytes inside the body survive. Without a size it would stop at the first zero.
        curl->easy_setopt(h, CURLOPT_COPYPOSTFIELDS, request.body.data());
        if (method != "POST") {
            curl->easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
        }
    }

    // On failure the local owners free the handle and the header list as the function returns.
    if (curl->multi_add_handle(impl_->multi.get(), h) != CURLM_OK) {
        return fail("HTTP client unavailable");
    }
    // Moving the owner leaves the handle's address unchanged, so h still serves as the key.
    // Nothing is sent until Poll next runs.
    entry.easy = std::move(easy);
    impl_->entries.emplace(h, std::move(entry));
    Log::Debug("http #{} {} {} started", transfer->Id(), method, logUrl);
    return transfer;
}

std::size_t HttpClient::Poll() {
    // Besides saving work, this covers a client that has started nothing and so has no multi
    // handle yet.
    if (impl_->entries.empty()) {
        return 0;
    }
    int running = 0;
    CurlLibrary::Get()->multi_perform(impl_->multi.get(), &running);
    // Finished transfers are removed before the count is taken, so the result is the number still
    // running.
    impl_->Drain();
    return impl_->entries.size();
}

// Polls until nothing runs or the time is up. With 0 or a negative limit it polls once and reports
// whether that was enough. Transfers still running when it returns false are not cancelled; later
// polls carry them on.
bool HttpClient::WaitAll(double maxSeconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(Millis(std::max(0.0, maxSeconds)));
    while (Poll() > 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        // Sleeps until a socket is ready, but for at most 100 ms: with 250 ms left it waits up to
        // 100, with 30 left up to 30. The cap also keeps the value within an int.
        CurlLibrary::Get()->multi_poll(impl_->multi.get(), nullptr, 0,
                                       static_cast<int>(std::min<long long>(left, 100)), nullptr);
    }
    return true;
}

void HttpClient::Cancel(const std::shared_ptr<HttpTransfer>& transfer) {
    // A transfer that has already ended keeps its result. One started by another client is not
    // found below and stays as it is.
    if (!transfer || transfer->IsDone()) {
        return;
    }
    for (auto it = impl_->entries.begin(); it != impl_->entries.end(); ++it) {
        if (it->second.transfer == transfer) {
            HttpTransferWriter::Finish(*transfer, HttpTransfer::State::Cancelled, 0, "cancelled");
            impl_->Drop(it);
            return;
        }
    }
}

void HttpClient::CancelAll() {
    while (!impl_->entries.empty()) {
        auto it = impl_->entries.begin();
        // Done before Drop, which erases the entry through which the transfer is reached.
        HttpTransferWriter::Finish(*it->second.transfer, HttpTransfer::State::Cancelled, 0, "cancelled");
        impl_->Drop(it);
    }
}

std::size_t HttpClient::Running() const {
    return impl_->entries.size();
}

#else  // the browser's fetch: transfers advance in the page's event loop, between frames

struct HttpClient::Impl {
    struct Entry {
        std::shared_ptr<HttpTransfer> transfer;
        std::string method;
        std::string logUrl;
        std::string body;  // fetch reads it when the request goes out
        std::vector<std::string> headerText;
        // Name, value, name, value and a closing null, as fetch expects. The pointers lead into
        // headerText, whose elements stay where they are when the entry is moved.
        std::vector<const char*> headerPointers;
    };

    std::unordered_map<emscripten_fetch_t*, Entry> entries;
    unsigned long nextId = 0;

    static HeaderList Headers(emscripten_fetch_t* fetch) {
        HeaderList out;
        const std::size_t size = emscripten_fetch_get_response_headers_length(fetch);
        if (size == 0) {
            return out;
        }
        std::string raw(size, '\0');
        emscripten_fetch_get_response_headers(fetch, raw.data(), raw.size());
        char** pairs = emscripten_fetch_unpack_response_headers(raw.c_str());
        if (pairs == nullptr) {
            return out;
        }
        // Names and values alternate up to a null, so two headers fill five slots. The strings are
        // copied out before the array is freed.
        for (char** p = pairs; p[0] != nullptr && p[1] != nullptr; p += 2) {
            out.emplace_back(p[0], p[1]);
        }
        emscripten_fetch_free_unpacked_response_headers(pairs);
        return out;
    }

    // Both ends of a transfer come here; a transfer already cancelled is no longer listed.
    static void Finished(emscripten_fetch_t* fetch) {
        // The callback receives just the fetch, so the client is found through Main; this is why
        // Start refuses to run on any other instance.
        auto& self = *HttpClient::Main().impl_;
        auto it = self.entries.find(fetch);
        if (it == self.entries.end()) {
            return;
        }
        // Taken out of the map before the result is recorded, so another callback for the same
        // fetch would find nothing and return.
        Entry entry = std::move(it->second);
        self.entries.erase(it);
        HttpTransfer& t = *entry.transfer;
        // The browser reports status 0 for a network or CORS failure.
        const long status = fetch->status == 0xffff ? 0 : static_cast<long>(fetch->status);
        // An HTTP error such as 404 also arrives here through onerror, but it has a status and so
        // ends as Succeeded, as it does with curl.
        if (status == 0) {
            Log::Debug("http #{} {} {} failed", t.Id(), entry.method, entry.logUrl);
            HttpTransferWriter::Finish(t, HttpTransfer::State::Failed, 0, "no response");
        } else if (const std::size_t limit = HttpTransferWriter::Limit(t);
                   limit != 0 && static_cast<std::size_t>(fetch->numBytes) > limit) {
            // The size is checked once the whole body has arrived, and neither body nor headers
            // are passed on. With curl the transfer is stopped midway and keeps what came before.
            HttpTransferWriter::Finish(t, HttpTransfer::State::Failed, status,
                                       "response larger than the allowed size");
        } else {
            HttpTransferWriter::SetResponse(
                t, std::string(fetch->data, static_cast<std::size_t>(fetch->numBytes)), Headers(fetch));
            HttpTransferWriter::Finish(t, HttpTransfer::State::Succeeded, status, {});
            Log::Debug("http #{} {} {} -> {}", t.Id(), entry.method, entry.logUrl, status);
        }
        // Frees the fetch and its data, so it follows the last read of either.
        emscripten_fetch_close(fetch);
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    CancelAll();
}

std::shared_ptr<HttpTransfer> HttpClient::Start(HttpRequest request) {
    auto transfer = std::make_shared<HttpTransfer>();
    HttpTransferWriter::Prepare(*transfer, ++impl_->nextId, request.maxResponseBytes);
    const std::string method = Upper(request.method);
    const std::string logUrl = RedactForLog(request.url);
    auto fail = [&](std::string why) { return Refused(transfer, method, logUrl, std::move(why)); };
    if (!MethodAllowed(method)) {
        return fail("unsupported method");
    }
    // A page reads no local files; the browser follows redirects itself.
    if (!SchemeAllowed(request.url) || request.url.rfind("file:", 0) == 0) {
        return fail("unsupported address");
    }
    // Only the main client has its callbacks routed back; the web build has no other thread.
    if (this != &Main()) {
        return fail("HTTP client unavailable");
    }

    Impl::Entry entry;
    entry.transfer = transfer;
    entry.method = method;
    entry.logUrl = logUrl;
    entry.body = std::move(request.body);
    for (auto& [name, value] : request.headers) {
        entry.headerText.push_back(std::move(name));
        entry.headerText.push_back(std::move(value));
    }
    // A separate pass, because adding to headerText can reallocate it and move short strings,
    // which would leave earlier pointers dangling.
    for (const auto& text : entry.headerText) {
        entry.headerPointers.push_back(text.c_str());
    }
    entry.headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // The attributes were zeroed by the init call, so copying one byte less than the array holds
    // keeps the text terminated.
    std::strncpy(attr.requestMethod, method.c_str(), sizeof(attr.requestMethod) - 1);
    // Has the whole response gathered in fetch->data, where Finished reads it.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(Millis(request.timeoutSeconds));
    attr.onsuccess = &Impl::Finished;
    attr.onerror = &Impl::Finished;
    attr.requestHeaders = entry.headerPointers.data();
    // Browsers reject a body on GET and HEAD, so one given with these methods is not sent.
    if (method != "GET" && method != "HEAD") {
        attr.requestData = entry.body.data();
        attr.requestDataSize = entry.body.size();
    }
    // The callbacks come later, from the page's event loop, never inside this call.
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
    if (fetch == nullptr) {
        return fail("HTTP client unavailable");
    }
    // Finished finds a transfer through this map; without the entry its result would be dropped
    // and the transfer would never end.
    impl_->entries.emplace(fetch, std::move(entry));
    Log::Debug("http #{} {} {} started", transfer->Id(), method, logUrl);
    return transfer;
}

// Only counts: calling it does not move transfers forward, so a loop that waits for 0 without
// returning to the page would not end.
std::size_t HttpClient::Poll() {
    return impl_->entries.size();
}

bool HttpClient::WaitAll(double) {
    // The page cannot block: what is running finishes in the event loop or not at all.
    return impl_->entries.empty();
}

void HttpClient::Cancel(const std::shared_ptr<HttpTransfer>& transfer) {
    if (!transfer || transfer->IsDone()) {
        return;
    }
    for (auto it = impl_->entries.begin(); it != impl_->entries.end(); ++it) {
        if (it->second.transfer == transfer) {
            emscripten_fetch_t* fetch = it->first;
            impl_->entries.erase(it);  // first, so the abort's error callback finds nothing
            HttpTransferWriter::Finish(*transfer, HttpTransfer::State::Cancelled, 0, "cancelled");
            emscripten_fetch_close(fetch);
            return;
        }
    }
}

void HttpClient::CancelAll() {
    while (!impl_->entries.empty()) {
        Cancel(impl_->entries.begin()->second.transfer);
    }
}

std::size_t HttpClient::Running() const {
    return impl_->entries.size();
}

#endif

}  // namespace Platform::Net
