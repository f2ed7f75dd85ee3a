#pragma once

#include <stdexcept>

namespace Orlo::Core {

// Raised when the device's preferences refuse a value.
class PreferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Orlo::Core
