/*
 * Builds the table of settings keys with the limits or check for each value, and hands it out as
 * one shared constant object. Schema() calls Build() the first time it is asked and returns the
 * same object from then on. Most entries state plain ranges; the address entries pass a predicate
 * instead, either one of the two local text checks or one borrowed from LiveSettings.
 */
#include "app/GameSettings.h"

#include <string_view>

#include "game/live/LiveSettings.h"

namespace HornRush::App {
namespace {

// Dotted IPv4 only: the reachability ping resolves no names.
bool IsIpv4(std::string_view text) {
    int parts = 0;
    std::size_t i = 0;
    // The bound includes the end of the text so that a trailing dot fails: after "1.2.3." one more
    // pass finds no digits and returns false. Empty text fails the same way.
    while (i <= text.size()) {
        std::size_t digits = 0;
        int value = 0;
        // Reading stops at a fourth digit, which is enough to reject "1234" and keeps value at
        // 9999 or less, so a long run of digits cannot overflow it.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 4) {
            value = value * 10 + (text[i] - '0');
            ++digits;
            ++i;
        }
        if (digits == 0 || digits > 3 || value > 255) {
            return false;
        }
        ++parts;
        if (i == text.size()) {
            break;
        }
        if (text[i] != '.') {
            return false;
        }
        ++i;
    }
    // The loop accepts any number of groups, so "1.2.3" and "1.2.3.4.5" are turned down only here.
    return parts == 4;
}

// Takes a bare host: a scheme, port or path fails because ':' and '/' are outside the accepted
// characters.
bool IsHostName(std::string_view text) {
    if (text.empty() || text.size() > 253 || text.front() == '.' || text.back() == '.') {
        return false;
    }
    for (char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

Orlo::Core::SettingsSchema Build() {
    Orlo::Core::SettingsSchema s;
    const std::string id = "a text of 1 to 256 characters";
    // Equal bounds demand an exact length, and a minimum of 0 lets the value be empty. The wording
    // repeats the bounds by hand, so change both together.
    s.Text("store.salt", 31, 31, "a text of exactly 31 characters")
        .Text("app.product_name", 1, 64, "a text of 1 to 64 characters")
        .Text("analytics.amplitude_api_key", 1, 256, id)
        .Text("push.app_id", 1, 256, id)
        .Text("push.sender_id", 1, 256, id)
        .Text("attribution.app_token", 1, 256, id)
        .Text("attribution.purchase_event_token", 1, 256, id)
        .Text("attribution.round_end_event_token", 1, 256, id)
        .Text("attribution.report.tracker", 0, 256, "a text of at most 256 characters")
        .Text("attribution.report.network", 0, 256, "a text of at most 256 characters")
        .Text("attribution.report.campaign", 0, 256, "a text of at most 256 characters")
        .HttpAddress("analytics.upload.endpoint", true)
        .Integer("analytics.upload.batch_size", 1, 1000)
        .Number("analytics.upload.flush_interval_seconds", 0.1, 86400)
        .Number("analytics.upload.retry_initial_seconds", 0.1, 86400)
        .Number("analytics.upload.retry_max_seconds", 0.1, 604800)
        .Number("analytics.upload.timeout_seconds", 1, 600)
        .Integer("analytics.upload.outbox_limit", 1, 1000000)
        .HttpAddress("links.store_page", false)
        .HttpAddress("links.more_games", false)
        .TextOfForm("network.reachability_address", IsIpv4, "a dotted IPv4 address such as 127.0.0.1")
        .TextOfForm("social.picture_host", IsHostName, "a host name (letters, digits, '-' and '.')")
        .TextOfForm(std::string(Live::LiveSettings::kServerKey), Live::LiveSettings::IsServerAddress,
                    "nats://HOST:PORT, or up to 8 of them separated by commas")
        .TextOfForm(std::string(Live::LiveSettings::kRegionKey), Live::LiveSettings::IsRegion,
                    "a text of 1 to 32 printable characters");
    return s;
}

}  // namespace

const Orlo::Core::SettingsSchema& GameSettings::Schema() {
    // Initialised once even when threads race to the first call, and the reference stays valid
    // until static objects are destroyed at exit.
    static const Orlo::Core::SettingsSchema schema = Build();
    return schema;
}

}  // namespace HornRush::App
