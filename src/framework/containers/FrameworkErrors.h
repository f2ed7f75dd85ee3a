#pragma once

#include <stdexcept>
#include <string>

// Errors shared by every part of the framework, for calls made with arguments or in a state
// that do not allow them.
namespace Orlo {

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

// The call is not possible in the present state (an empty sequence, a service not set up, ...).
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace Orlo
