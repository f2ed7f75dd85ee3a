#pragma once

#include <stdexcept>
#include <string>

#include "framework/util/Util.h"

// Errors the utility class and the framework's lists raise to their callers, next to
// Util.h's ArgumentNullError.
namespace Orlo::Util {

// What ArgumentNullError says about a missing argument.
inline std::string MissingArgumentMessage(const std::string& paramName) {
    return "Value cannot be null. (Parameter '" + paramName + "')";
}

// An argument outside the values the operation accepts.
class ArgumentOutOfRangeError : public std::out_of_range {
public:
    explicit ArgumentOutOfRangeError(const std::string& paramName)
        : std::out_of_range("Specified argument was out of the range of valid values. (Parameter '" +
                            paramName + "')") {}
};

// Arguments that do not fit together; the message says how.
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The call is not possible in the present state (an empty sequence, ...).
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A text that does not read as the wanted kind of value.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Orlo::Util
