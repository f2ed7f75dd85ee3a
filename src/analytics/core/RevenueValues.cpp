/*
 * Reads the purchase values out of a revenue event's parameters, filling in defaults for absent
 * ones.
 */
#include "analytics/core/RevenueValues.h"

#include "framework/core/ModelError.h"

namespace Orlo::Analytics::Providers {

namespace {

// Has three outcomes: a missing key gives the absent text, a text value is copied, and a present
// value of another type gives an empty optional.
std::optional<std::string> TextOr(const Orlo::Core::ParamDict* parameters, const char* key,
                                  const char* absent) {
    const Orlo::Core::ParamValue* value = parameters ? parameters->Find(key) : nullptr;
    if (value == nullptr) {
        return std::string(absent);
    }
    if (const auto* text = std::get_if<std::string>(value)) {
        return *text;
    }
    return std::nullopt;
}

}  // namespace

RevenueValues RevenueValues::Read(const Orlo::Core::ParamDict* parameters) {
    RevenueValues v;
    v.transactionId = TextOr(parameters, "transactionId", "NA");
    v.productId = TextOr(parameters, "prodId", "NA");
    if (const Orlo::Core::ParamValue* price = parameters ? parameters->Find("price") : nullptr) {
        // The type must match exactly: 4.99f is widened to double, while 4.99 held as a double
        // raises.
        const auto* f = std::get_if<float>(price);
        if (f == nullptr) {
            throw Orlo::Core::InvalidCastError("revenue event parameter \"price\" is not a 32-bit float");
        }
        v.price = static_cast<double>(*f);
    }
    return v;
}

}  // namespace Orlo::Analytics::Providers
