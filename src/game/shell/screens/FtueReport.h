#pragma once

#include <cstdint>

namespace HornRush {

// Reports a first-time tutorial step: the profile's step number and name (entry k - 1 of the
// tutorial step list), then the tracker's FTUE event.
class FtueReport {
public:
    FtueReport() = delete;

    static void Step(std::int32_t k);
};

}  // namespace HornRush
