#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/skeleton/SkeletonData.h"

namespace Platform {

// Skeleton assets by resource name ("HornRush/Bull_SkeletonData/blue_bull1" is that path plus
// ".json" under the resources root), each loaded once for the process. A missing or malformed
// asset is reported once and gives nullptr; the game then goes on without that skeleton.
class SkeletonCache {
public:
    static SkeletonCache& Instance();

    std::shared_ptr<const SkeletonData> Get(std::string_view resourceName);
    // Loads without caching (and without the once-only report).
    static std::shared_ptr<const SkeletonData> Load(std::string_view resourceName, std::string* error);

    void Clear() { cache_.clear(); }

private:
    std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> cache_;
};

}  // namespace Platform
