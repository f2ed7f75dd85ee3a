#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/util/UtilErrors.h"
#include "platform/json/Value.h"

// Sequence helpers of the framework's utility class. Each builds a new list and leaves its
// input alone. The forms taking a pointer accept an empty reference where the helper has an
// answer for it (Any: false, All: true, IndexOf: -1).
namespace Orlo::Util {

namespace Detail {

template <typename F>
bool IsMissing(const F& f) {
    if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F> || requires { f == nullptr; }) {
        return f == nullptr;
    } else {
        return false;
    }
}

template <typename Range>
using ElementOf = std::remove_cvref_t<decltype(*std::begin(std::declval<Range&>()))>;

}  // namespace Detail

// A key order: negative, zero or positive as a is below, equal to or above b.
template <typename K>
using KeyComparer = std::function<int(const K&, const K&)>;

template <typename K>
int DefaultCompare(const K& a, const K& b) {
    if constexpr (std::three_way_comparable<K>) {
        const auto order = a <=> b;
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    } else {
        return a < b ? -1 : (b < a ? 1 : 0);
    }
}

template <typename Range, typename Selector>
auto Select(const Range& sequence, Selector selector) {
    using R = std::remove_cvref_t<std::invoke_result_t<Selector&, const Detail::ElementOf<Range>&>>;
    std::vector<R> out;
    for (const auto& element : sequence) {
        out.push_back(selector(element));
    }
    return out;
}

template <typename Range, typename Selector>
auto SelectMany(const Range& sequence, Selector selector) {
    using Inner = std::remove_cvref_t<std::invoke_result_t<Selector&, const Detail::ElementOf<Range>&>>;
    std::vector<Detail::ElementOf<Inner>> out;
    for (const auto& element : sequence) {
        for (auto&& item : selector(element)) {
            out.push_back(item);
        }
    }
    return out;
}

template <typename Range, typename Predicate>
bool Any(const Range* sequence, Predicate predicate) {
    if (sequence == nullptr) {
        return false;
    }
    return std::any_of(std::begin(*sequence), std::end(*sequence), predicate);
}
template <typename Range, typename Predicate>
bool Any(const Range& sequence, Predicate predicate) {
    return Any(&sequence, std::move(predicate));
}

template <typename Range, typename Predicate>
bool All(const Range* sequence, Predicate predicate) {
    if (sequence == nullptr) {
        return true;
    }
    return std::all_of(std::begin(*sequence), std::end(*sequence), predicate);
}
template <typename Range, typename Predicate>
bool All(const Range& sequence, Predicate predicate) {
    return All(&sequence, std::move(predicate));
}

template <typename Range, typename Predicate>
int Count(const Range& sequence, Predicate predicate) {
    return static_cast<int>(std::count_if(std::begin(sequence), std::end(sequence), predicate));
}

template <typename Range, typename Predicate>
int IndexOf(const Range* list, Predicate predicate) {
    if (list == nullptr) {
        return -1;
    }
    int index = 0;
    for (const auto& element : *list) {
        if (predicate(element)) {
            return index;
        }
        ++index;
    }
    return -1;
}
template <typename Range, typename Predicate>
int IndexOf(const Range& list, Predicate predicate) {
    return IndexOf(&list, std::move(predicate));
}

// The elements in order without repeats (elements compared with ==).
template <typename Range>
auto UniqueList(const Range& list) {
    std::vector<Detail::ElementOf<Range>> out;
    for (const auto& element : list) {
        if (std::find(out.begin(), out.end(), element) == out.end()) {
            out.push_back(element);
        }
    }
    return out;
}

template <typename Range, typename Action>
void ForEach(Range& sequence, Action action) {
    for (auto& element : sequence) {
        action(element);
    }
}

// The element with the largest key; of equal keys the first wins. A missing source,
// selector or comparer raises ArgumentNullError naming it; an empty source raises
// InvalidOperationError("Sequence contains no elements").
template <typename Range, typename Selector, typename Comparer>
const Detail::ElementOf<Range>& MaxBy(const Range* source, const Selector& selector,
                                      const Comparer& comparer) {
    if (source == nullptr) {
        throw ArgumentNullError(MissingArgumentMessage("source"));
    }
    if (Detail::IsMissing(selector)) {
        throw ArgumentNullError(MissingArgumentMessage("selector"));
    }
    if (Detail::IsMissing(comparer)) {
        throw ArgumentNullError(MissingArgumentMessage("comparer"));
    }
    auto it = std::begin(*source);
    const auto end = std::end(*source);
    if (it == end) {
        throw InvalidOperationError("Sequence contains no elements");
    }
    auto best = it;
    auto bestKey = std::invoke(selector, *it);
    for (++it; it != end; ++it) {
        auto key = std::invoke(selector, *it);
        if (std::invoke(comparer, key, bestKey) > 0) {
            best = it;
            bestKey = std::move(key);
        }
    }
    return *best;
}
template <typename Range, typename Selector>
const Detail::ElementOf<Range>& MaxBy(const Range* source, const Selector& selector) {
    using K = std::remove_cvref_t<std::invoke_result_t<const Selector&, const Detail::ElementOf<Range>&>>;
    return MaxBy(source, selector, &DefaultCompare<K>);
}
template <typename Range, typename Selector, typename Comparer>
const Detail::ElementOf<Range>& MaxBy(const Range& source, const Selector& selector,
                                      const Comparer& comparer) {
    return MaxBy(&source, selector, comparer);
}
template <typename Range, typename Selector>
const Detail::ElementOf<Range>& MaxBy(const Range& source, const Selector& selector) {
    return MaxBy(&source, selector);
}

// Grows the array by one, the item last.
template <typename T>
void AddElementToArray(std::vector<T>& array, T item) {
    array.push_back(std::move(item));
}

// The elements of a JSON array as T (std::string, std::int64_t, int, double, float, bool or
// Platform::Json::Value). Null elements stay empty; an element of another kind raises
// Platform::Json::TypeError. A missing array (or a value that is not one) gives nullopt.
template <typename T>
std::optional<std::vector<std::optional<T>>> ConvertToListFromJsonArray(const Platform::Json::Value* array) {
    if (array == nullptr || !array->IsArray()) {
        return std::nullopt;
    }
    std::vector<std::optional<T>> out;
    out.reserve(array->Size());
    for (const auto& element : array->Elements()) {
        if (element.IsNull()) {
            out.emplace_back(std::nullopt);
        } else if constexpr (std::is_same_v<T, Platform::Json::Value>) {
            out.emplace_back(element);
        } else if constexpr (std::is_same_v<T, std::string>) {
            out.emplace_back(element.AsString());
        } else if constexpr (std::is_same_v<T, bool>) {
            out.emplace_back(element.AsBool());
        } else if constexpr (std::is_integral_v<T>) {
            const std::int64_t v = element.AsInt();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
                throw Platform::Json::TypeError("array element out of range");
            }
            out.emplace_back(static_cast<T>(v));
        } else {
            static_assert(std::is_floating_point_v<T>, "unsupported element type");
            out.emplace_back(static_cast<T>(element.AsDouble()));
        }
    }
    return out;
}

}  // namespace Orlo::Util
