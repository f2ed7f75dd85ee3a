#pragma once

#include <string>

namespace Platform::Sdk {

// One notification as the push service hands it to the game.
struct PushNotification {
    std::string id;
    std::string title;
    std::string body;
};

}  // namespace Platform::Sdk
