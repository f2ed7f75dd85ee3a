/*
 * Checks a settings document against a list of rules and describes the first problem in words. The
 * builder methods each append one rule and return the schema, so calls can be chained; all rules
 * must be added before checking, since a key without a rule is an error. CheckFile reads and
 * parses a file and passes it to Check, which walks nested objects through CheckMembers and tests
 * each known value in CheckValue. Nothing is stored in Settings here.
 */
#include "framework/storage/SettingsSchema.h"

#include <fmt/format.h>

#include <cmath>

#include "framework/storage/Settings.h"
#include "platform/files/Files.h"
#include "platform/json/Reader.h"
#include "platform/json/Utf8.h"
#include "platform/json/Value.h"

namespace Orlo::Core {
namespace {

using Platform::Json::Value;

std::string NumberText(double v) {
    return fmt::format("{}", v);
}

bool IsHttpAddress(std::string_view text) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (text.size() > scheme.size() && text.substr(0, scheme.size()) == scheme) {
            return true;
        }
    }
    return false;
}

// Whole numbers are tested before numbers in general, so that the more exact name is used in the
// message.
const char* KindName(const Value& v) {
    if (v.IsNull()) {
        return "null";
    }
    if (v.IsBool()) {
        return "true/false";
    }
    if (v.IsInt()) {
        return "a whole number";
    }
    if (v.IsNumber()) {
        return "a number";
    }
    if (v.IsString()) {
        return "a text";
    }
    return v.IsArray() ? "a list" : "an object";
}

}  // namespace

// Lengths are stored as double because a rule has one min and max pair, shared by text lengths and
// number ranges.
SettingsSchema& SettingsSchema::Text(std::string key, std::size_t minLength, std::size_t maxLength,
                                     std::string allowed) {
    rules_.push_back({std::move(key),
                      Kind::Text,
                      static_cast<double>(minLength),
                      static_cast<double>(maxLength),
                      false,
                      std::move(allowed),
                      {}});
    return *this;
}

// The minimum length carries the choice: 0 lets "" through the length check, 1 refuses it.
// CheckValue then skips the address test for an empty text.
SettingsSchema& SettingsSchema::HttpAddress(std::string key, bool mayBeEmpty) {
    rules_.push_back(
        {std::move(key),
         Kind::Text,
         mayBeEmpty ? 0.0 : 1.0,
         2048.0,
         true,
         mayBeEmpty ? "an http:// or https:// address, or \"\" for none" : "an http:// or https:// address",
         {}});
    return *this;
}

// CheckValue calls the form last, so it only sees valid UTF-8 of 1 to 2048 characters without
// control characters.
SettingsSchema& SettingsSchema::TextOfForm(std::string key, std::function<bool(std::string_view)> form,
                                           std::string allowed) {
    rules_.push_back({std::move(key), Kind::Text, 1.0, 2048.0, false, std::move(allowed), std::move(form)});
    return *this;
}

// The allowed range is also written into the message text here, so the bounds and the wording
// cannot drift apart.
SettingsSchema& SettingsSchema::Integer(std::string key, std::int64_t min, std::int64_t max) {
    rules_.push_back({std::move(key),
                      Kind::Integer,
                      static_cast<double>(min),
                      static_cast<double>(max),
                      false,
                      fmt::format("a whole number from {} to {}", min, max),
                      {}});
    return *this;
}

SettingsSchema& SettingsSchema::Number(std::string key, double min, double max) {
    rules_.push_back({std::move(key),
                      Kind::Number,
                      min,
                      max,
                      false,
                      fmt::format("a number from {} to {}", NumberText(min), NumberText(max)),
                      {}});
    return *this;
}

SettingsSchema& SettingsSchema::Bool(std::string key) {
    rules_.push_back({std::move(key), Kind::Bool, 0, 0, false, "true or false", {}});
    return *this;
}

// The first rule with the key wins, so a second rule for the same key has no effect. The pointer
// leads into rules_ and may become invalid when another rule is added.
const SettingsSchema::Rule* SettingsSchema::Find(std::string_view key) const {
    for (const auto& rule : rules_) {
        if (rule.key == key) {
            return &rule;
        }
    }
    return nullptr;
}

// Tells whether path names an object that contains known settings. With a rule "store.salt", the
// path "store" qualifies because a dot follows it; "sto" does not, because the next character is
// "r".
bool SettingsSchema::IsPrefix(std::string_view path) const {
    for (const auto& rule : rules_) {
        if (rule.key.size() > path.size() && rule.key.compare(0, path.size(), path) == 0 &&
            rule.key[path.size()] == '.') {
            return true;
        }
    }
    return false;
}

std::optional<std::string> SettingsSchema::CheckValue(const Rule& rule, const Value& value) const {
    // Builds messages such as "setting 'volume' must be a whole number from 0 to 10 (found 12)".
    // Callers pass only a description as the found part, and for texts that must never include the
    // value.
    const auto wrong = [&](const std::string& found) {
        return fmt::format("setting '{}' must be {} ({})", rule.key, rule.allowed, found);
    };
    switch (rule.kind) {
        case Kind::Bool:
            if (!value.IsBool()) {
                return wrong(std::string("found ") + KindName(value));
            }
            return std::nullopt;
        case Kind::Integer:
        case Kind::Number: {
            // A Number rule takes whole numbers as well, while an Integer rule takes nothing else.
            if (!value.IsNumber() || (rule.kind == Kind::Integer && !value.IsInt())) {
                return wrong(std::string("found ") + KindName(value));
            }
            const double v = value.AsDouble();
            // NaN compares false with both bounds and would pass the range test alone, so
            // finiteness is tested first. Both bounds are themselves allowed.
            if (!std::isfinite(v) || v < rule.min || v > rule.max) {
                return wrong("found " + (value.IsInt() ? std::to_string(value.AsInt()) : NumberText(v)));
            }
            return std::nullopt;
        }
        case Kind::Text: {
            if (!value.IsString()) {
                return wrong(std::string("found ") + KindName(value));
            }
            // Texts may be secrets: say how long, never what.
            const std::string& text = value.AsString();
            if (!Platform::Json::IsValidUtf8(text)) {
                return wrong("found a text that is not UTF-8");
            }
            // A line break in a value could forge a log line or a header further on.
            if (Platform::Json::HasControlCharacter(text)) {
                return wrong("found a text with a control character");
            }
            const std::size_t characters = Platform::Json::CountCharacters(text);
            // The length is counted in characters, not bytes, so a letter that takes two bytes in
            // UTF-8 counts once.
            if (static_cast<double>(characters) < rule.min || static_cast<double>(characters) > rule.max) {
                return wrong(fmt::format("found a text of {} characters", characters));
            }
            if (rule.httpAddress && !text.empty() && !IsHttpAddress(text)) {
                return wrong("found a text that is not such an address");
            }
            // Rules added by the other builders carry an empty function, which tests as false;
            // calling it would throw.
            if (rule.form && !rule.form(text)) {
                return wrong("found a text of another form");
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Walks the document depth first and stops at the first problem. For {"store": {"salt": "x"}} the
// path is first "store", which has no rule of its own but is a prefix, so the call repeats inside
// with the path "store.salt". A top-level member literally named "store.salt" gives the same path
// and meets the same rule.
std::optional<std::string> SettingsSchema::CheckMembers(const Value& object,
                                                        const std::string& prefix) const {
    for (const auto& [key, value] : object.Members()) {
        const std::string path = prefix.empty() ? key : prefix + "." + key;
        // A rule for the exact path is tried before descending, so an object given where a single
        // value belongs is reported as a wrong kind, not searched for members.
        if (const Rule* rule = Find(path)) {
            if (auto error = CheckValue(*rule, value)) {
                return error;
            }
        } else if (value.IsObject() && IsPrefix(path)) {
            if (auto error = CheckMembers(value, path)) {
                return error;
            }
        } else {
            // This branch also catches a plain value where a group belongs, such as a number under
            // "store". The message lists every known key so that a misspelled name can be
            // corrected from it.
            std::string known;
            for (const auto& r : rules_) {
                known += known.empty() ? r.key : ", " + r.key;
            }
            return fmt::format("'{}' is not a setting of this game (known settings: {})", path, known);
        }
    }
    return std::nullopt;
}

std::optional<std::string> SettingsSchema::Check(const Value& document) const {
    if (!document.IsObject()) {
        return "the settings must be a JSON object";
    }
    return CheckMembers(document, "");
}

// Uses the same size limit and the same lenient parser as Settings::LoadFile, so the check and the
// load agree on which files can be read. A change to either in one place must be made in the
// other.
bool SettingsSchema::CheckFile(const std::filesystem::path& file, std::string* error) const {
    const auto fail = [&](std::string message) {
        if (error != nullptr) {
            *error = std::move(message);
        }
        return false;
    };
    std::string reason;
    const auto text = Platform::Files::ReadBoundedFile(file, Settings::kMaxFileBytes, &reason);
    if (!text) {
        return fail("the settings file " + file.string() + " " + reason);
    }
    const auto parsed = Platform::Json::ParseLenient(*text);
    if (!parsed) {
        return fail(file.string() + ": the settings are not valid JSON");
    }
    if (auto problem = Check(*parsed)) {
        return fail(file.string() + ": " + *problem);
    }
    return true;
}

}  // namespace Orlo::Core
