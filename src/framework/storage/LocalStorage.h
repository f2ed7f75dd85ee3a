#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/storage/StorageMap.h"

namespace Orlo::Core {

// A persistent key-value store named by a product name: text keys holding integers, floats and
// texts, written through to its file before every change returns. The factory hands out the process-wide
// stores: Instance() for the platform product and GetLocalStorage(name) for the game.
//
// Reads of absent keys give fixed defaults; the ...OrDefault reads ask HasKey first. Conversion
// failures raise StorageConversionError. The stores belong to the main thread.
class LocalStorage {
public:
    static constexpr std::int32_t DEFAULT_INT = 0;
    static constexpr float DEFAULT_FLOAT = 0.0f;
    static constexpr std::int64_t DEFAULT_LONG = 0;
    static inline const std::string DEFAULT_STRING{};
    static inline const std::string TYPE_INT = "int";
    static inline const std::string TYPE_FLOAT = "float";
    static inline const std::string TYPE_STRING = "string";

    virtual ~LocalStorage() = default;
    LocalStorage(const LocalStorage&) = delete;
    LocalStorage& operator=(const LocalStorage&) = delete;

    // The product name the store was created for.
    const std::string& ProductName() const noexcept { return _ProductName; }

    virtual char SEPARATOR() const { return ','; }

    virtual std::int32_t GetInt(std::string_view key) const = 0;
    virtual float GetFloat(std::string_view key) const = 0;
    virtual std::int64_t GetLong(std::string_view key) const = 0;
    // An empty optional for an absent key (not an empty text).
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    // GetString split at every SEPARATOR, empty pieces kept; an absent key or an empty text gives
    // an empty optional.
    virtual std::optional<std::vector<std::string>> GetStringArray(std::string_view key) const;
    // GetInt(key) == 1.
    virtual bool GetBool(std::string_view key) const;
    virtual std::int32_t GetIntOrDefault(std::string_view key) const;
    virtual std::int64_t GetLongOrDefault(std::string_view key) const;
    virtual float GetFloatOrDefault(std::string_view key, float defValue) const;
    virtual std::string GetStringOrDefault(std::string_view key) const;
    virtual bool GetBoolOrDefault(std::string_view key) const;

    // Reads for callers that must go on whatever the file holds (the profile, the game manager,
    // the tracker): an empty optional for an absent key and for a value that does not read as the
    // kind asked (a text that is no number, a number out of range, a list or an object). Such a
    // value is reported once per store and key, never with the value itself; the next write of the
    // key replaces it. The plain reads above keep raising StorageConversionError.
    std::optional<std::int32_t> ReadInt(std::string_view key) const;
    std::optional<std::int64_t> ReadLong(std::string_view key) const;
    std::optional<float> ReadFloat(std::string_view key) const;

    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetLong(std::string_view key, std::int64_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    // An empty optional is stored as null.
    virtual void SetString(std::string_view key, std::optional<std::string> value) = 0;
    // The values joined with SEPARATOR, stored with SetString.
    virtual void SetStringArray(std::string_view key, const std::vector<std::string>& values);
    // 1 for true, 0 for false, with SetInt.
    virtual void SetBool(std::string_view key, bool value);
    virtual void Increment(std::string_view key);
    virtual void Decrement(std::string_view key);

    virtual void Initialize(const std::string& productName) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void Save() = 0;
    // The base only saves; the secured store adds its hash entry.
    virtual void SaveWithHash();
    // Removes the leftover opponents file of the persistent data directory, if any.
    virtual void DeleteFiles();
    virtual bool ValidateStorage() = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // A new map with the same entries as the store (nested values shared).
    virtual StorageMap GetSerializedData() const = 0;
    virtual StorageMap GetSerializedDataForHash() const = 0;
    // Imports another map entry by entry (skipping the migration keys to ignore): a value whose
    // text reads as a 32-bit integer is set with SetInt, one that reads as a number with SetFloat,
    // anything else with SetString. Every import writes the file.
    virtual bool DeserializeData(const StorageMap& data);

    // Hand-built text of a map for diagnostics: "{ " entries joined with ", " " }", a 32-bit
    // integer or a float written bare, every other value in double quotes, nothing escaped.
    std::string GetSerializeDataForHashJSON() const;
    std::string GetSerializedDataJSON() const;
    static std::string GetSerializedDataJSON(const StorageMap& data);

    // Cached reads: replace currentValue from the store when it is below 1 (integer) or exactly 0
    // (float), then return it.
    static std::int32_t GenericGet(std::string_view key, std::int32_t& currentValue,
                                   const LocalStorage& store);
    static float GenericGet(std::string_view key, float& currentValue, const LocalStorage& store);

    // The platform store (VLConstants::PlatformAppName), created on first use.
    static std::shared_ptr<LocalStorage> Instance();
    // The platform store for the platform name; otherwise the game store for that name, created
    // (and read from its file) when the last one made was for another name.
    static std::shared_ptr<LocalStorage> GetLocalStorage(const std::string& productName);
    // Forgets both process-wide stores, so the next request reads the files again, as a new
    // process would. For tests and tools.
    static void ResetInstances();

protected:
    LocalStorage() = default;

    std::string _ProductName;

private:
    template <typename Read>
    auto ReadTolerantly(std::string_view key, const char* kind, Read read) const
        -> std::optional<decltype(read())>;

    static std::shared_ptr<LocalStorage> _Instance;
    static std::shared_ptr<LocalStorage> _GameInstance;
};

}  // namespace Orlo::Core
