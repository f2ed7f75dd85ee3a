/*
 * Reads the stored live match settings, with the class defaults as fallback, and checks texts
 * offered as such settings. The checks are separate calls: Server and Region return what the store
 * gives without running them.
 */
#include "game/live/LiveSettings.h"

#include "framework/storage/Settings.h"
#include "platform/json/Utf8.h"
#include "platform/ui/TextInput.h"

namespace HornRush::Live {
namespace {

bool IsOneAddress(std::string_view text) {
    constexpr std::string_view kScheme = "nats://";
    if (!text.starts_with(kScheme)) {
        return false;
    }
    text.remove_prefix(kScheme.size());
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 253) {
        return false;
    }
    const std::string_view host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    if (host.front() == '.' || host.front() == '-' || host.back() == '.') {
        return false;
    }
    for (char c : host) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '.')) {
            return false;
        }
    }
    // At most five digits keep the sum small: 70000 gets through here and fails the range check at
    // the end.
    if (port.empty() || port.size() > 5 || port.front() == '0') {
        return false;
    }
    long value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

}  // namespace

std::string LiveSettings::ProgramVersion() {
    return HR_VERSION;
}

std::string LiveSettings::Server() {
    return Orlo::Core::Settings::GetString(kServerKey, kDefaultServer);
}

std::string LiveSettings::Region() {
    return Orlo::Core::Settings::GetString(kRegionKey, kDefaultRegion);
}

bool LiveSettings::IsServerAddress(std::string_view text) {
    if (text.empty() || text.size() > 1024) {
        return false;
    }
    int count = 0;
    while (true) {
        // Without a comma, substr takes the whole rest as the last address. A trailing comma
        // leaves an empty piece, which IsOneAddress refuses.
        const auto comma = text.find(',');
        if (!IsOneAddress(text.substr(0, comma)) || ++count > 8) {
            return false;
        }
        if (comma == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(comma + 1);
    }
}

bool LiveSettings::IsRegion(std::string_view text) {
    if (text.empty() || text.size() > 128 || !Platform::Json::IsValidUtf8(text)) {
        return false;
    }
    for (char c : text) {
        // Where char is signed, bytes of multi-byte characters are negative and would count as
        // control characters without this cast.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            return false;
        }
    }
    const int characters = Platform::TextInput::CountCharacters(std::string(text));
    return characters >= 1 && characters <= 32;
}

}  // namespace HornRush::Live
