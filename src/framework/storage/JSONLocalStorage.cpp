#include "framework/storage/JSONLocalStorage.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "framework/storage/StorageConversions.h"
#include "platform/files/Files.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"
#include "platform/log/Log.h"

namespace Orlo::Core {

using Platform::Json::Value;

std::filesystem::path JSONLocalStorage::FILE_ROOT_PATH() {
    return Platform::Files::CacheDir();
}

JSONLocalStorage::JSONLocalStorage(const std::string& productName) {
    Initialize(productName);
}

void JSONLocalStorage::Initialize(const std::string& productName) {
    _ProductName = productName;
    _DirectoryPath = FILE_ROOT_PATH() / productName;
    if (!Platform::Files::CreateDirectories(_DirectoryPath)) {
        // The store still works in memory; every write will report that it could not be kept.
        Platform::Log::Error("Cannot create the store folder '{}': {}", _DirectoryPath.string(),
                             std::strerror(errno));
    }
    ReadDataFromFile();
}

void JSONLocalStorage::ReadDataFromFile() {
    const std::filesystem::path file = FilePath();
    std::optional<StorageMap> map;
    if (!Platform::Files::Exists(file)) {
        map = Deserialize(std::nullopt);
    } else if (std::optional<std::string> text = Platform::Files::ReadText(file)) {
        map = Deserialize(text);
    }
    if (!map) {
        // Nothing we can use, but it may be the player's progress: keep a copy for a person to
        // look at before the first write replaces the file.
        const std::filesystem::path kept = file.string() + ".corrupt";
        std::error_code error;
        std::filesystem::copy_file(file, kept, std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            Platform::Log::Warn(
                "Store file '{}' cannot be read; starting with an empty store (keeping a copy failed: {})",
                file.string(), error.message());
        } else {
            Platform::Log::Warn(
                "Store file '{}' cannot be read; starting with an empty store, the old file is kept as '{}'",
                file.string(), kept.string());
        }
        map.emplace();
    }
    DATA = std::move(*map);
}

std::optional<StorageMap> JSONLocalStorage::Deserialize(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        return StorageMap();
    }
    auto parsed = Platform::Json::ParseLenient(*text);
    if (!parsed || !parsed->IsObject()) {
        return std::nullopt;
    }
    return StorageMap(std::move(*parsed));
}

std::optional<std::string> JSONLocalStorage::Serialize(const StorageMap& data) {
    try {
        return Platform::Json::Write(data.Document());
    } catch (const Platform::Json::WriteError& error) {
        Platform::Log::Error("Cannot write the store of '{}' as JSON: {}", _ProductName, error.what());
        return std::nullopt;
    }
}

void JSONLocalStorage::WriteDataToFile() {
    const std::optional<std::string> text = Serialize(DATA);
    if (!text) {
        fileCurrent_ = false;
        return;
    }
    // Written before the change returns, so a returned set is on disk and nothing waits at exit.
    // The write waits for the new contents to reach the disk but not for the rename: a power cut at
    // worst brings back the previous whole file (the last change lost), never a damaged one. The
    // atomic write logs its own reason and leaves the previous file in place.
    fileCurrent_ = Platform::Files::WriteFileAtomic(FilePath(), *text, Platform::Files::Durability::Contents);
    if (!fileCurrent_) {
        Platform::Log::Error("The store of '{}' was not saved; its previous file is kept", _ProductName);
    }
}

const Value* JSONLocalStorage::Get(std::string_view key) const {
    return DATA.Find(key);
}

void JSONLocalStorage::Set(std::string_view key, Value value, bool isInt32) {
    // A value the file already holds, of the same kind, is not written again (matches set the same
    // result or time stamp over and over).
    if (const Value* old = DATA.Find(key);
        fileCurrent_ && old != nullptr && old->GetKind() == value.GetKind() &&
        old->IsSingle() == value.IsSingle() && DATA.IsInt32(key) == isInt32 && *old == value) {
        return;
    }
    DATA.Set(std::string(key), std::move(value), isInt32);
    Save();
}

std::int32_t JSONLocalStorage::GetInt(std::string_view key) const {
    const Value* value = Get(key);
    return value != nullptr ? StorageConversions::ToInt32(*value) : DEFAULT_INT;
}

float JSONLocalStorage::GetFloat(std::string_view key) const {
    const Value* value = Get(key);
    return value != nullptr ? StorageConversions::ToFloat(*value) : DEFAULT_FLOAT;
}

std::int64_t JSONLocalStorage::GetLong(std::string_view key) const {
    const Value* value = Get(key);
    return value != nullptr ? StorageConversions::ToInt64(*value) : DEFAULT_LONG;
}

std::optional<std::string> JSONLocalStorage::GetString(std::string_view key) const {
    const Value* value = Get(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    return StorageConversions::ToText(*value);
}

void JSONLocalStorage::SetInt(std::string_view key, std::int32_t value) {
    Set(key, Value(value), true);
}

void JSONLocalStorage::SetLong(std::string_view key, std::int64_t value) {
    Set(key, Value(value));
}

void JSONLocalStorage::SetFloat(std::string_view key, float value) {
    Set(key, Value::Float(value));
}

void JSONLocalStorage::SetString(std::string_view key, std::optional<std::string> value) {
    Set(key, value ? Value(std::move(*value)) : Value());
}

bool JSONLocalStorage::HasKey(std::string_view key) const {
    return DATA.Contains(key);
}

void JSONLocalStorage::Save() {
    WriteDataToFile();
}

void JSONLocalStorage::DeleteKey(std::string_view key) {
    if (DATA.Remove(key)) {
        Save();
    }
}

void JSONLocalStorage::DeleteAll() {
    DATA.Clear();
    Save();
    DeleteFiles();
}

StorageMap JSONLocalStorage::GetSerializedData() const {
    return DATA.ShallowCopy();
}

StorageMap JSONLocalStorage::GetSerializedDataForHash() const {
    return DATA.ShallowCopy();
}

}  // namespace Orlo::Core
