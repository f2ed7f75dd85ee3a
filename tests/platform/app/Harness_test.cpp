#include <gtest/gtest.h>

#include "platform/files/Files.h"
#include "platform/random/Random.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/Time.h"
#include "support/Harness.h"

using namespace Platform;

namespace {

// Rolls a die once a second, as a seeded game would.
class Roller : public Component {
public:
    std::vector<int> rolls;

protected:
    void Awake() override {
        InvokeRepeating("Roll", 1.0f, 1.0f, [this] { rolls.push_back(Random::Global().Range(1, 7)); });
    }
};

void RegisterDiceScene() {
    SceneRegistry::Register("Dice",
                            [](World& w) { w.CreateNode("Table")->AddChild("Die")->AddComponent<Roller>(); });
}

std::vector<int> RollsFor(std::uint64_t seed) {
    TestSupport::Harness h(seed);
    EXPECT_TRUE(h.Load("Dice"));
    h.Seconds(5.0);
    return h.Get<Roller>("Table/Die")->rolls;
}

}  // namespace

TEST(Harness, LoadsStepsAndFinds) {
    RegisterDiceScene();
    TestSupport::Harness h;
    EXPECT_FALSE(h.Load("NoSuchScene"));
    ASSERT_TRUE(h.Load("Dice"));
    EXPECT_EQ(&h.Require("Die"), h.Find("Table/Die"));
    EXPECT_EQ(Files::CacheDir(), h.CacheDir());
    EXPECT_TRUE(std::filesystem::is_directory(h.CacheDir()));

    h.Seconds(0.5);
    EXPECT_EQ(Time::FrameCount(), 30);
    auto* roller = h.Get<Roller>("Die");
    ASSERT_NE(roller, nullptr);
    EXPECT_TRUE(h.Until([&] { return roller->rolls.size() == 2; }, 10.0));
    EXPECT_EQ(Time::FrameCount(), 120);
    EXPECT_FALSE(h.Until([] { return false; }, 0.5));
    EXPECT_EQ(Time::FrameCount(), 150);
}

TEST(Harness, SameSeedSameRun) {
    RegisterDiceScene();
    const auto a = RollsFor(7);
    EXPECT_EQ(a.size(), 5u);
    EXPECT_EQ(a, RollsFor(7));
    EXPECT_NE(a, RollsFor(8));
}
