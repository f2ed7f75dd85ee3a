#pragma once

#include <functional>
#include <string>

namespace Platform {

// Opens a web address with the user's default handler (the browser), the desktop's stand-in for
// a store page. Only http and https addresses are opened: an address comes from the settings
// file, and other schemes (file:, custom handlers) could start arbitrary local programs. The
// handler is started directly, never through a shell.
class LinkOpener {
public:
    LinkOpener() = delete;

    using Handler = std::function<bool(const std::string& url)>;

    // False when the address is refused or the handler failed (logged either way).
    static bool Open(const std::string& url);
    static bool IsAllowed(const std::string& url);
    // Replaces the system handler (tests and headless runs record instead of opening); an empty
    // handler restores the system one.
    static void SetHandler(Handler handler);
};

}  // namespace Platform
