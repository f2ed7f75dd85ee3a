#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/json/Value.h"

namespace Orlo::Core {

// The map of a key-value store: text keys in insertion order, each holding a JSON value. The JSON
// document keeps no difference between a 32-bit and a 64-bit integer, so the map remembers which
// keys were set as 32-bit integers (a reloaded file gives 64-bit integers only).
class StorageMap {
public:
    // A new, empty map.
    StorageMap();
    // Adopts a parsed JSON object as the map (shared, not copied). A value that is not an object
    // gives an empty map.
    explicit StorageMap(Platform::Json::Value object);

    StorageMap(StorageMap&&) noexcept = default;
    StorageMap& operator=(StorageMap&&) noexcept = default;
    // Copies would share the document but not the 32-bit marks; ShallowCopy says what it does.
    StorageMap(const StorageMap&) = delete;
    StorageMap& operator=(const StorageMap&) = delete;

    // A new map with the same entries (nested arrays and objects are shared).
    StorageMap ShallowCopy() const;

    const Platform::Json::Value* Find(std::string_view key) const { return object_.Find(key); }
    bool Contains(std::string_view key) const { return object_.Contains(key); }
    // Replaces the value of an existing key in place or appends the key.
    void Set(std::string key, Platform::Json::Value value, bool isInt32 = false);
    bool Remove(std::string_view key);
    void Clear();

    std::size_t Size() const noexcept { return object_.Size(); }
    bool IsInt32(std::string_view key) const;
    const std::vector<Platform::Json::Value::Member>& Members() const { return object_.Members(); }
    // The JSON object behind the map, as the writer needs it.
    const Platform::Json::Value& Document() const noexcept { return object_; }

private:
    Platform::Json::Value object_;
    std::unordered_set<std::string> int32Keys_;
};

}  // namespace Orlo::Core
