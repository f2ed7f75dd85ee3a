/*
 * Converts JSON values to XML and back by recursion, one element per value. Write builds a pugixml
 * tree through WriteValue and serialises it; Read parses the text with Load and rebuilds the value
 * through ReadValue, while ReadTypeName looks only at the root's type attribute. The element names
 * and text forms chosen in WriteValue must match those ReadValue accepts. Writing reports
 * excessive depth with an XmlError, while the reading side answers nullopt.
 */
#include "platform/xml/XmlDocument.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/json/DoubleText.h"
#include "platform/json/Writer.h"

namespace Platform::Xml {

namespace {

// Bounds the recursion of both WriteValue and ReadValue. The root is depth 0 and the test is
// greater-than, so 513 nested levels pass and the next one fails.
constexpr int kMaxDepth = 512;

// Non-finite values get fixed names that ParseDouble matches before it tries DoubleText::Parse;
// the two functions must change together.
std::string ExactDouble(double d) {
    if (std::isnan(d)) {
        return "NaN";
    }
    if (std::isinf(d)) {
        return d > 0 ? "Infinity" : "-Infinity";
    }
    return DoubleText::Shortest(d);
}

void WriteValue(pugi::xml_node parent, const Json::Value& value, const char* key, int depth) {
    if (depth > kMaxDepth) {
        throw XmlError("document nested too deeply");
    }
    const char* name = "Null";
    switch (value.GetKind()) {
        case Json::Kind::Null:
            name = "Null";
            break;
        case Json::Kind::Bool:
            name = "Bool";
            break;
        case Json::Kind::Int:
            name = "Int";
            break;
        case Json::Kind::Double:
            // The element name carries the single-precision flag, so ReadValue can rebuild a Float
            // rather than a Double.
            name = value.IsSingle() ? "Float" : "Double";
            break;
        case Json::Kind::String:
            name = "String";
            break;
        case Json::Kind::Array:
            name = "Array";
            break;
        case Json::Kind::Object:
            name = "Object";
            break;
    }
    pugi::xml_node node = parent.append_child(name);
    // Object members pass a key; the root and array elements pass null. An empty key still gets
    // its attribute, because ReadValue rejects a member without one.
    if (key != nullptr) {
        node.append_attribute("key").set_value(key);
    }
    switch (value.GetKind()) {
        case Json::Kind::Null:
            break;
        case Json::Kind::Bool:
            node.text().set(value.AsBool() ? "True" : "False");
            break;
        case Json::Kind::Int:
            node.text().set(std::to_string(value.AsInt()).c_str());
            break;
        case Json::Kind::Double:
            node.text().set(ExactDouble(value.AsDouble()).c_str());
            break;
        case Json::Kind::String:
            // A text with leading/trailing blanks or line breaks still reads back byte for byte:
            // the reader takes the node's text exactly, without trimming.
            node.append_child(pugi::node_pcdata).set_value(value.AsString().c_str());
            break;
        case Json::Kind::Array:
            for (const auto& element : value.Elements()) {
                WriteValue(node, element, nullptr, depth + 1);
            }
            break;
        case Json::Kind::Object:
            for (const auto& [memberKey, member] : value.Members()) {
                WriteValue(node, member, memberKey.c_str(), depth + 1);
            }
            break;
    }
}

std::optional<double> ParseDouble(std::string_view text) {
    if (text == "NaN")
        return std::nan("");
    if (text == "Infinity")
        return HUGE_VAL;
    if (text == "-Infinity")
        return -HUGE_VAL;
    return DoubleText::Parse(text);
}

std::optional<Json::Value> ReadValue(const pugi::xml_node& node, int depth) {
    // Too much depth gives nullopt here, not the exception WriteValue throws. Each level passes
    // nullopt up, so one bad child rejects the whole document.
    if (depth > kMaxDepth) {
        return std::nullopt;
    }
    const std::string_view name = node.name();
    // child_value gives the first text child, or an empty string if there is none, so a String
    // element without content reads as an empty text.
    const std::string_view text = node.child_value();
    if (name == "Null") {
        return Json::Value();
    }
    if (name == "Bool") {
        if (text == "True")
            return Json::Value(true);
        if (text == "False")
            return Json::Value(false);
        return std::nullopt;
    }
    if (name == "Int") {
        std::int64_t i = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), i);
        // from_chars stops at the first character it cannot use, so the end pointer must be
        // checked too: 12x parses as 12 with x left over and is rejected, as are overflow and
        // empty text.
        if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
            return std::nullopt;
        }
        return Json::Value(static_cast<long long>(i));
    }
    if (name == "Double" || name == "Float") {
        const auto d = ParseDouble(text);
        if (!d) {
            return std::nullopt;
        }
        return name == "Float" ? Json::Value::Float(static_cast<float>(*d)) : Json::Value(*d);
    }
    if (name == "String") {
        return Json::Value(std::string(text));
    }
    if (name == "Array") {
        Json::Value array = Json::Value::Array();
        for (const auto& child : node.children()) {
            // Non-element nodes are passed over: parse_ws_pcdata_single keeps a blank text that is
            // the only child, so an Array holding just a line break still reads as empty.
            if (child.type() != pugi::node_element) {
                continue;
            }
            auto element = ReadValue(child, depth + 1);
            if (!element) {
                return std::nullopt;
            }
            array.Push(*element);
        }
        return array;
    }
    if (name == "Object") {
        Json::Value object = Json::Value::Object();
        for (const auto& child : node.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            const auto key = child.attribute("key");
            if (!key) {
                return std::nullopt;
            }
            auto member = ReadValue(child, depth + 1);
            if (!member) {
                return std::nullopt;
            }
            object.Set(key.value(), *member);
        }
        return object;
    }
    return std::nullopt;
}

bool Load(pugi::xml_document& doc, std::string_view text) {
    // Only the predefined and numeric escapes, no line-ending rewriting and a blank-only text
    // kept as it is, so texts keep their bytes; pugixml never loads external entities.
    const unsigned flags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata_single;
    // load_buffer parses its own copy, so the view need not outlive the call or end in a null.
    const auto result = doc.load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
    return static_cast<bool>(result);
}

}  // namespace

std::string Write(const Json::Value& value, std::string_view typeName) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value("1.0");
    decl.append_attribute("encoding").set_value("utf-8");
    WriteValue(doc, value, nullptr, 0);
    if (!typeName.empty()) {
        // Done after WriteValue because document_element needs the root to exist. The view is
        // copied into a string since set_value takes a null-terminated text.
        doc.document_element().append_attribute("type").set_value(std::string(typeName).c_str());
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

std::optional<Json::Value> Read(std::string_view text) {
    pugi::xml_document doc;
    if (!Load(doc, text)) {
        return std::nullopt;
    }
    const auto root = doc.document_element();
    if (!root) {
        return std::nullopt;
    }
    return ReadValue(root, 0);
}

std::optional<std::string> ReadTypeName(std::string_view text) {
    pugi::xml_document doc;
    if (!Load(doc, text)) {
        return std::nullopt;
    }
    // An empty name is none, as Write records none for it (a "&#x0;" reads as empty too).
    const auto type = doc.document_element().attribute("type");
    if (!type || *type.value() == '\0') {
        return std::nullopt;
    }
    return std::string(type.value());
}

}  // namespace Platform::Xml
