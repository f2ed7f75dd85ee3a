#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/json/Value.h"

// Documents stored as XML. Any JSON value maps to one element per value, named after its
// kind, object members carrying their key as an attribute:
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <Object type="Card">
//     <String key="id">CDID_1</String>
//     <Int key="weight">120</Int>
//     <Array key="tags"><Bool>True</Bool><Null /></Array>
//   </Object>
//
// Reading gives back exactly the value that was written (numbers keep their kind and every
// digit, texts keep their bytes).
namespace Platform::Xml {

class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The XML text of a value; typeName, when not empty, is recorded on the root element.
std::string Write(const Json::Value& value, std::string_view typeName = {});

// The value of an XML text in the layout above; nullopt for text that is not well-formed
// XML or not in that layout.
std::optional<Json::Value> Read(std::string_view text);

// The type name recorded on the root element, if any.
std::optional<std::string> ReadTypeName(std::string_view text);

}  // namespace Platform::Xml
