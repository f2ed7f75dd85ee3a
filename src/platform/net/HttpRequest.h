#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Net {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// What to send. Only http, https and file addresses are accepted; redirects are followed
// (at most 5) but only to http and https.
struct HttpRequest {
    std::string method = "GET";  // GET, POST, PUT, PATCH, DELETE or HEAD
    std::string url;
    HeaderList headers;
    std::string body;  // bytes sent as is (POST/PUT/PATCH)
    // Time limits, 0 for none of ours (curl's own connect limit still applies): a caller that
    // wants one sets it, as the event uploader does; the picture downloader gives up by its own
    // job limit instead.
    double timeoutSeconds = 0.0;
    double connectTimeoutSeconds = 0.0;
    // A response longer than this fails the transfer instead of filling memory.
    std::size_t maxResponseBytes = 32u * 1024u * 1024u;

    static HttpRequest Get(std::string url) {
        HttpRequest r;
        r.url = std::move(url);
        return r;
    }
    static HttpRequest Post(std::string url, std::string body, HeaderList headers = {}) {
        HttpRequest r;
        r.method = "POST";
        r.url = std::move(url);
        r.body = std::move(body);
        r.headers = std::move(headers);
        return r;
    }
};

}  // namespace Platform::Net
