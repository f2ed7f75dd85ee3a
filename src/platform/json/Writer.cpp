/*
 * Turns a Value into compact JSON text, or into the looser text form used for typed reads. One
 * recursive function appends to a single output string, passing texts through the escaper and
 * doubles through the number formatter, and counts the depth as it goes. The depth limit also ends
 * the recursion for a container that holds itself, by throwing WriteError.
 */
#include "platform/json/Writer.h"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/json/DoubleText.h"
#include "platform/json/Reader.h"
#include "platform/json/Utf8.h"

namespace Platform::Json {
namespace {

template <typename F>
std::string FormatGeneral(F value, int digits) {
    // The special values are settled first, so the text changed below holds no letter but the
    // exponent's. WriteNumber filters out NaN and infinities itself; these words appear only
    // through FormatDouble, FormatFloat and TextForm.
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    if (value == 0) {
        return std::signbit(value) ? "-0" : "0";
    }
    // Widening a float to double is exact but exposes its error: 0.1f becomes
    // 0.100000001490116..., and asking for 7 digits brings it back to 0.1.
    std::string out = DoubleText::General(static_cast<double>(value), digits);
    // The general form is "%g": keep its choice of plain or exponent form, with a capital E.
    for (char& c : out) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return out;
}

void WriteString(const std::string& s, std::string& out) {
    std::string repaired;
    // Points at the original, so a well-formed text is written without a copy.
    const std::string* text = &s;
    if (!IsValidUtf8(s)) {
        repaired = RepairUtf8(s);
        text = &repaired;
    }
    out.push_back('"');
    for (char c : *text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out.push_back(kHex[(c >> 4) & 0xF]);
                    out.push_back(kHex[c & 0xF]);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

void WriteNumber(const Value& v, std::string& out) {
    const double d = v.AsDouble();
    if (!std::isfinite(d)) {
        out += "null";
    } else if (v.IsSingle()) {
        out += FormatFloat(static_cast<float>(d));
    } else {
        out += FormatDouble(d);
    }
}

void WriteValue(const Value& v, std::string& out, std::size_t depth) {
    switch (v.GetKind()) {
        case Kind::Null:
            out += "null";
            return;
        case Kind::Bool:
            out += v.AsBool() ? "true" : "false";
            return;
        case Kind::Int: {
            // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run
            // out of room and its error code needs no check.
            std::array<char, 24> buf{};
            auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v.AsInt());
            out.append(buf.data(), res.ptr);
            return;
        }
        case Kind::Double:
            WriteNumber(v, out);
            return;
        case Kind::String:
            WriteString(v.AsString(), out);
            return;
        case Kind::Array:
        case Kind::Object:
            break;
    }
    // Scalars have returned by now, so only containers count. The outermost is at depth 0, so
    // kMaxDepth nested containers are written and one more throws.
    if (depth >= kMaxDepth) {
        throw WriteError("JSON value nested deeper than " + std::to_string(kMaxDepth));
    }
    if (v.IsArray()) {
        out.push_back('[');
        bool first = true;
        for (const auto& e : v.Elements()) {
            if (!first) {
                out.push_back(',');
            }
            first = false;
            WriteValue(e, out, depth + 1);
        }
        out.push_back(']');
        return;
    }
    out.push_back('{');
    bool first = true;
    for (const auto& [key, member] : v.Members()) {
        if (!first) {
            out.push_back(',');
        }
        first = false;
        WriteString(key, out);
        out.push_back(':');
        WriteValue(member, out, depth + 1);
    }
    out.push_back('}');
}

}  // namespace

std::string FormatDouble(double value) {
    return FormatGeneral(value, 15);
}

std::string FormatFloat(float value) {
    return FormatGeneral(value, 7);
}

void WriteTo(const Value& value, std::string& out) {
    // Text is appended after whatever out already holds. If WriteError is thrown, the part written
    // so far stays in out.
    WriteValue(value, out, 0);
}

std::string Write(const Value& value) {
    std::string out;
    WriteTo(value, out);
    return out;
}

std::string TextForm(const Value& value) {
    switch (value.GetKind()) {
        case Kind::Null:
            return {};
        case Kind::Bool:
            return value.AsBool() ? "True" : "False";
        case Kind::Int:
            return std::to_string(value.AsInt());
        case Kind::Double:
            return value.IsSingle() ? FormatFloat(static_cast<float>(value.AsDouble()))
                                    : FormatDouble(value.AsDouble());
        case Kind::String:
            return value.AsString();
        case Kind::Array:
        case Kind::Object:
            // The only branch that can throw WriteError, when the container is nested too deeply.
            return Write(value);
    }
    return {};
}

}  // namespace Platform::Json
