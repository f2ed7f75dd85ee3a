/*
 * Loads skeleton assets by resource name and shares the parsed result. Get answers from the map
 * and calls Load on a miss; Load finds the file, reads it and has SkeletonData::Parse build the
 * asset.
 */
#include "platform/skeleton/SkeletonCache.h"

#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace Platform {

SkeletonCache& SkeletonCache::Instance() {
    static SkeletonCache cache;
    return cache;
}

std::shared_ptr<const SkeletonData> SkeletonCache::Load(std::string_view resourceName, std::string* error) {
    const auto path = Files::ResourcePath(resourceName, ".json");
    if (!path) {
        if (error != nullptr) {
            *error = "no such resource";
        }
        return nullptr;
    }
    const auto text = Files::ReadText(*path);
    if (!text) {
        if (error != nullptr) {
            *error = "unreadable";
        }
        return nullptr;
    }
    return SkeletonData::Parse(*text, std::string(resourceName), error);
}

std::shared_ptr<const SkeletonData> SkeletonCache::Get(std::string_view resourceName) {
    const std::string key(resourceName);
    // Tests for the entry, not the pointer: a stored nullptr is a hit as well, which is what keeps
    // a failed asset from being loaded again until Clear.
    if (auto it = cache_.find(key); it != cache_.end()) {
        return it->second;
    }
    std::string error;
    auto data = Load(resourceName, &error);
    if (!data) {
        Log::Warn("skeleton \"{}\": {}", key, error);
    }
    cache_.emplace(key, data);  // a failure is remembered: reported once, never retried
    return data;
}

}  // namespace Platform
