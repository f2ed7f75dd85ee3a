/*
 * Checks two groups that drive a list of tweens: one plays them together, the other in turn, and
 * both report once the tweens are done. Fading children and the group are built inside an
 * AwakeScope, so the group has its list before it wakes. The harness then advances time, and
 * callbacks record the finishing order in a Tracked that belongs to the test.
 */
#include <gtest/gtest.h>

#include "framework/scene/TweenConcurrent.h"
#include "framework/scene/TweenSequence.h"
#include "platform/scene/Time.h"
#include "platform/scene/TweenAlpha.h"
#include "platform/scene/World.h"
#include "support/Harness.h"

using Orlo::Core::TweenConcurrent;
using Orlo::Core::TweenSequence;
using Platform::Node;
using Platform::TweenAlpha;

namespace {

struct Tracked {
    std::vector<std::string> finished;  // in finishing order, group last
    std::vector<Platform::Ref<Platform::Tweener>> tweens;
};

// Three fading children with the given durations, each reporting when it finishes.
Tracked MakeTweens(Platform::World& world, Node& parent, const std::vector<float>& durations, Tracked& t) {
    for (std::size_t i = 0; i < durations.size(); ++i) {
        Node* child = parent.AddChild("t" + std::to_string(i));
        auto* tween = child->AddComponent<TweenAlpha>();
        tween->duration = durations[i];
        tween->from = 1.0f;
        tween->to = 0.0f;
        // Holds t by reference, so the caller's object must stay in place while time advances; i
        // is copied because the loop changes it.
        tween->AddOnFinished([&t, i] { t.finished.push_back("t" + std::to_string(i)); });
        t.tweens.emplace_back(tween);
    }
    (void)world;
    // This is a copy. The callbacks go on writing to the caller's t, so the tests read that one
    // and ignore the result.
    return t;
}

}  // namespace

TEST(TweenConcurrent, ReportsOnceAfterTheLastOfItsTweensWhateverTheirOrder) {
    TestSupport::Harness h;
    Tracked t;
    TweenConcurrent* group = nullptr;
    {
        Platform::World::AwakeScope scope(h.World());
        Node* root = h.World().CreateNode("group");
        MakeTweens(h.World(), *root, {0.3f, 0.1f, 0.2f}, t);
        group = root->AddComponent<TweenConcurrent>();
        group->tweeners = t.tweens;
        group->AddOnFinished([&] { t.finished.push_back("group"); });
    }
    for (const auto& tween : t.tweens)
        EXPECT_TRUE(tween->Enabled());  // the enabled group plays them all
    h.Seconds(1.0);
    // Durations of 0.3, 0.1 and 0.2 finish as t1, t2, t0, and the group comes after the longest.
    EXPECT_EQ(t.finished, (std::vector<std::string>{"t1", "t2", "t0", "group"}));
    EXPECT_FALSE(group->Enabled());
    EXPECT_EQ(group->finishedTweensCount, 3);

    // Played again, the count goes on from 3: the group does not report a second time.
    for (const auto& tween : t.tweens)
        static_cast<TweenAlpha*>(tween.Get())->ResetToBeginning();
    // The tweens have to be rewound first, otherwise they would have nothing left to play.
    group->SetEnabled(true);
    h.Seconds(1.0);
    EXPECT_EQ(std::count(t.finished.begin(), t.finished.end(), "group"), 1);
    EXPECT_EQ(group->finishedTweensCount, 6);
}

TEST(TweenConcurrent, DisablingTheGroupStopsItsTweens) {
    TestSupport::Harness h;
    Tracked t;
    TweenConcurrent* group = nullptr;
    {
        Platform::World::AwakeScope scope(h.World());
        Node* root = h.World().CreateNode("group");
        MakeTweens(h.World(), *root, {1.0f, 1.0f}, t);
        group = root->AddComponent<TweenConcurrent>();
        group->tweeners = t.tweens;
    }
    // Stops both tweens at 0.2 s of 1 s. The 2 s that follow are more than the 0.8 s left, so an
    // empty list proves they really stopped.
    h.Seconds(0.2);
    group->SetEnabled(false);
    for (const auto& tween : t.tweens)
        EXPECT_FALSE(tween->Enabled());
    h.Seconds(2.0);
    EXPECT_TRUE(t.finished.empty());
}

TEST(TweenSequence, PlaysOneAfterAnotherThenReports) {
    TestSupport::Harness h;
    Tracked t;
    TweenSequence* group = nullptr;
    std::vector<std::int64_t> frames;
    {
        Platform::World::AwakeScope scope(h.World());
        Node* root = h.World().CreateNode("sequence");
        MakeTweens(h.World(), *root, {0.2f, 0.1f, 0.3f}, t);
        group = root->AddComponent<TweenSequence>();
        group->tweeners = t.tweens;
        // The list becomes t0, null, t1, t2: four entries for three tweens.
        group->tweeners.insert(group->tweeners.begin() + 1, nullptr);  // an empty entry is passed over
        group->AddOnFinished([&] { t.finished.push_back("group"); });
        for (const auto& tween : t.tweens) {
            tween->AddOnFinished([&] { frames.push_back(Platform::Time::FrameCount()); });
        }
    }
    EXPECT_TRUE(t.tweens[0]->Enabled());
    // Only the first tween may run yet; the group enables each later one when its turn comes.
    EXPECT_FALSE(t.tweens[1]->Enabled());
    EXPECT_FALSE(t.tweens[2]->Enabled());
    h.Seconds(1.0);
    EXPECT_EQ(t.finished, (std::vector<std::string>{"t0", "t1", "t2", "group"}));
    ASSERT_EQ(frames.size(), 3u);
    // Each starts when the one before it finished: 0.2 s, then 0.1 s, then 0.3 s.
    EXPECT_NEAR(static_cast<double>(frames[1] - frames[0]), 6.0, 1.0);
    // At 60 frames a second 0.3 s is 18 frames, as 0.1 s is 6 above. The tolerance of one allows
    // for a step falling on a neighbouring frame.
    EXPECT_NEAR(static_cast<double>(frames[2] - frames[1]), 18.0, 1.0);
    EXPECT_FALSE(group->Enabled());
    // The index ends one past the last of the four entries, so the empty one is counted too.
    EXPECT_EQ(group->currentTweenIndex, 4);
}
