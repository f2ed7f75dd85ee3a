#include "framework/util/CatalogueKinds.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace Orlo::Util {

namespace {

using Platform::Json::Value;

bool FitsFloat(double d) {
    return d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max();
}

bool FitsInt32(std::int64_t i) {
    return i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max();
}

// One model of what a list's elements may hold, merged from every packaged element: an object
// takes the members of all of them; a member whose kind differs between elements is left unchecked
// (null).
Value MergedElement(const Value& list) {
    Value merged;
    bool first = true;
    for (const Value& element : list.Elements()) {
        if (first) {
            merged = element.IsObject() ? Value::Object() : element;
            first = false;
        }
        if (!element.IsObject() || !merged.IsObject()) {
            if (element.GetKind() != merged.GetKind()) {
                return Value();
            }
            continue;
        }
        for (const auto& [key, value] : element.Members()) {
            const Value* known = merged.Find(key);
            if (known == nullptr) {
                merged.Set(key, value);
            } else if (!known->IsNull() && known->GetKind() != value.GetKind() &&
                       !(known->IsNumber() && value.IsNumber())) {
                merged.Set(key, Value());
            }
        }
    }
    return merged;
}

std::optional<std::string> Mismatch(const Value& copy, const Value& model, const std::string& where) {
    const auto wrong = [&]() -> std::optional<std::string> {
        return where.empty() ? "the top level" : where;
    };
    switch (model.GetKind()) {
        case Platform::Json::Kind::Null:
            return std::nullopt;  // nothing known to check against
        case Platform::Json::Kind::Bool:
            return copy.IsBool() ? std::nullopt : wrong();
        case Platform::Json::Kind::Int:
            // Items read whole numbers as 32-bit integers unless the packaged one is wider.
            return copy.IsInt() && (FitsInt32(copy.AsInt()) || !FitsInt32(model.AsInt())) ? std::nullopt
                                                                                          : wrong();
        case Platform::Json::Kind::Double:
            // Fractions are read as 32-bit floats unless the packaged one is wider.
            return copy.IsNumber() && (FitsFloat(copy.AsDouble()) || !FitsFloat(model.AsDouble()))
                       ? std::nullopt
                       : wrong();
        case Platform::Json::Kind::String:
            return copy.IsString() ? std::nullopt : wrong();
        case Platform::Json::Kind::Array: {
            if (!copy.IsArray()) {
                return wrong();
            }
            if (model.Empty()) {
                return std::nullopt;
            }
            const Value element = MergedElement(model);
            for (std::size_t i = 0; i < copy.Size(); ++i) {
                const Value& item = copy.At(i);
                // The lists' readers leave out elements of another kind (a text among the items).
                if (item.GetKind() != element.GetKind() && !(item.IsNumber() && element.IsNumber())) {
                    continue;
                }
                if (auto found = Mismatch(item, element, where + "[" + std::to_string(i) + "]")) {
                    return found;
                }
            }
            return std::nullopt;
        }
        case Platform::Json::Kind::Object: {
            if (!copy.IsObject()) {
                return wrong();
            }
            for (const auto& [key, value] : copy.Members()) {
                if (const Value* known = model.Find(key)) {
                    if (auto found = Mismatch(value, *known, where.empty() ? key : where + "." + key)) {
                        return found;
                    }
                }
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CatalogueKinds::FirstMismatch(const Value& copy, const Value& packaged) {
    return Mismatch(copy, packaged, "");
}

}  // namespace Orlo::Util
