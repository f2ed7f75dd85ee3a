/*
 * Stores typed values in a preferences file and keeps a registry of their keys and types in the
 * same file, under _KEYS_KEY. The constructor reads the registry into _KEYS, the typed setters add
 * to it through Register, and GetSerializedData walks it to choose the right getter for each key.
 * A setter registers the key, writes the value and then saves. A write that the file refuses
 * becomes a PreferenceError.
 */
#include "framework/storage/DefaultLocalStorage.h"

#include <algorithm>
#include <limits>

#include "framework/storage/PreferenceError.h"
#include "framework/storage/StorageConversionError.h"
#include "platform/json/Value.h"

namespace Orlo::Core {

namespace {

void Require(bool stored) {
    if (!stored) {
        throw PreferenceError("Could not store preference value");
    }
}

}  // namespace

DefaultLocalStorage::DefaultLocalStorage(const std::string& productName)
    : DefaultLocalStorage(productName, PreferencesFile::Default()) {}

DefaultLocalStorage::DefaultLocalStorage(const std::string& productName, PreferencesFile& preferences)
    : preferences_(preferences) {
    _ProductName = productName;
    if (!preferences_.HasKey(_KEYS_KEY)) {
        return;
    }
    const std::string registry = preferences_.GetString(_KEYS_KEY);
    // The views point into the local string registry, so entries are copied into strings of their
    // own below.
    std::string_view rest = registry;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        // For the last entry comma is npos, and substr then takes all that remains.
        const std::string_view entry = rest.substr(0, comma);
        // Type names hold no ":", so the last one separates the type from the key.
        const auto colon = entry.rfind(':');
        if (colon != std::string_view::npos) {
            _KEYS.emplace_back(std::string(entry.substr(0, colon)), std::string(entry.substr(colon + 1)));
        }
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
}

// Writes the form the constructor reads, such as "a:T,b:U". Since a comma ends an entry, keys must
// not contain one.
void DefaultLocalStorage::WriteRegistry() {
    std::string registry;
    for (const auto& [key, type] : _KEYS) {
        if (!registry.empty()) {
            registry.push_back(',');
        }
        registry += key;
        registry.push_back(':');
        registry += type;
    }
    Require(preferences_.SetString(_KEYS_KEY, registry));
}

// Does not save; the setter's own Save covers the registry and the value together.
void DefaultLocalStorage::Register(std::string_view key, const std::string& type) {
    auto it = std::find_if(_KEYS.begin(), _KEYS.end(), [&](const auto& entry) { return entry.first == key; });
    if (it == _KEYS.end()) {
        _KEYS.emplace_back(std::string(key), type);
        WriteRegistry();
    } else {
        it->second = type;
    }
}

std::int32_t DefaultLocalStorage::GetInt(std::string_view key) const {
    return preferences_.GetInt(key);
}

float DefaultLocalStorage::GetFloat(std::string_view key) const {
    return preferences_.GetFloat(key);
}

std::int64_t DefaultLocalStorage::GetLong(std::string_view key) const {
    // SetLong stores only values that fit 32 bits, so reading an int and widening it loses
    // nothing.
    return preferences_.GetInt(key);
}

std::optional<std::string> DefaultLocalStorage::GetString(std::string_view key) const {
    return preferences_.GetString(key);
}

void DefaultLocalStorage::SetInt(std::string_view key, std::int32_t value) {
    Register(key, TYPE_INT);
    Require(preferences_.SetInt(key, value));
    Save();
}

void DefaultLocalStorage::SetLong(std::string_view key, std::int64_t value) {
    // Checked before Register, so a refused value leaves the registry and the file as they were.
    // 2147483647 is accepted, 2147483648 throws.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw StorageConversionError("Value was too large or too small for a 32-bit integer");
    }
    Register(key, TYPE_LONG);
    Require(preferences_.SetInt(key, static_cast<std::int32_t>(value)));
    Save();
}

void DefaultLocalStorage::SetFloat(std::string_view key, float value) {
    Register(key, TYPE_FLOAT);
    Require(preferences_.SetFloat(key, value));
    Save();
}

void DefaultLocalStorage::SetString(std::string_view key, std::optional<std::string> value) {
    Register(key, TYPE_STRING);
    // A missing value is stored as an empty string.
    Require(preferences_.SetString(key, value.value_or(std::string())));
    Save();
}

// Bypasses the registry, so a key written only this way does not appear in GetSerializedData.
void DefaultLocalStorage::SetStringWithoutKey(std::string_view key, std::string_view value) {
    Require(preferences_.SetString(key, value));
    Save();
}

bool DefaultLocalStorage::HasKey(std::string_view key) const {
    return preferences_.HasKey(key);
}

void DefaultLocalStorage::Save() {
    preferences_.Save();
}

void DefaultLocalStorage::DeleteKey(std::string_view key) {
    auto it = std::find_if(_KEYS.begin(), _KEYS.end(), [&](const auto& entry) { return entry.first == key; });
    if (it != _KEYS.end()) {
        _KEYS.erase(it);
        WriteRegistry();
    }
    // Done for unregistered keys too, such as those from SetStringWithoutKey.
    preferences_.DeleteKey(key);
    Save();
}

void DefaultLocalStorage::DeleteAll() {
    _KEYS.clear();
    // The stored registry goes as well, since it is a preference like the others; _KEYS is cleared
    // to match.
    preferences_.DeleteAll();
    Save();
    DeleteFiles();
}

StorageMap DefaultLocalStorage::GetSerializedData() const {
    StorageMap data;
    for (const auto& [key, type] : _KEYS) {
        // A registered key may have no value: the setters register first, so a failed write leaves
        // the key behind.
        if (!preferences_.HasKey(key)) {
            continue;
        }
        if (type == TYPE_INT) {
            data.Set(key, Platform::Json::Value(preferences_.GetInt(key)), true);
        } else if (type == TYPE_FLOAT) {
            data.Set(key, Platform::Json::Value::Float(preferences_.GetFloat(key)));
        } else if (type == TYPE_STRING) {
            data.Set(key, Platform::Json::Value(preferences_.GetString(key)));
        }
    }
    return data;
}

}  // namespace Orlo::Core
