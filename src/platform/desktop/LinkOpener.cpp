/*
 * Checks a web address and passes it on to be opened. Open asks IsAllowed first, so even a
 * replacement handler never receives a refused address; after that the handler set through
 * SetHandler takes the call, or SDL when none is set. The handler is one process-wide value
 * without a lock.
 */
#include "platform/desktop/LinkOpener.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/log/Log.h"

namespace Platform {

namespace {

LinkOpener::Handler& CustomHandler() {
    static LinkOpener::Handler handler;
    return handler;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    // Reads as many characters of the text as the prefix has, hence the length check above.
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// SDL starts the desktop's opener (xdg-open) with the address as its own argument: no shell.
bool OpenWithSystem(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warn("Could not open a link: {}", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

bool LinkOpener::IsAllowed(const std::string& url) {
    const bool scheme = StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://");
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || c == ' ';
    });
    return scheme && clean && url.find("://") + 3 < url.size();
}

bool LinkOpener::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Warn("A link was not opened: only http and https addresses are (check the settings file)");
        return false;
    }
    if (const Handler& handler = CustomHandler()) {
        return handler(url);
    }
    return OpenWithSystem(url);
}

void LinkOpener::SetHandler(Handler handler) {
    CustomHandler() = std::move(handler);
}

}  // namespace Platform
