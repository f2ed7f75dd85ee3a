#pragma once

#include <string_view>

// Text checks of the framework's utility class (whole-text regular-expression matches).
namespace Orlo::Util {

bool IsNameValid(std::string_view text);          // letters and apostrophes
bool IsPlayerNameValid(std::string_view text);    // letters, digits and apostrophes
bool IsMobileNumberValid(std::string_view text);  // exactly ten digits
bool IsNumberValid(std::string_view text);        // one or more digits
// An e-mail address anywhere in the text.
bool IsEmailValid(std::string_view text);

}  // namespace Orlo::Util
