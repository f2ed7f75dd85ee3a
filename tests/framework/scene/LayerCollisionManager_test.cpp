/*
 * Checks that loading a game's configuration makes the layer pairs it lists ignore each other's
 * collisions. A test writes layercollision.json into the game's folder under a temporary resources
 * root, has the manager load that game, then reads the outcome from CollisionLayers. Both are
 * shared instances, so the fixture resets the layers around every test; it does not reset the
 * manager.
 */
#include "framework/scene/LayerCollisionManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/physics/CollisionLayers.h"
#include "support/TempDir.h"

using Platform::Physics::CollisionLayers;
using Velmora::LayerCollisionManager;

namespace {

class LayerTest : public ::testing::Test {
protected:
    // The layers must be defined before a load, since the pairs in the file refer to them by name.
    void SetUp() override {
        Platform::Files::SetResourcesRoot(resources.Path());
        auto& layers = CollisionLayers::Instance();
        layers.Reset();
        for (const char* name : {"BlueBull", "RedBull", "Wall", "Ghost"})
            layers.DefineLayer(name);
    }
    void TearDown() override {
        // Runs before the resources member is destroyed, so the root never points at a removed
        // folder.
        Platform::Files::SetResourcesRoot({});
        CollisionLayers::Instance().Reset();
    }
    // The folder is created first because ofstream does not create one. The temporary stream
    // closes at the end of its statement, so the file is complete before a load.
    void Write(const std::string& game, const std::string& json) {
        std::filesystem::create_directories(resources.Path() / game);
        std::ofstream(resources.Path() / game / "layercollision.json") << json;
    }
    bool Ignored(const char* a, const char* b) {
        auto& layers = CollisionLayers::Instance();
        return layers.GetIgnoreLayerCollision(layers.NameToLayer(a), layers.NameToLayer(b));
    }
    TestSupport::TempDir resources;
};

}  // namespace

TEST_F(LayerTest, EveryPairIsIgnoredBothWays) {
    Write("Horn Rush", R"({"lcoll": [
        {"layer1": "BlueBull", "layer2": "Wall", "is2d": true},
        {"layer1": "Ghost", "layer2": "RedBull", "is2d": false}]})");
    LayerCollisionManager::Instance().LoadLayerCollisonConfig("Horn Rush");
    // Each pair is written once but asked for in both orders. One has is2d true and the other
    // false, and both end up ignored.
    for (const auto& [a, b] : std::vector<std::pair<const char*, const char*>>{
             {"BlueBull", "Wall"}, {"Wall", "BlueBull"}, {"Ghost", "RedBull"}, {"RedBull", "Ghost"}}) {
        EXPECT_TRUE(Ignored(a, b)) << a << "/" << b;
    }
    EXPECT_FALSE(Ignored("BlueBull", "RedBull"));
    EXPECT_FALSE(Ignored("Wall", "Ghost"));
    const auto* config = LayerCollisionManager::Instance().CollisionConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->game, "Horn Rush");
    ASSERT_EQ(config->Count(), 2);
    EXPECT_TRUE((*config)[0].Is2d());
    EXPECT_FALSE((*config)[1].Is2d());
    EXPECT_EQ((*config)[1].Layer1(), "Ghost");
}

TEST_F(LayerTest, ConfigurationsThatAreNotAListChangeNothing) {
    Write("ObjectGame", R"({"lcoll": {"layer1": "BlueBull", "layer2": "Wall"}})");
    Write("EmptyGame", R"({})");
    Write("OtherRoot", R"({"pairs": [{"layer1": "BlueBull", "layer2": "Wall"}]})");
    // In turn: an object where the list should be, no lcoll key, another root key, and two names
    // for which no file was written.
    for (const char* game : {"ObjectGame", "EmptyGame", "OtherRoot", "NoSuchGame", ""}) {
        LayerCollisionManager::Instance().LoadLayerCollisonConfig(game);
        EXPECT_FALSE(Ignored("BlueBull", "Wall")) << game;
    }
    // Null even if an earlier test in the same process loaded a valid configuration.
    EXPECT_EQ(LayerCollisionManager::Instance().CollisionConfig(), nullptr);
}

TEST_F(LayerTest, APairWithAnUnknownLayerIsSkipped) {
    Platform::Log::StartCapture();
    // The good pair comes last, so it is applied only if the loop carries on past the two bad
    // ones.
    Write("Partial", R"({"lcoll": [
        {"layer1": "BlueBull", "layer2": "Lava"},
        {"layer2": "Wall"},
        {"layer1": "RedBull", "layer2": "Wall"}]})");
    LayerCollisionManager::Instance().LoadLayerCollisonConfig("Partial");
    EXPECT_TRUE(Ignored("RedBull", "Wall"));
    // An unresolved name must not fall back to the Default layer, which would switch off unrelated
    // collisions.
    EXPECT_FALSE(Ignored("BlueBull", "Default"));
    EXPECT_FALSE(Ignored("Default", "Wall"));
    EXPECT_TRUE(Platform::Log::CapturedContains("Lava"));
}
