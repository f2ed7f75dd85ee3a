/*
 * Builds the shared behaviour of the stores on the few virtual reads and writes that a concrete
 * store supplies. Lists, flags and counters are turned into one text or integer and go through
 * SetString or SetInt, so storing and saving stay with the concrete store. Import and diagnostic
 * text work on a StorageMap instead and convert its values through StorageConversions. The factory
 * at the end keeps two process-wide stores, one for the platform product and one for the game
 * asked for last.
 */
#include "framework/storage/LocalStorage.h"

#include <algorithm>
#include <string>

#include "framework/storage/LocalStorageKeys.h"
#include "framework/storage/ROTSecuredLocalStorage.h"
#include "framework/storage/StorageConversionError.h"
#include "framework/storage/StorageConversions.h"
#include "framework/storage/VLConstants.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace Orlo::Core {

// Both stay empty until Instance or GetLocalStorage is first called; ResetInstances empties them
// again.
std::shared_ptr<LocalStorage> LocalStorage::_Instance;
std::shared_ptr<LocalStorage> LocalStorage::_GameInstance;

// With the separator ',' the text "a,,b" gives "a", "", "b", and "a," gives "a" and "". The loop
// takes the piece before each separator and ends with the rest after the last one, so a text
// without a separator comes back as one piece.
std::optional<std::vector<std::string>> LocalStorage::GetStringArray(std::string_view key) const {
    const std::optional<std::string> text = GetString(key);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    std::vector<std::string> pieces;
    const char separator = SEPARATOR();
    std::string_view rest = *text;
    while (true) {
        const auto at = rest.find(separator);
        // When no separator is left, at is npos and substr takes the whole rest, which is why the
        // piece is added before the test that ends the loop.
        pieces.emplace_back(rest.substr(0, at));
        if (at == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(at + 1);
    }
    return pieces;
}

bool LocalStorage::GetBool(std::string_view key) const {
    return GetInt(key) == 1;
}

std::int32_t LocalStorage::GetIntOrDefault(std::string_view key) const {
    return HasKey(key) ? GetInt(key) : DEFAULT_INT;
}

std::int64_t LocalStorage::GetLongOrDefault(std::string_view key) const {
    return HasKey(key) ? GetLong(key) : DEFAULT_LONG;
}

// A stored 0 is returned as 0. Only an absent key gives defValue, and plain GetFloat could not
// tell the two apart.
float LocalStorage::GetFloatOrDefault(std::string_view key, float defValue) const {
    return HasKey(key) ? GetFloat(key) : defValue;
}

std::string LocalStorage::GetStringOrDefault(std::string_view key) const {
    // A key holding null reads as the empty text too.
    return HasKey(key) ? GetString(key).value_or(DEFAULT_STRING) : DEFAULT_STRING;
}

bool LocalStorage::GetBoolOrDefault(std::string_view key) const {
    return HasKey(key) && GetInt(key) == 1;
}

// The shared body of ReadInt, ReadLong and ReadFloat: read does the plain typed read, and kind is
// the wording for the warning. Only StorageConversionError is turned into an empty optional; any
// other exception still reaches the caller.
template <typename Read>
auto LocalStorage::ReadTolerantly(std::string_view key, const char* kind, Read read) const
    -> std::optional<decltype(read())> {
    // Asked first because the plain reads answer an absent key with a default such as 0, which
    // would look like a stored value.
    if (!HasKey(key)) {
        return std::nullopt;
    }
    try {
        return read();
    } catch (const StorageConversionError&) {
        // The value may be anything a damaged or hand-edited file holds: only the key is named.
        const std::string where = "'" + std::string(key) + "' of the store '" + _ProductName + "'";
        // The first argument identifies the warning. It joins product and key, so the same key in
        // two stores is reported for each of them.
        Platform::Log::WarnOnce(
            "store-kind:" + _ProductName + "/" + std::string(key),
            "The value of " + where + " is not " + kind + "; it counts as absent until it is written again");
        return std::nullopt;
    }
}

std::optional<std::int32_t> LocalStorage::ReadInt(std::string_view key) const {
    return ReadTolerantly(key, "a 32-bit integer", [&] { return GetInt(key); });
}

std::optional<std::int64_t> LocalStorage::ReadLong(std::string_view key) const {
    return ReadTolerantly(key, "a 64-bit integer", [&] { return GetLong(key); });
}

std::optional<float> LocalStorage::ReadFloat(std::string_view key) const {
    return ReadTolerantly(key, "a number", [&] { return GetFloat(key); });
}

// An empty list is stored as the empty text, which GetStringArray reads back as an empty optional,
// not as an empty list.
void LocalStorage::SetStringArray(std::string_view key, const std::vector<std::string>& values) {
    std::string joined;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            joined.push_back(SEPARATOR());
        }
        joined += values[i];
    }
    SetString(key, std::move(joined));
}

void LocalStorage::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

// Counters wrap round at the ends of the 32-bit range instead of overflowing.
void LocalStorage::Increment(std::string_view key) {
    // The sum is done unsigned because signed overflow is undefined: 2147483647 becomes 2147483648
    // and converts back to -2147483648. A key that reads as 0 becomes 1.
    SetInt(key, static_cast<std::int32_t>(static_cast<std::uint32_t>(GetInt(key)) + 1u));
}

void LocalStorage::Decrement(std::string_view key) {
    // From 0 the unsigned result is 4294967295, which converts back to -1; from -2147483648 it
    // wraps to 2147483647.
    SetInt(key, static_cast<std::int32_t>(static_cast<std::uint32_t>(GetInt(key)) - 1u));
}

void LocalStorage::SaveWithHash() {
    Save();
}

// The path does not depend on the product name, so whichever store calls this removes the same
// file. The check keeps the log line for the times there is something to delete.
void LocalStorage::DeleteFiles() {
    const std::filesystem::path file = Platform::Files::DataDir() / "someFileName";
    if (Platform::Files::IsFile(file)) {
        Platform::Log::Info("deleting opponents file {}", file.string());
        Platform::Files::DeleteFile(file);
    }
}

bool LocalStorage::DeserializeData(const StorageMap& data) {
    const auto& ignored = Velmora::LocalStorageKeys::MIGRATION_KEYS_TO_IGNORE;
    for (const auto& [key, value] : data.Members()) {
        if (std::find(ignored.begin(), ignored.end(), key) != ignored.end()) {
            continue;
        }
        const std::optional<std::string> text = StorageConversions::ToText(value);
        // A value without a text is still written, as null, so the key exists in this store after
        // the import.
        if (!text) {
            // Each of these setters is the concrete store's own, so an entry goes through the same
            // checks and saving as an ordinary change. Entries already here under other keys stay.
            SetString(key, std::nullopt);
        } else if (auto i = StorageConversions::ParseInt32(*text)) {
            SetInt(key, *i);
        } else if (auto f = StorageConversions::ParseFloat(*text)) {
            SetFloat(key, *f);
        } else {
            SetString(key, *text);
        }
    }
    return true;
}

std::string LocalStorage::GetSerializeDataForHashJSON() const {
    return GetSerializedDataJSON(GetSerializedDataForHash());
}

std::string LocalStorage::GetSerializedDataJSON() const {
    return GetSerializedDataJSON(GetSerializedData());
}

// An integer 5 flagged as 32-bit gives { "a":5 }, while the text "5" gives { "a":"5" }. A value
// without a text is written as "" and an empty map gives the two braces with two spaces between
// them.
std::string LocalStorage::GetSerializedDataJSON(const StorageMap& data) {
    std::string out = "{ ";
    bool first = true;
    for (const auto& [key, value] : data.Members()) {
        if (!first) {
            out += ", ";
        }
        first = false;
        const std::string text = StorageConversions::ToText(value).value_or(std::string());
        const bool bare = data.IsInt32(key) || value.IsSingle();
        out += '"';
        out += key;
        out += "\":";
        if (bare) {
            out += text;
        } else {
            out += '"';
            out += text;
            out += '"';
        }
    }
    out += " }";
    return out;
}

// A cached value of 1 or more is returned without asking the store, so a caller that changes the
// stored value must update or reset its variable too. A value of 0 or below is read again on every
// call.
std::int32_t LocalStorage::GenericGet(std::string_view key, std::int32_t& currentValue,
                                      const LocalStorage& store) {
    if (currentValue < 1) {
        currentValue = store.GetInt(key);
    }
    return currentValue;
}

float LocalStorage::GenericGet(std::string_view key, float& currentValue, const LocalStorage& store) {
    // Unlike the integer version, a negative cached value is kept; only zero leads to a new read.
    if (currentValue == 0.0f) {
        currentValue = store.GetFloat(key);
    }
    return currentValue;
}

std::shared_ptr<LocalStorage> LocalStorage::Instance() {
    if (!_Instance) {
        _Instance = std::make_shared<ROTSecuredLocalStorage>(Velmora::VLConstants::PlatformAppName);
    }
    return _Instance;
}

std::shared_ptr<LocalStorage> LocalStorage::GetLocalStorage(const std::string& productName) {
    // The platform name is handled first so that it always shares the one platform store and never
    // takes the game's place.
    if (productName == Velmora::VLConstants::PlatformAppName) {
        return Instance();
    }
    if (_GameInstance && _GameInstance->ProductName() == productName) {
        return _GameInstance;
    }
    // There is room for one game store: asking for A, then B, then A again creates three. A
    // replaced store lives on while a caller still holds its pointer, but it is a separate object
    // from the new one.
    _GameInstance = std::make_shared<ROTSecuredLocalStorage>(productName);
    return _GameInstance;
}

// Callers that still hold a pointer keep a working store; only the factory forgets it.
void LocalStorage::ResetInstances() {
    _Instance.reset();
    _GameInstance.reset();
}

}  // namespace Orlo::Core
