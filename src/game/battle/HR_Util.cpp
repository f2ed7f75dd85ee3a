#include "game/battle/HR_Util.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "game/battle/NicknameGenerator.h"
#include "platform/files/Files.h"
#include "platform/scene/Node.h"
#include "platform/skeleton/SkeletonCache.h"
#include "platform/ui/Sprite.h"

namespace HornRush {

namespace {

// Asset ids with no packaged skeleton (the bare card names), so a match start or a spawn does not
// look for the file again: like the kept skeletons, the answer holds for the process, as the
// packaged resources do not change while it runs. An id added to the kept skeletons is found
// there first.
std::set<std::string, std::less<>>& MissingSkeletons() {
    static std::set<std::string, std::less<>> missing;
    return missing;
}

// The sprite at its native size, or nullptr when the object has none.
Platform::Sprite* NativeSprite(Platform::Node* go) {
    Platform::Sprite* sprite = go != nullptr ? go->GetComponent<Platform::Sprite>() : nullptr;
    if (sprite != nullptr) {
        sprite->MakePixelPerfect();
    }
    return sprite;
}

}  // namespace

void HR_Util::SetObjectBySize(int iSize, Platform::Node* go) {
    Platform::Sprite* sprite = NativeSprite(go);
    if (sprite == nullptr) {
        return;
    }
    const Platform::Vec2 native = sprite->Size();
    const auto size = static_cast<float>(iSize);
    if (native.x > native.y) {
        sprite->SetSize({size, native.x > 0.0f ? size * native.y / native.x : 0.0f});
    } else {
        sprite->SetSize({native.y > 0.0f ? size * native.x / native.y : 0.0f, size});
    }
}

void HR_Util::SetObjectBySizeHeight(int iSize, Platform::Node* go) {
    Platform::Sprite* sprite = NativeSprite(go);
    if (sprite == nullptr) {
        return;
    }
    const Platform::Vec2 native = sprite->Size();
    const auto size = static_cast<float>(iSize);
    sprite->SetSize({native.y > 0.0f ? size * native.x / native.y : 0.0f, size});
}

Orlo::Document HR_Util::NickNamesJson() {
    return NicknameGenerator::NickNamesJson();
}

std::string HR_Util::RandomNickname() {
    return NicknameGenerator::RandomNickname();
}

std::map<std::string, HR_Util::SkeletonDataPtr>& HR_Util::BullSkeletons() {
    static std::map<std::string, SkeletonDataPtr> skeletons;
    return skeletons;
}

void HR_Util::AddToBullSkeletons(const std::string& skeletonDataId, SkeletonDataPtr skeleton, bool force) {
    auto& cache = BullSkeletons();
    auto it = cache.find(skeletonDataId);
    if (it == cache.end()) {
        cache.emplace(skeletonDataId, std::move(skeleton));
    } else if (force) {
        it->second = std::move(skeleton);
    }
}

HR_Util::SkeletonDataPtr HR_Util::GetSkeletonDataFromResources(const std::string& skeletonDataId) {
    // Missing assets are normal here (the bare card names have none), so no report.
    std::string error;
    return Platform::SkeletonCache::Load("HornRush/Bull_SkeletonData/" + skeletonDataId, &error);
}

void HR_Util::LoadPackagedBullSkeletons() {
    std::vector<std::string> ids;
    std::error_code ec;
    const auto folder = Platform::Files::ResourcesRoot() / "HornRush" / "Bull_SkeletonData";
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") {
            ids.push_back(it->path().stem().string());
        }
    }
    std::sort(ids.begin(), ids.end());
    for (const std::string& id : ids) {
        if (SkeletonDataPtr loaded = GetSkeletonDataFromResources(id)) {
            AddToBullSkeletons(id, std::move(loaded), false);
        }
    }
}

Platform::Routine HR_Util::GetSkeletonDataFromResourceOrAssetBundle(std::string skeletonDataId,
                                                                    SkeletonCallback callback) {
    auto& cache = BullSkeletons();
    if (cache.find(skeletonDataId) == cache.end()) {
        SkeletonDataPtr loaded = MissingSkeletons().contains(skeletonDataId)
                                     ? nullptr
                                     : GetSkeletonDataFromResources(skeletonDataId);
        if (!loaded) {
            MissingSkeletons().insert(skeletonDataId);
            co_await Platform::NextFrame{};
            co_return;
        }
        AddToBullSkeletons(skeletonDataId, std::move(loaded), false);
    }
    if (callback) {
        callback(cache.at(skeletonDataId));
    }
    co_await Platform::NextFrame{};
}

}  // namespace HornRush
