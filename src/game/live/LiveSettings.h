#pragma once

#include <string>
#include <string_view>

namespace HornRush::Live {

// The settings a live match reads: which message server and what the match screen shows as
// the connected region.
class LiveSettings {
public:
    static constexpr std::string_view kServerKey = "live.server";
    static constexpr std::string_view kRegionKey = "live.region";
    static constexpr std::string_view kDefaultServer = "nats://127.0.0.1:4222";
    static constexpr std::string_view kDefaultRegion = "Local";

    // The program's version, which pairing compares.
    static std::string ProgramVersion();
    static std::string Server();
    static std::string Region();

    // One to eight nats://HOST:PORT addresses separated by commas (the nodes of one cluster); a
    // host is letters, digits, '-' and '.', a port 1 to 65535.
    static bool IsServerAddress(std::string_view text);
    // 1 to 32 characters of printable text.
    static bool IsRegion(std::string_view text);
};

}  // namespace HornRush::Live
