#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Value.h"

namespace Orlo::Core {

// The settings a program knows, each with the kind and range of value it accepts, so a settings
// file is checked as a whole before anything runs: an unknown key (a typo would silently leave
// the built-in value in force) or a value out of range gets one message that says what was wrong
// and what is allowed. Messages never repeat a text value: settings hold keys and salts.
class SettingsSchema {
public:
    enum class Kind { Text, Integer, Number, Bool };

    struct Rule {
        std::string key;  // dotted, as Settings looks it up
        Kind kind = Kind::Text;
        double min = 0;  // numbers: inclusive range; texts: length range in characters
        double max = 0;
        bool httpAddress = false;  // texts: an http:// or https:// address (or empty when min is 0)
        std::string allowed;       // what is allowed, in words, for the message
        std::function<bool(std::string_view)> form;  // texts: a further check of the form
    };

    SettingsSchema& Text(std::string key, std::size_t minLength, std::size_t maxLength, std::string allowed);
    SettingsSchema& HttpAddress(std::string key, bool mayBeEmpty);
    SettingsSchema& TextOfForm(std::string key, std::function<bool(std::string_view)> form,
                               std::string allowed);
    SettingsSchema& Integer(std::string key, std::int64_t min, std::int64_t max);
    SettingsSchema& Number(std::string key, double min, double max);
    SettingsSchema& Bool(std::string key);

    const std::vector<Rule>& Rules() const { return rules_; }
    const Rule* Find(std::string_view key) const;

    // Nothing when every member of the document is a known setting with an allowed value;
    // otherwise the message for the first one that is not.
    std::optional<std::string> Check(const Platform::Json::Value& document) const;
    // The same for a settings file (read and parsed as Settings::LoadFile does). False with the
    // message in `error`.
    bool CheckFile(const std::filesystem::path& file, std::string* error) const;

private:
    std::optional<std::string> CheckValue(const Rule& rule, const Platform::Json::Value& value) const;
    std::optional<std::string> CheckMembers(const Platform::Json::Value& object,
                                            const std::string& prefix) const;
    bool IsPrefix(std::string_view path) const;

    std::vector<Rule> rules_;
};

}  // namespace Orlo::Core
