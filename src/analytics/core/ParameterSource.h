#pragma once

#include <functional>
#include <string>

#include "framework/core/ParamDict.h"

namespace Orlo::Analytics {

// A source of analytics parameter values: (product name, parameter name) to a value, or the null
// value when it has none for that name (the parameter is then left out).
using ParameterSource =
    std::function<Orlo::Core::ParamValue(const std::string& productName, const std::string& parameterName)>;

}  // namespace Orlo::Analytics
