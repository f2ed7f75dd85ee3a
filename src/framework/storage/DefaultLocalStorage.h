#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/storage/LocalStorage.h"
#include "framework/storage/PreferencesFile.h"

namespace Orlo::Core {

// A store over the device's stored preferences: every value is its own preference, and a registry
// of the keys with their types ("key:type" joined with ",") is kept in the preference "__KEYS".
// The factory never makes one; it is here for tools and for migrating old installations.
class DefaultLocalStorage : public LocalStorage {
public:
    static inline const std::string _KEYS_KEY = "__KEYS";
    static inline const std::string TYPE_LONG = "long";

    // Over the default preferences of the data folder, or over the given ones.
    explicit DefaultLocalStorage(const std::string& productName);
    DefaultLocalStorage(const std::string& productName, PreferencesFile& preferences);

    std::int32_t GetInt(std::string_view key) const override;
    float GetFloat(std::string_view key) const override;
    // Longs are kept as 32-bit integer preferences.
    std::int64_t GetLong(std::string_view key) const override;
    // The empty text for an absent key.
    std::optional<std::string> GetString(std::string_view key) const override;

    // Each registers the key with its type, writes the preference and saves. A refused value
    // raises PreferenceError("Could not store preference value"); SetLong of a value outside the
    // 32-bit range raises StorageConversionError.
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetLong(std::string_view key, std::int64_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::optional<std::string> value) override;
    // Writes (and saves) a text preference without registering its key.
    void SetStringWithoutKey(std::string_view key, std::string_view value);

    void Initialize(const std::string&) override {}
    bool HasKey(std::string_view key) const override;
    void Save() override;
    bool ValidateStorage() override { return true; }
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // Every registered key of type int, float or string that still exists (longs are left out).
    StorageMap GetSerializedData() const override;
    StorageMap GetSerializedDataForHash() const override { return StorageMap(); }

    const std::vector<std::pair<std::string, std::string>>& Keys() const noexcept { return _KEYS; }

private:
    void Register(std::string_view key, const std::string& type);
    void WriteRegistry();

    PreferencesFile& preferences_;
    std::vector<std::pair<std::string, std::string>> _KEYS;
};

}  // namespace Orlo::Core
