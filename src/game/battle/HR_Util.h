#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/util/Util.h"
#include "platform/scene/Routine.h"
#include "platform/skeleton/SkeletonData.h"

namespace Platform {
class Node;
}

namespace HornRush {

// The battle's small helpers: fitting card and avatar sprites to a size, random nicknames, and the
// process-wide cache of bull skeleton assets.
class HR_Util {
public:
    HR_Util() = delete;

    using SkeletonDataPtr = std::shared_ptr<const Platform::SkeletonData>;
    using SkeletonCallback = std::function<void(const SkeletonDataPtr&)>;

    // Fits the sprite of `go` so that its longer side is iSize, keeping its aspect; an object
    // without a sprite is left alone.
    static void SetObjectBySize(int iSize, Platform::Node* go);
    // Fits the sprite of `go` to the height iSize, keeping its aspect.
    static void SetObjectBySizeHeight(int iSize, Platform::Node* go);

    static Orlo::Document NickNamesJson();
    static std::string RandomNickname();

    // Skeleton assets by asset id ("blue_bull1"), kept for the process; entries are only added.
    static std::map<std::string, SkeletonDataPtr>& BullSkeletons();
    // Adds the asset if the id is absent; replaces a present one only when forced.
    static void AddToBullSkeletons(const std::string& skeletonDataId, SkeletonDataPtr skeleton, bool force);
    // The packaged asset "HornRush/Bull_SkeletonData/<id>", or nullptr when there is none.
    static SkeletonDataPtr GetSkeletonDataFromResources(const std::string& skeletonDataId);
    // Caches every packaged bull skeleton at once, as the bulls' first plays would one by one (the
    // simulator does it before forking its workers, so they share one copy).
    static void LoadPackagedBullSkeletons();
    // Makes sure the asset is cached and hands it to the callback (which may be empty); a missing
    // asset leaves the callback uncalled (and is not looked for again). Start it on the component
    // that waits for the asset.
    static Platform::Routine GetSkeletonDataFromResourceOrAssetBundle(std::string skeletonDataId,
                                                                      SkeletonCallback callback);
};

}  // namespace HornRush
