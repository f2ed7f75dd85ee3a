#pragma once

#include <array>
#include <compare>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/clock/DateTime.h"
#include "platform/json/Value.h"
#include "platform/random/Random.h"

namespace Orlo {

// A document is a JSON object value. Being a shared handle, two holders of one document see each
// other's changes. A null value stands for "no document" (an empty reference).
using Document = Platform::Json::Value;

}  // namespace Orlo

// The framework's static utility class: time stamps, list helpers, the SHA-1 text digest and the
// JSON document loaders and savers. (More of the class lives in the other files of this folder.)
namespace Orlo::Util {

// Raised when valid JSON text holds something other than an object at its top level.
class JsonNotAnObjectError : public std::runtime_error {
public:
    JsonNotAnObjectError() : std::runtime_error("JSON text is not an object") {}
};

// Raised when a required sequence or operand is an empty reference.
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& what) : std::invalid_argument(what) {}
};

// A text-to-text transform applied to a whole file or resource text (encoding, obscuring).
// An empty function means "none given".
using TextCodec = std::function<std::string(std::string_view)>;
// The identity transform.
extern const TextCodec JSON_ENCODER_DECODER;

// ---- time stamps -------------------------------------------------------------------------------

// Whole seconds since 1970-01-01 00:00:00 UTC, now (the engine's clock).
std::int64_t CurrentUTCTimestamp();
// Whole seconds (truncated) from 1970-01-01 00:00:00 to the date-time's own clock reading; a local
// date-time gives local seconds.
std::int64_t ToUnixTimestamp(const Platform::DateTime& dateTime);
// 1970-01-01 00:00:00 plus that many seconds, with no time-zone mark.
Platform::DateTime FromUnixTimestamp(std::int64_t timestamp);

// ---- lists -------------------------------------------------------------------------------------

// A new list with the same elements in shuffled order (Fisher-Yates from the end), drawn from
// `random`. The argument is not changed.
template <typename T>
std::vector<T> Shuffle(const std::vector<T>& list, Platform::Random& random) {
    std::vector<T> copy = list;
    std::size_t n = copy.size();
    while (n > 1) {
        const auto k = static_cast<std::size_t>(random.Next(static_cast<int>(n)));
        --n;
        std::swap(copy[k], copy[n]);
    }
    return copy;
}

// The same with a generator seeded with the millisecond part of the local time, so shuffles of
// equally long lists within one millisecond come out alike.
template <typename T>
std::vector<T> Shuffle(const std::vector<T>& list) {
    Platform::Random random(static_cast<std::uint64_t>(Platform::Clock::LocalMillisecond()));
    return Shuffle(list, random);
}

template <typename T, std::size_t N>
std::array<T, N> Shuffle(const std::array<T, N>& array) {
    std::vector<T> shuffled = Shuffle(std::vector<T>(array.begin(), array.end()));
    std::array<T, N> out{};
    std::move(shuffled.begin(), shuffled.end(), out.begin());
    return out;
}

// A new list of the elements for which the predicate holds, in order.
template <std::ranges::input_range R, typename Pred>
auto FilterList(const R& sequence, Pred&& predicate) {
    std::vector<std::ranges::range_value_t<R>> out;
    for (const auto& element : sequence) {
        if (predicate(element)) {
            out.push_back(element);
        }
    }
    return out;
}
// An empty reference gives a new empty list.
template <typename T, typename Pred>
std::vector<T> FilterList(const std::vector<T>* sequence, Pred&& predicate) {
    return sequence ? FilterList(*sequence, std::forward<Pred>(predicate)) : std::vector<T>{};
}

// The first element for which the predicate holds, else the empty value of the element type.
template <std::ranges::input_range R, typename Pred>
auto FirstOrDefault(const R& sequence, Pred&& predicate) {
    for (const auto& element : sequence) {
        if (predicate(element)) {
            return std::ranges::range_value_t<R>(element);
        }
    }
    return std::ranges::range_value_t<R>{};
}
// The first element, else the empty value.
template <std::ranges::input_range R>
auto FirstOrDefault(const R& sequence) {
    return FirstOrDefault(sequence, [](const auto&) { return true; });
}
// An empty reference given as the sequence is an error.
template <typename T, typename Pred>
T FirstOrDefault(const std::vector<T>* sequence, Pred&& predicate) {
    if (sequence == nullptr) {
        throw ArgumentNullError("FirstOrDefault: sequence is an empty reference");
    }
    return FirstOrDefault(*sequence, std::forward<Pred>(predicate));
}

namespace detail {
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
int CompareFields(const T& a, const T& b) {
    if constexpr (IsOptional<T>::value) {
        // The first operand's own comparison: an empty first operand cannot compare; an empty
        // second operand orders before any value.
        if (!a) {
            throw ArgumentNullError("comparison of an empty field");
        }
        if (!b) {
            return 1;
        }
        return CompareFields(*a, *b);
    } else {
        const auto order = a <=> b;
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
}
}  // namespace detail

// A comparison for sorting: negative, zero or positive as the first object's field is smaller,
// equal or larger than the second's. Sort with e.g.
//   std::stable_sort(v.begin(), v.end(), [&](auto& a, auto& b) { return cmp(a, b) < 0; });
template <typename TObj, typename Selector>
std::function<int(const TObj&, const TObj&)> GetComparisonAscending(Selector fieldSelector) {
    return [fieldSelector](const TObj& a, const TObj& b) {
        return detail::CompareFields(fieldSelector(a), fieldSelector(b));
    };
}
template <typename TObj, typename Selector>
std::function<int(const TObj&, const TObj&)> GetComparisonDescending(Selector fieldSelector) {
    return [fieldSelector](const TObj& a, const TObj& b) {
        return detail::CompareFields(fieldSelector(b), fieldSelector(a));
    };
}

// True when some text equals the value exactly (ordinal, case-sensitive); false for an empty
// reference array. In the optional form an empty reference equals an empty reference.
bool Contains(const std::vector<std::string>* texts, std::string_view value);
bool Contains(const std::vector<std::optional<std::string>>* texts, const std::optional<std::string>& value);

// True when some element's equality test with the value holds. Elements that are empty
// references (null smart pointers, empty optionals) cannot run their own test: an error.
template <std::ranges::input_range R, typename T>
requires(!std::is_pointer_v<R>) bool Contains(const R& sequence, const T& value) {
    for (const auto& element : sequence) {
        using E = std::remove_cvref_t<decltype(element)>;
        if constexpr (detail::IsOptional<E>::value || std::is_pointer_v<E> ||
                      requires { typename E::element_type; }) {
            if (!element) {
                throw ArgumentNullError("Contains: an element is an empty reference");
            }
        }
        if (element == value) {
            return true;
        }
    }
    return false;
}

// SHA-1 of the text's ASCII form (every character above 127 becomes "?"), as 40 lower-case hex
// digits.
std::string SHA1Encode(std::string_view plainText);

// ---- JSON documents ----------------------------------------------------------------------------

// Parses strictly: an empty reference gives no document; invalid JSON raises
// Platform::Json::ParseError ("Invalid JSON string"); a top level that is not an object raises
// JsonNotAnObjectError.
Document DeSerializeJSON(std::optional<std::string_view> jsonStr);

// The text of the packaged text resource "name" (e.g. "HornRush/Cards"), or an empty reference.
std::optional<std::string> ReadTextFromResource(std::string_view name);

// A packaged resource as a document. Missing or empty text, or text that is not valid JSON, gives
// no document; valid JSON that is not an object raises JsonNotAnObjectError. `decode`, when
// given, is applied to the text first.
Document DeSerializeJsonDocFromResource(std::string_view name, const TextCodec& decode = {});

// A file as a document. A missing file or empty text gives no document; invalid JSON raises
// Platform::Json::ParseError; a top level that is not an object raises JsonNotAnObjectError.
Document DeSerializeJsonDocFromFile(const std::filesystem::path& path);
Document DeSerializeJsonDocFromFile(const std::filesystem::path& path, const TextCodec& decode);

// The copy of the resource under the cache folder (same relative name, no extension) when it
// holds a document whose values are of the packaged kinds (CatalogueKinds), else the packaged
// resource. A damaged cache copy, or one of other kinds, is reported once and passed over.
Document DeSerializeJsonDocFromCacheOrResource(std::string_view name, const TextCodec& decode = {});
// The same with ROT47Str as the decoder.
Document DeSerializeEncodedJsonDocFromCacheOrResource(std::string_view name);

// Writes the document's compact JSON text (through `encode`) to the file, replacing it as a whole.
// False for no document, an empty text or any failure; never raises.
bool SerializeJsonDocToFile(const std::filesystem::path& path, const Document& document);
bool SerializeJsonDocToFile(const std::filesystem::path& path, const Document& document,
                            const TextCodec& encode);
bool SerializeJsonDocToEncodedFile(const std::filesystem::path& path, const Document& document);

// ROT47: every character from "!" (33) to "~" (126) becomes 33 + ((c + 14) mod 94); everything
// else (space, control characters, every byte of a non-ASCII character) stays. Its own inverse.
std::string ROT47Str(std::string_view text);

}  // namespace Orlo::Util
