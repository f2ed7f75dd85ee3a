#pragma once

#include <optional>
#include <string>

#include "framework/core/ParamDict.h"

namespace Orlo::Analytics::Providers {

// The purchase values a revenue event carries among its parameters: "transactionId", "price" and
// "prodId". An absent id reads "NA", an absent price 0; a null dictionary counts as empty.
struct RevenueValues {
    std::optional<std::string> transactionId;
    double price = 0.0;
    std::optional<std::string> productId;

    // Raises Orlo::Core::InvalidCastError when "price" is present but not a 32-bit float.
    static RevenueValues Read(const Orlo::Core::ParamDict* parameters);
};

}  // namespace Orlo::Analytics::Providers
