#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "framework/storage/LocalStorage.h"
#include "framework/storage/StorageMap.h"
#include "platform/json/Value.h"

namespace Orlo::Core {

// A store whose map is kept as one JSON object in the file
// <cache>/<product name>/f7cd1587-9028-7f79-9750-fab6cbb01912. The map is read once, when the store
// is created, and the whole file is replaced after every change.
//
// Writes go to a temporary file in the same folder that is then renamed over the store file, before
// the change returns, so a crash or a full disk never leaves a truncated store; when a write fails
// the old file stays and the failure is logged. A store file that exists but cannot be read is
// copied beside itself as "<file>.corrupt" (with one warning) before the store starts empty.
class JSONLocalStorage : public LocalStorage {
public:
    // The folder the product folders live in: the application's temporary cache directory.
    static std::filesystem::path FILE_ROOT_PATH();
    static inline const std::string FILENAME = "f7cd1587-9028-7f79-9750-fab6cbb01912";

    // Creates the store and reads its file.
    explicit JSONLocalStorage(const std::string& productName);

    std::int32_t GetInt(std::string_view key) const override;
    float GetFloat(std::string_view key) const override;
    std::int64_t GetLong(std::string_view key) const override;
    std::optional<std::string> GetString(std::string_view key) const override;

    void SetInt(std::string_view key, std::int32_t value) override;
    void SetLong(std::string_view key, std::int64_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::optional<std::string> value) override;

    void Initialize(const std::string& productName) override;
    bool HasKey(std::string_view key) const override;
    void Save() override;
    bool ValidateStorage() override { return true; }
    // Removes the key and writes; an absent key changes and writes nothing.
    void DeleteKey(std::string_view key) override;
    // Empties the map, writes the empty file, then DeleteFiles().
    void DeleteAll() override;
    StorageMap GetSerializedData() const override;
    StorageMap GetSerializedDataForHash() const override;

    virtual void ReadDataFromFile();
    // The map of a file's text: a new empty map for no text or an empty text; an empty optional
    // when the text is not a JSON object.
    virtual std::optional<StorageMap> Deserialize(const std::optional<std::string>& text);
    virtual void WriteDataToFile();
    // The file text of a map; an empty optional when it cannot be written.
    virtual std::optional<std::string> Serialize(const StorageMap& data);
    // The stored value, or nullptr.
    virtual const Platform::Json::Value* Get(std::string_view key) const;
    // Stores the value in the map and writes the file.
    void Set(std::string_view key, Platform::Json::Value value, bool isInt32 = false);

    // Where this store's file lives.
    const std::filesystem::path& DirectoryPath() const noexcept { return _DirectoryPath; }
    std::filesystem::path FilePath() const { return _DirectoryPath / FILENAME; }

protected:
    // For derived stores: they call Initialize themselves once their own overrides are in place.
    struct DeferInitialize {};
    JSONLocalStorage(DeferInitialize) {}

    StorageMap DATA;

private:
    // The file holds what DATA holds (the last write went through), so setting a key to the value
    // it already has needs no write.
    bool fileCurrent_ = true;
    std::filesystem::path _DirectoryPath;
};

}  // namespace Orlo::Core
