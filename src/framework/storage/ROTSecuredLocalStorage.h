#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/storage/JSONLocalStorage.h"

namespace Orlo::Core {

// The store every product uses: the JSON file obscured with ROT47, plus a hash entry "hash_key"
// (SHA-1 of the important keys' values, the salt and the device id) written on SaveWithHash.
// The hash is never checked on load; ValidateStorage compares it on request.
class ROTSecuredLocalStorage : public JSONLocalStorage {
public:
    static inline const std::string HASH_KEY = "hash_key";
    // Setting that replaces the built-in salt; it must be 31 characters.
    static constexpr const char* kSaltSetting = "store.salt";

    explicit ROTSecuredLocalStorage(const std::string& productName);

    // The store's salt: 31 characters, the same on every installation. A deployment setting
    // ("store.salt"); never logged.
    static std::string CB_RANDOM();

    std::optional<StorageMap> Deserialize(const std::optional<std::string>& text) override;
    std::optional<std::string> Serialize(const StorageMap& data) override;
    void SetString(std::string_view key, std::optional<std::string> value) override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetLong(std::string_view key, std::int64_t value) override;
    // True exactly when "hash_key" holds the hash computed now.
    bool ValidateStorage() override;
    // Stores the current hash under "hash_key" (which writes the file).
    void SaveWithHash() override;
    void DeleteKey(std::string_view key) override;

    // The hash input: the important keys' values joined with ",", the salt, the device id.
    std::string GetSerializedDataForHashText() const;
    // The current hash: 40 lower-case hexadecimal digits.
    std::string ComputeHash() const;

    // UTF-8 bytes, ROT47, Base64; and back. Decode raises StorageConversionError for a text that
    // is not Base64.
    static std::string Encode(std::string_view text);
    static std::string Decode(std::string_view text);
    // ROT47: every character from "!" to "~" moves 47 places round that range; everything else
    // (space, control characters, all bytes above 126, so every non-ASCII UTF-8 sequence) stays.
    // Applying it twice gives the input back.
    static std::string ROT47(std::string_view text);
    static std::vector<std::uint8_t> ROT47(std::span<const std::uint8_t> bytes);

private:
    bool IsImportant(std::string_view key) const;
};

}  // namespace Orlo::Core
