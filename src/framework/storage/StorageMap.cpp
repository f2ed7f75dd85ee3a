/*
 * Keeps a JSON object and a side set of 32-bit marks in step: setting, removing or clearing
 * entries updates both, so a mark exists only for a key that is present.
 */
#include "framework/storage/StorageMap.h"

#include <utility>

namespace Orlo::Core {

StorageMap::StorageMap() : object_(Platform::Json::Value::Object()) {}

// An adopted object starts without marks, so IsInt32 is false for its integers until Set marks
// them.
StorageMap::StorageMap(Platform::Json::Value object)
    : object_(object.IsObject() ? std::move(object) : Platform::Json::Value::Object()) {}

StorageMap StorageMap::ShallowCopy() const {
    StorageMap copy;
    for (const auto& [key, value] : object_.Members()) {
        copy.object_.Set(key, value);
    }
    copy.int32Keys_ = int32Keys_;
    return copy;
}

void StorageMap::Set(std::string key, Platform::Json::Value value, bool isInt32) {
    if (isInt32) {
        // The mark is stored first because the key is moved away below.
        int32Keys_.insert(key);
    } else {
        // Overwriting a 32-bit entry with another kind must drop its old mark.
        int32Keys_.erase(key);
    }
    object_.Set(std::move(key), std::move(value));
}

bool StorageMap::Remove(std::string_view key) {
    if (!object_.Remove(key)) {
        return false;
    }
    int32Keys_.erase(std::string(key));
    return true;
}

void StorageMap::Clear() {
    // A new object rather than clearing in place: a shallow copy handed out earlier keeps its entries.
    object_ = Platform::Json::Value::Object();
    int32Keys_.clear();
}

bool StorageMap::IsInt32(std::string_view key) const {
    return int32Keys_.find(std::string(key)) != int32Keys_.end();
}

}  // namespace Orlo::Core
