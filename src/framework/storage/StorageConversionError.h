#pragma once

#include <stdexcept>

namespace Orlo::Core {

// Raised by a typed read of a store when the stored value cannot become the asked kind: a text
// that is not a number, an integer outside the target's range, a list or an object.
class StorageConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Orlo::Core
