#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "framework/containers/TextForm.h"
#include "platform/json/Writer.h"

namespace Orlo::Core::ListDetail {

template <typename T>
concept HasDocument = requires(const T& t) {
    { t.GetRaw().SameAs(t.GetRaw()) } -> std::convertible_to<bool>;
};

// Whether two list entries are the same model: models over documents are the same when they
// share the document (a model is a view of its document, so copies of one model stay the
// same model); pointers by address; anything else by ==.
template <typename T>
bool SameModel(const T& a, const T& b) {
    if constexpr (HasDocument<T>) {
        const auto da = a.GetRaw();
        const auto db = b.GetRaw();
        return da.SameAs(db) || (da.IsNull() && db.IsNull() && &a == &b);
    } else {
        return a == b;
    }
}

// The text form of one entry: its ToString(), else its document's JSON, else TextOf.
template <typename T>
std::string EntryText(const T& item) {
    if constexpr (requires { item.ToString(); }) {
        return item.ToString();
    } else if constexpr (HasDocument<T>) {
        return Platform::Json::Write(item.GetRaw());
    } else if constexpr (requires {
                             *item;
                             item == nullptr;
                         }) {
        return item == nullptr ? std::string("null") : EntryText(*item);
    } else {
        return TextOf(item);
    }
}

}  // namespace Orlo::Core::ListDetail
