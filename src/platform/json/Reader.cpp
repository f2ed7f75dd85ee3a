#include "platform/json/Reader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/json/Utf8.h"

namespace Platform::Json {
namespace {

// Builds our own values from the reader's events. The reader itself is iterative, and so is this
// builder (an explicit stack), so deep texts cannot overflow the call stack.
class Builder : public nlohmann::json_sax<nlohmann::json> {
public:
    bool null() override { return Put(Value()); }
    bool boolean(bool val) override { return Put(Value(val)); }
    bool number_integer(number_integer_t val) override { return Put(Value(static_cast<std::int64_t>(val))); }
    bool number_unsigned(number_unsigned_t val) override {
        if (val > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
            return Put(Value(static_cast<double>(val)));
        }
        return Put(Value(static_cast<std::int64_t>(val)));
    }
    bool number_float(number_float_t val, const string_t& /*text*/) override { return Put(Value(val)); }
    bool string(string_t& val) override { return Put(Value(std::move(val))); }
    bool binary(binary_t& /*val*/) override { return false; }

    bool start_object(std::size_t /*elements*/) override { return Open(Value::Object()); }
    bool key(string_t& val) override {
        pendingKey_ = std::move(val);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t /*elements*/) override { return Open(Value::Array()); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t /*position*/, const std::string& /*last_token*/,
                     const nlohmann::detail::exception& ex) override {
        error_ = ex.what();
        return false;
    }

    Value TakeResult() { return std::move(root_); }
    const std::string& Error() const { return error_; }

private:
    bool Put(Value v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return true;
        }
        Value& top = stack_.back();
        if (top.IsArray()) {
            top.Push(std::move(v));
        } else {
            top.Set(std::move(pendingKey_), std::move(v));
            pendingKey_.clear();
        }
        return true;
    }

    bool Open(Value container) {
        if (stack_.size() >= kMaxDepth) {
            error_ = "nesting deeper than " + std::to_string(kMaxDepth);
            return false;
        }
        // The container is linked into its parent first; being shared, it fills in place.
        Value handle = container;
        Put(std::move(container));
        stack_.push_back(std::move(handle));
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }

    Value root_;
    std::vector<Value> stack_;
    std::string pendingKey_;
    std::string error_;
};

bool Parse(std::string_view text, Value& out, std::string& error) {
    text = StripBom(text);
    // The reader would take a NUL byte for the end of the text and ignore what follows; JSON
    // allows none anywhere (not even inside a text), so the whole text is invalid.
    if (text.find('\0') != std::string_view::npos) {
        error = "NUL byte in JSON text";
        return false;
    }
    std::string repaired;
    if (!IsValidUtf8(text)) {
        repaired = RepairUtf8(text);
        text = repaired;
    }
    Builder builder;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(begin, end, &builder, nlohmann::json::input_format_t::json,
                                       /*strict=*/true, /*ignore_comments=*/false);
    } catch (const std::exception& ex) {
        error = ex.what();
        return false;
    }
    if (!ok) {
        error = builder.Error().empty() ? "invalid JSON" : builder.Error();
        return false;
    }
    out = builder.TakeResult();
    return true;
}

}  // namespace

ParseError::ParseError(std::string detail)
    : std::runtime_error("Invalid JSON string"), detail_(std::move(detail)) {}

Value ParseStrict(std::string_view text) {
    Value out;
    std::string error;
    if (!Parse(text, out, error)) {
        throw ParseError(std::move(error));
    }
    return out;
}

std::optional<Value> ParseLenient(std::string_view text) {
    Value out;
    std::string error;
    if (!Parse(text, out, error)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace Platform::Json
