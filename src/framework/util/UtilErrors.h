#pragma once

#include <stdexcept>
#include <string>

#include "framework/containers/FrameworkErrors.h"
#include "framework/util/Util.h"

// Errors the utility class and the framework's lists raise to their callers, next to
// Util.h's ArgumentNullError.
namespace Orlo::Util {

// What ArgumentNullError says about a missing argument.
inline std::string MissingArgumentMessage(const std::string& paramName) {
    return "Value cannot be null. (Parameter '" + paramName + "')";
}

using Orlo::ArgumentError;
using Orlo::ArgumentOutOfRangeError;
using Orlo::InvalidOperationError;

// A text that does not read as the wanted kind of value.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Orlo::Util
