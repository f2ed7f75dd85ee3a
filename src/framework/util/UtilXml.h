#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/json/Value.h"

// Objects kept as XML files. An object goes to XML through its document: a document itself, a
// model (anything with GetRaw() returning its document) or a type with ToDocument(). It comes
// back through a constructor taking a document, or a static FromDocument(document).
// The layout is Platform::Xml's: one element per value, named after its kind.
namespace Orlo::Util {

namespace Detail {

template <typename T>
Platform::Json::Value DocumentOf(const T& obj) {
    if constexpr (std::is_same_v<T, Platform::Json::Value>) {
        return obj;
    } else if constexpr (requires { obj.ToDocument(); }) {
        return obj.ToDocument();
    } else {
        return obj.GetRaw();
    }
}

template <typename T>
T FromDocument(const Platform::Json::Value& doc) {
    if constexpr (requires { T::FromDocument(doc); }) {
        return T::FromDocument(doc);
    } else {
        return T(doc);
    }
}

}  // namespace Detail

// Writes the document's XML to the file (created or replaced, never left half written);
// false when it cannot be written.
bool SerializeDocumentToXML(const Platform::Json::Value& document, const std::filesystem::path& filePath);
// The document in an XML file; nullopt when the file is missing. Content that is not such a
// document raises FormatError.
std::optional<Platform::Json::Value> DeSerializeDocumentFromFile(const std::filesystem::path& filePath);
// The document in a packaged resource ("Folder/Name": Name.xml, else Name.txt); nullopt when
// there is none.
std::optional<Platform::Json::Value> DeSerializeDocumentFromResource(std::string_view name);
// The file at the cache folder's path directly followed by the name, when it exists; else the
// packaged resource.
std::optional<Platform::Json::Value> DeSerializeGameResourceDocument(std::string_view name);

template <typename T>
bool SerializeToXML(const T& obj, const std::filesystem::path& filePath) {
    return SerializeDocumentToXML(Detail::DocumentOf(obj), filePath);
}

template <typename T>
std::optional<T> DeSerializeFromFile(const std::filesystem::path& filePath) {
    auto doc = DeSerializeDocumentFromFile(filePath);
    return doc ? std::optional<T>(Detail::FromDocument<T>(*doc)) : std::nullopt;
}

template <typename T>
std::optional<T> DeSerializeFromResource(std::string_view name) {
    auto doc = DeSerializeDocumentFromResource(name);
    return doc ? std::optional<T>(Detail::FromDocument<T>(*doc)) : std::nullopt;
}

template <typename T>
std::optional<T> DeSerializeGameResourceObject(std::string_view name) {
    auto doc = DeSerializeGameResourceDocument(name);
    return doc ? std::optional<T>(Detail::FromDocument<T>(*doc)) : std::nullopt;
}

}  // namespace Orlo::Util
