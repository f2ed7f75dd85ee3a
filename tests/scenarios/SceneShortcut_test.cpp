// Starting the game straight in the match scene (a tester's shortcut past the splash and menu).
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "app/GameScenes.h"
#include "game/shell/PlayerProfile.h"
#include "support/TempDir.h"

using HornRush::PlayerProfile;

// With no name ever accepted, the player still gets one: the given --name, else a suggested
// nickname as the picker offers; it is kept as accepted.
TEST(SceneShortcut, AMatchStartedStraightAwayNamesThePlayer) {
    for (const std::optional<std::string>& given :
         {std::optional<std::string>("Rosa"), std::optional<std::string>()}) {
        SCOPED_TRACE(given.value_or("(no --name)"));
        TestSupport::TempDir cache;
        HornRush::App::CommandLine options;
        options.mode = HornRush::App::RunMode::Headless;
        options.cacheDir = cache.Path().string();
        options.scene = HornRush::App::GameScenes::kInGame;
        options.skipTutorial = true;
        options.seed = 5;
        options.name = given;
        std::ostringstream lines;
        HornRush::App::GameApp app(options, lines);
        ASSERT_EQ(app.Prepare(), 0);
        EXPECT_TRUE(PlayerProfile::isProfileInit());
        const std::string name = PlayerProfile::PlayerName();
        EXPECT_NE(name, "null");
        EXPECT_GE(name.size(), 3u);
        if (given) {
            EXPECT_EQ(name, *given);
        }
    }
}
