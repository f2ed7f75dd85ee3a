/*
 * Checks the avatar catalogue twice: as packaged, and as read from a small JSON file in a
 * temporary folder that is made the resources root. That root is shared by the whole process, so
 * the second test resets it when done.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/shell/AvatarManager.h"
#include "platform/files/Files.h"
#include "support/TempDir.h"

using HornRush::AvatarManager;

namespace {

// Keeps the order of the view; an item without an image shows as "?" instead of dropping out of
// the comparison.
std::vector<std::string> Images(const AvatarManager::ItemList& items) {
    std::vector<std::string> out;
    for (const auto& item : items) {
        out.push_back(item->Image().value_or("?"));
    }
    return out;
}

}  // namespace

TEST(AvatarManager, PackagedAvatarsAreTheEightPlayerIconsInSortOrder) {
    const auto all = AvatarManager::AllAvatars();
    ASSERT_EQ(all.size(), 8u);
    const auto visible = AvatarManager::AllVisiblePlayerAvatars();
    ASSERT_EQ(visible.size(), 8u);
    for (std::size_t i = 1; i < visible.size(); ++i) {
        EXPECT_LE(visible[i - 1]->SortOrder(), visible[i]->SortOrder());
    }
    for (const auto& item : visible) {
        // A missing image becomes an empty text, which then fails the prefix check: rfind with
        // position 0 can match only at the start.
        const std::string image = item->Image().value_or("");
        // The profile rebuilds the sprite name as "UserIcon_" + index, so every choosable
        // avatar must be named that way and have its sprite.
        ASSERT_EQ(image.rfind("UserIcon_", 0), 0u) << image;
        EXPECT_TRUE(Platform::Files::ResourcePath("sprites/" + image, ".svg").has_value()) << image;
    }
    EXPECT_TRUE(AvatarManager::AllVisibleAIAvatars().empty());
}

TEST(AvatarManager, ViewsFilterOnVisibilityAndComputerFlag) {
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "HornRush");
    ASSERT_TRUE(Platform::Files::WriteFileAtomic(dir.Path() / "HornRush" / "Avatar.json", R"({"avataritems": [
        {"sort": 5, "id": "a", "img": "UserIcon_1", "isv": true, "isai": false},
        {"sort": 2, "id": "b", "img": "UserIcon_2", "isv": false, "isai": false},
        {"sort": 1, "id": "c", "img": "Bot_3", "isv": true, "isai": true},
        {"sort": 3, "id": "d", "img": "UserIcon_4", "isv": true},
        {"sort": 0, "id": "e", "img": "Bot_5", "isv": false, "isai": true}
    ]})"));
    Platform::Files::SetResourcesRoot(dir.Path());

    // The full list keeps the file's order and includes hidden items. The visible views sort
    // instead: c (1), d (3), a (5), with d counted as a player avatar although it has no "isai".
    EXPECT_EQ(Images(AvatarManager::AllAvatars()),
              (std::vector<std::string>{"UserIcon_1", "UserIcon_2", "Bot_3", "UserIcon_4", "Bot_5"}));
    EXPECT_EQ(Images(AvatarManager::AllVisibleAvatars()),
              (std::vector<std::string>{"Bot_3", "UserIcon_4", "UserIcon_1"}));
    EXPECT_EQ(Images(AvatarManager::AllVisiblePlayerAvatars()),
              (std::vector<std::string>{"UserIcon_4", "UserIcon_1"}));
    EXPECT_EQ(Images(AvatarManager::AllVisibleAIAvatars()), (std::vector<std::string>{"Bot_3"}));
    // Each view is a new list: changing one leaves the catalogue alone.
    auto view = AvatarManager::AllAvatars();
    view.clear();
    EXPECT_EQ(AvatarManager::AllAvatars().size(), 5u);
    Platform::Files::SetResourcesRoot({});
}
