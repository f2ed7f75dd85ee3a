/*
 * Checks the helpers that fit a sprite to a target size and those that look up bull skeletons
 * through a shared cache. The sizing cases go through Fitted, which returns the size a sprite ends
 * up with. The lookups are routines, so they are started on a bare host component and judged by
 * their callback and by the content of BullSkeletons(). That cache is reached without an instance,
 * and the entries added by hand use ids that no real bull has.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/battle/HR_Util.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/ui/Sprite.h"
#include "support/Harness.h"

using HornRush::HR_Util;

namespace {

Platform::Vec2 Fitted(TestSupport::Harness& h, const char* sprite, int size, bool byHeight) {
    Platform::Node* node = h.World().CreateNode(std::string("Fit_") + sprite);
    auto* s = node->AddComponent<Platform::Sprite>(sprite);
    // The ratio 7:9 matches none of the sprites under test, so a fit that scaled the current size
    // instead of the native one would give the wrong shape and fail.
    s->SetSize({7.0f, 9.0f});
    if (byHeight) {
        HR_Util::SetObjectBySizeHeight(size, node);
    } else {
        HR_Util::SetObjectBySize(size, node);
    }
    return s->Size();
}

// Only lets routines run.
class Host : public Platform::Component {};

}  // namespace

TEST(HR_Util, FitsTheLongerSideOrTheHeight) {
    TestSupport::Harness h;
    struct Case {
        const char* sprite;  // native size
        bool byHeight;
        Platform::Vec2 expected;
    };
    // For a target of 100, the 280 x 110 button is scaled by 100/280 to about 100 x 39.3, and by
    // height it is scaled by 100/110 to about 254.5 x 100. The 120 x 150 card is scaled by 100/150
    // to 80 x 100.
    for (const Case& c : {
             Case{"Blue_Button", false, {100.0f, 100.0f * 110.0f / 280.0f}},  // 280 x 110, wide
             Case{"card_bull1", false, {80.0f, 100.0f}},                      // 120 x 150, tall
             Case{"UserIcon_3", false, {100.0f, 100.0f}},                     // 200 x 200, square
             Case{"Blue_Button", true, {100.0f * 280.0f / 110.0f, 100.0f}},
         }) {
        SCOPED_TRACE(c.sprite);
        const Platform::Vec2 size = Fitted(h, c.sprite, 100, c.byHeight);
        EXPECT_NEAR(size.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(size.y, c.expected.y, 1e-3f);
    }
    // Without a sprite nothing happens (and nothing fails).
    HR_Util::SetObjectBySize(100, h.World().CreateNode("Plain"));
    HR_Util::SetObjectBySize(100, nullptr);
}

TEST(HR_Util, SkeletonLookupLoadsOnceAndHandsOutTheCachedAsset) {
    TestSupport::Harness h;
    auto* host = h.World().CreateNode("Host")->AddComponent<Host>();
    HR_Util::SkeletonDataPtr first;
    HR_Util::SkeletonDataPtr second;
    int calls = 0;
    // No frame runs before the assertion below, so the lookup has to find the asset and call back
    // within StartRoutine itself.
    host->StartRoutine(HR_Util::GetSkeletonDataFromResourceOrAssetBundle("blue_bull2", [&](const auto& d) {
        first = d;
        ++calls;
    }));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(HR_Util::BullSkeletons().count("blue_bull2"), 1u);
    host->StartRoutine(HR_Util::GetSkeletonDataFromResourceOrAssetBundle("blue_bull2", [&](const auto& d) {
        second = d;
        ++calls;
    }));
    EXPECT_EQ(second, first);
    EXPECT_EQ(calls, 2);
    // No callback is fine too.
    host->StartRoutine(HR_Util::GetSkeletonDataFromResourceOrAssetBundle("red_bull5", nullptr));
    EXPECT_EQ(HR_Util::BullSkeletons().count("red_bull5"), 1u);

    // A missing asset: the callback is never called, the cache stays as it was.
    bool called = false;
    host->StartRoutine(
        HR_Util::GetSkeletonDataFromResourceOrAssetBundle("bull2", [&](const auto&) { called = true; }));
    // The frames give a waiting routine the chance to go on, so a late callback would be noticed
    // too.
    h.Frames(2);
    EXPECT_FALSE(called);
    EXPECT_EQ(HR_Util::BullSkeletons().count("bull2"), 0u);
    EXPECT_EQ(HR_Util::GetSkeletonDataFromResources("bull2"), nullptr);

    // Asked again, a missing asset is still missing; one added to the cache later is handed out.
    int missingCalls = 0;
    HR_Util::SkeletonDataPtr handed;
    // Each call starts a new lookup and lets it run for two frames, so the counts checked
    // afterwards include callbacks that come late.
    const auto ask = [&] {
        host->StartRoutine(
            HR_Util::GetSkeletonDataFromResourceOrAssetBundle("no_such_bull", [&](const auto& d) {
                handed = d;
                ++missingCalls;
            }));
        h.Frames(2);
    };
    ask();
    ask();
    EXPECT_EQ(missingCalls, 0);
    // Without force an existing entry would stay, so this also shows that the two failed lookups
    // left nothing behind under the id.
    HR_Util::AddToBullSkeletons("no_such_bull", first, false);
    ask();
    EXPECT_EQ(missingCalls, 1);
    EXPECT_EQ(handed, first);
}

TEST(HR_Util, AddToBullSkeletonsReplacesOnlyWhenForced) {
    const auto a = HR_Util::GetSkeletonDataFromResources("blue_bull1");
    const auto b = HR_Util::GetSkeletonDataFromResources("red_bull1");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The id must still be free here, because an unforced add would leave an older entry in place
    // and the first expectation would fail.
    HR_Util::AddToBullSkeletons("x", a, false);
    HR_Util::AddToBullSkeletons("x", b, false);
    EXPECT_EQ(HR_Util::BullSkeletons().at("x"), a);
    HR_Util::AddToBullSkeletons("x", b, true);
    EXPECT_EQ(HR_Util::BullSkeletons().at("x"), b);
}

// Every bull card's two skeleton assets exist, with the animations the bull plays.
TEST(HR_Util, EveryBullHasBothTeamsSkeletons) {
    for (int n = 1; n <= 5; ++n) {
        for (const char* team : {"blue_", "red_"}) {
            // Builds the ids blue_bull1 to red_bull5, ten in all.
            const std::string id = team + std::string("bull") + std::to_string(n);
            const auto data = HR_Util::GetSkeletonDataFromResources(id);
            ASSERT_NE(data, nullptr) << id;
            for (const char* animation : {"run1", "run2", "push1", "push2", "impact"}) {
                EXPECT_NE(data->FindAnimation(animation), nullptr) << id << " " << animation;
            }
        }
    }
}
