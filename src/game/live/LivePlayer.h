#pragma once

#include "platform/json/Value.h"

#include <optional>
#include <string>

namespace HornRush::Live {

// What one player shows the other: the name and avatar of their profile, and the public half of
// the key they sign this match's messages with.
struct LivePlayer {
    std::string name;
    int avatar = 1;         // the index of a player avatar ("UserIcon_<avatar>")
    std::string publicKey;  // 32 raw bytes

    Platform::Json::Value ToJson() const;
    // Empty unless every field passes the checks below.
    static std::optional<LivePlayer> FromJson(const Platform::Json::Value& value);

    // The name picker's rules: 3 to 16 characters of well-formed UTF-8, no control characters.
    static bool IsAcceptableName(const std::string& name);
    // One of the avatars a player may pick in the catalogue.
    static bool IsAcceptableAvatar(int avatar);
};

}  // namespace HornRush::Live
