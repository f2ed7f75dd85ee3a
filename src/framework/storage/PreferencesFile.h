#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/json/Value.h"

namespace Orlo::Core {

// The device's stored preferences: typed values (32-bit integer, float, text) under text keys, kept
// in memory and flushed to one JSON file by Save(). A key holds one type at a time; reading it as
// another type gives the caller's default. The default preferences live in the persistent data
// folder ("preferences.json").
class PreferencesFile {
public:
    // Texts beyond this many bytes in total are refused, so a runaway caller cannot grow the file
    // without bound.
    static constexpr std::size_t kMaxTextBytes = 1 << 20;

    // Reads the file if it exists; a missing or unreadable file gives empty preferences.
    explicit PreferencesFile(std::filesystem::path file);

    // The process-wide preferences in the data folder.
    static PreferencesFile& Default();

    bool HasKey(std::string_view key) const;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // False when the value is refused (texts over kMaxTextBytes, floats that are not finite);
    // nothing changes then.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file (atomically); false when it could not be written.
    bool Save();

    const std::filesystem::path& File() const noexcept { return file_; }

private:
    void Remove(std::string_view key);

    std::filesystem::path file_;
    // {"int": {...}, "float": {...}, "string": {...}}: the section says the type, so a whole float
    // such as 1 keeps being a float after a reload.
    Platform::Json::Value ints_;
    Platform::Json::Value floats_;
    Platform::Json::Value strings_;
    std::size_t textBytes_ = 0;
};

}  // namespace Orlo::Core
