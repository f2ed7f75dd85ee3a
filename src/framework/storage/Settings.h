#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Value.h"

namespace Orlo::Core {

// Deployment settings: service identifiers, keys and salts that the build carries as built-in
// defaults and that a settings file (the app's --settings FILE, a JSON object) may replace.
// Values are looked up by a dotted key: "store.salt" is the member "salt" of the object "store";
// a member literally named "store.salt" at the top level matches as well.
//
// Settings hold secrets, so nothing here ever logs a value; messages name the key only.
class Settings {
public:
    // Lays the JSON object in the file over the current settings. False, with the reason in
    // `error` when given, if the file cannot be read or is not a JSON object; the current settings
    // stay as they were then.
    // A settings file is a few keys; anything larger is not one (and must not fill the memory).
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    static bool LoadFile(const std::filesystem::path& file, std::string* error = nullptr);
    static bool LoadText(std::string_view json, std::string* error = nullptr);

    // The value under the dotted key, or nullptr.
    static const Platform::Json::Value* Find(std::string_view key);
    static bool Has(std::string_view key) { return Find(key) != nullptr; }

    // The setting, or the built-in default when it is absent or of another kind (a wrong kind is
    // reported once per key, without the value).
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static std::int64_t GetInt(std::string_view key, std::int64_t defaultValue);
    static double GetDouble(std::string_view key, double defaultValue);
    static bool GetBool(std::string_view key, bool defaultValue);

    // Sets one top-level entry (command-line overrides, tests).
    static void Set(std::string key, Platform::Json::Value value);
    // Back to the built-in defaults only.
    static void Clear();
};

}  // namespace Orlo::Core
