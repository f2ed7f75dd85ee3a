#pragma once

#include <optional>
#include <string>

namespace Platform::Sdk {

// The install attribution the attribution service reports; each part may be unknown.
struct Attribution {
    std::optional<std::string> trackerName;
    std::optional<std::string> network;
    std::optional<std::string> campaign;
};

}  // namespace Platform::Sdk
