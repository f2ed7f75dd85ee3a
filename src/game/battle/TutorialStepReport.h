#pragma once

#include <cstdint>

namespace HornRush {

// Reports a step of the first-time tutorial: the profile's step number and step name (entry
// k - 1 of the tutorial's step list), then the tracker's tutorial event for the game product.
class TutorialStepReport {
public:
    TutorialStepReport() = delete;

    static void Report(std::int32_t k);
};

}  // namespace HornRush
