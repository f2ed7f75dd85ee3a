#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/core/EnumNames.h"
#include "framework/core/IBaseModel.h"
#include "framework/core/ModelError.h"
#include "framework/core/TextNumbers.h"
#include "platform/json/Value.h"

namespace Orlo::Core {

// A model over one document (a shared JSON object): typed getters with fixed defaults for absent
// keys and fixed conversion rules. The model holds the document by reference, so models and lists
// over the same document see each other's changes. It may hold no document at all.
//
// Conversions go through the value's text form (integers in digits, doubles with 15 significant
// digits, whole numbers without fraction, booleans "True"/"False", containers as JSON): GetInt on
// 3.0 gives 3, on 2.5 raises FormatError. Failed conversions are raised, never replaced by defaults.
class BaseModel : public IBaseModel {
public:
    using Value = Platform::Json::Value;

    BaseModel() = default;
    explicit BaseModel(Document document);

    // Absent key: 0 / false / "" as listed; a model without a document raises NoDocumentError.
    void UpdateDoc(Document document) override;
    std::int32_t GetInt(std::string_view key) const override;
    std::int64_t GetLong(std::string_view key) const override;
    float GetFloat(std::string_view key) const override;
    double GetDouble(std::string_view key) const override;
    // The value must be a JSON boolean (InvalidCastError otherwise).
    bool GetBool(std::string_view key) const override;
    // The value when it is a text, else an empty reference (no conversion; none without a document).
    std::optional<std::string> GetString(std::string_view key) const override;
    // The text form of the value; NullValueError for an empty value.
    std::string GetAsString(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;
    // The text elements of an array value, in order; a new empty list otherwise.
    std::vector<std::string> GetStringList(std::string_view key) const override;
    std::uint32_t GetUInt(std::string_view key) const override;
    // Replaces or appends the key; does nothing without a document.
    void Set(std::string key, Value value) override;
    // The document itself, not a copy (null without one).
    Document GetRaw() const override;

    bool HasDocument() const noexcept { return _Record.IsObject(); }

    // Indexer read: the stored value; KeyNotFoundError for an absent key (NoDocumentError without
    // a document).
    Value operator[](std::string_view key) const;
    // Indexer write: insert or replace (NoDocumentError without a document).
    void SetItem(std::string key, Value value);

    // The value if it is of kind T, else T's empty value. T is one of bool, std::int64_t, double
    // (each giving false/0 otherwise), std::string (giving std::optional<std::string>) or
    // Platform::Json::Value (any value; null when absent).
    template <typename T>
    auto Get(std::string_view key) const;
    // Get<document>: the value when it is an object, else null.
    Document GetDocument(std::string_view key) const;
    // Get<list>: the value when it is an array, else null.
    Value GetList(std::string_view key) const;

    // GetString(key) read as a member of E by its exact name (EnumNames<E>) or its number in
    // decimal. An absent key, a non-text value or an unknown name raise EnumParseError.
    template <typename E>
    E GetEnum(std::string_view key) const;
    template <typename E, typename Names>
    E GetEnum(std::string_view key, const Names& names) const;

    // The converter applied to GetDocument(key) (null when absent or not an object).
    template <typename F>
    auto GetModel(std::string_view key, F&& converter) const -> std::invoke_result_t<F&, const Document&>;

    // GetString("id").
    std::optional<std::string> Id() const;
    // Writes the document's compact JSON text into the platform-wide store under `key`.
    void Save(std::string_view key) const;

    // The converter's result for every element of the array under `key` that is of the converter's
    // input kind In (Document = JSON objects; or bool, std::int64_t, double, std::string), in
    // order; other elements (null included) are skipped. No array, or a converter that is an empty
    // function, gives an empty reference (not an empty list).
    template <typename In = Document, typename F>
    auto GetModelListFromArray(std::string_view key, F&& converter) const
        -> std::optional<std::vector<std::invoke_result_t<F&, const In&>>>;

protected:
    const Value* FindValue(std::string_view key) const;
    const Document& RequireDocument() const;
    static std::int64_t ToInteger(const Value& value, std::int64_t min, std::int64_t max);

    Document _Record;
};

// ---- templates ---------------------------------------------------------------------------------

template <typename T>
auto BaseModel::Get(std::string_view key) const {
    const Value* v = HasDocument() ? _Record.Find(key) : nullptr;
    if constexpr (std::is_same_v<T, bool>) {
        return v && v->IsBool() ? v->AsBool() : false;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return v && v->IsInt() ? v->AsInt() : std::int64_t{0};
    } else if constexpr (std::is_same_v<T, double>) {
        return v && v->IsDouble() ? v->AsDouble() : 0.0;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v && v->IsString() ? std::optional<std::string>(v->AsString()) : std::optional<std::string>();
    } else {
        static_assert(std::is_same_v<T, Value>,
                      "Get<T>: T is bool, std::int64_t, double, std::string or Value");
        return v ? *v : Value();
    }
}

template <typename E>
E BaseModel::GetEnum(std::string_view key) const {
    return GetEnum<E>(key, EnumNames<E>::kValues);
}

template <typename E, typename Names>
E BaseModel::GetEnum(std::string_view key, const Names& names) const {
    const std::optional<std::string> text = GetString(key);
    if (!text) {
        throw EnumParseError("value of '" + std::string(key) +
                             "' is not a text naming an enumeration member");
    }
    for (const auto& [name, member] : names) {
        if (name == *text) {
            return member;
        }
    }
    // A decimal number stands for the member with that value.
    const std::string& t = *text;
    const std::size_t start = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    const bool numeric = t.size() > start && t.find_first_not_of("0123456789", start) == std::string::npos;
    if (numeric) {
        using Raw = std::underlying_type_t<E>;
        try {
            const std::int64_t n =
                TextNumbers::ParseInteger(t, static_cast<std::int64_t>(std::numeric_limits<Raw>::min()),
                                          static_cast<std::int64_t>(std::numeric_limits<Raw>::max()));
            return static_cast<E>(static_cast<Raw>(n));
        } catch (const OverflowError&) {
        }
    }
    throw EnumParseError("'" + t + "' names no member of the enumeration");
}

template <typename F>
auto BaseModel::GetModel(std::string_view key, F&& converter) const
    -> std::invoke_result_t<F&, const Document&> {
    const Document document = GetDocument(key);
    return converter(document);
}

namespace detail {
template <typename F>
bool ConverterPresent(const F& f) {
    if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F>) {
        return f != nullptr;
    } else if constexpr (requires { typename F::result_type; } && std::is_constructible_v<bool, const F&>) {
        return static_cast<bool>(f);  // std::function
    } else {
        return true;
    }
}

template <typename In>
bool IsOfKind(const Platform::Json::Value& v) {
    if constexpr (std::is_same_v<In, Document>) {
        return v.IsObject();
    } else if constexpr (std::is_same_v<In, bool>) {
        return v.IsBool();
    } else if constexpr (std::is_same_v<In, std::int64_t>) {
        return v.IsInt();
    } else if constexpr (std::is_same_v<In, double>) {
        return v.IsDouble();
    } else {
        static_assert(std::is_same_v<In, std::string>,
                      "converter input: Document, bool, std::int64_t, double or std::string");
        return v.IsString();
    }
}

template <typename In>
In As(const Platform::Json::Value& v) {
    if constexpr (std::is_same_v<In, Document>) {
        return v;
    } else if constexpr (std::is_same_v<In, bool>) {
        return v.AsBool();
    } else if constexpr (std::is_same_v<In, std::int64_t>) {
        return v.AsInt();
    } else if constexpr (std::is_same_v<In, double>) {
        return v.AsDouble();
    } else {
        return v.AsString();
    }
}
}  // namespace detail

template <typename In, typename F>
auto BaseModel::GetModelListFromArray(std::string_view key, F&& converter) const
    -> std::optional<std::vector<std::invoke_result_t<F&, const In&>>> {
    using Result = std::invoke_result_t<F&, const In&>;
    const Value array = GetList(key);
    if (array.IsNull() || !detail::ConverterPresent(converter)) {
        return std::nullopt;
    }
    std::vector<Result> out;
    out.reserve(array.Size());
    for (const Value& element : array.Elements()) {
        if (detail::IsOfKind<In>(element)) {
            out.push_back(converter(detail::As<In>(element)));
        }
    }
    return out;
}

}  // namespace Orlo::Core
