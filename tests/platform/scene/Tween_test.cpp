/*
 * These tests start tweens on nodes of a World they build themselves, step it a set number of
 * frames and compare the node's properties with values worked out by hand. Begin attaches the
 * tween and returns a reference to it, through which a test sets curve, style, loops or delay
 * before the first step. The expected numbers rest on a frame of 1/60 second: 15 frames are half
 * of a 0.5 second tween. Completion is seen through callbacks that count or set a flag in the
 * test's own locals.
 */
#include <gtest/gtest.h>

#include "platform/scene/SceneTestUtil.h"
#include "platform/scene/Time.h"
#include "platform/scene/TweenAlpha.h"
#include "platform/scene/TweenColor.h"
#include "platform/scene/TweenPosition.h"
#include "platform/scene/TweenScale.h"
#include "platform/scene/TweenValue.h"
#include "platform/scene/World.h"

using namespace Platform;

TEST(TweenCurve, EndPointsAndShape) {
    struct Case {
        TweenCurve curve;
        // Linear and EaseInOut give the same minimum and maximum, which turns the two range checks
        // into one equality within 1e-6.
        float atHalfMin, atHalfMax;  // where the middle lies
        float atQuarterMax;          // slow start curves stay low early
    };
    const std::vector<Case> cases = {
        {TweenCurve::Linear, 0.5f, 0.5f, 0.25f},
        {TweenCurve::EaseIn, 0.2f, 0.35f, 0.1f},
        {TweenCurve::EaseOut, 0.65f, 0.8f, 0.4f},
        {TweenCurve::EaseInOut, 0.5f, 0.5f, 0.1f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(ApplyTweenCurve(c.curve, 0.0f), 0.0f);
        EXPECT_NEAR(ApplyTweenCurve(c.curve, 1.0f), 1.0f, 1e-6f);
        const float half = ApplyTweenCurve(c.curve, 0.5f);
        EXPECT_GE(half, c.atHalfMin - 1e-6f);
        EXPECT_LE(half, c.atHalfMax + 1e-6f);
        // EaseOut starts fast, so its quarter value is checked from below: it must exceed 0.4 -
        // 0.1 = 0.3, which is more than the 0.25 of a straight line. The other curves are held
        // under their bound.
        if (c.curve == TweenCurve::EaseOut) {
            EXPECT_GT(ApplyTweenCurve(c.curve, 0.25f), c.atQuarterMax - 0.1f);
        } else {
            EXPECT_LE(ApplyTweenCurve(c.curve, 0.25f), c.atQuarterMax + 1e-6f);
        }
        // Monotonic.
        float last = 0.0f;
        // The loop starts at 1 because `last` already holds the value at 0. Equal neighbours pass;
        // a step down fails.
        for (int i = 1; i <= 20; ++i) {
            const float v = ApplyTweenCurve(c.curve, static_cast<float>(i) / 20.0f);
            EXPECT_GE(v, last);
            last = v;
        }
        EXPECT_FLOAT_EQ(ApplyTweenCurve(c.curve, 2.0f), ApplyTweenCurve(c.curve, 1.0f));  // clamped
    }
}

// Five tweens of equal length run side by side on one node, each on another target, and share one
// counter. They must not disturb each other, and the counter has to go from 0 to 5 between frames
// 15 and 30.
TEST(Tween, EachPropertyReachesItsEndAndCallsBack) {
    World world;
    Node* node = world.CreateNode("N");
    int finished = 0;
    float counted = -1.0f;
    auto& pos = TweenPosition::Begin(*node, 0.5f, {100, 50, 0});
    pos.curve = TweenCurve::EaseOut;
    pos.AddOnFinished([&] { ++finished; });
    TweenScale::Begin(*node, 0.5f, {2, 2, 1}).AddOnFinished([&] { ++finished; });
    TweenAlpha::Begin(*node, 0.5f, 0.0f).AddOnFinished([&] { ++finished; });
    TweenColor::Begin(*node, 0.5f, Color{1, 0, 0, 1}).AddOnFinished([&] { ++finished; });
    // This tween has no node property to read or write, so it takes both ends of its range and
    // hands each value to the function.
    TweenValue::Begin(*node, 0.5f, 0.0f, 300.0f, [&](float v) { counted = v; }).AddOnFinished([&] {
        ++finished;
    });

    // Halfway through, the alpha tween from 1 to 0 stands at 0.5 and the number from 0 to 300 at
    // 150. Only the position has been given another curve.
    StepFrames(world, 15);
    EXPECT_GT(node->LocalPosition().x, 70.0f);  // ease-out: well past half at half time
    EXPECT_NEAR(node->Opacity(), 0.5f, 0.01f);
    EXPECT_NEAR(counted, 150.0f, 1.0f);
    EXPECT_EQ(finished, 0);
    StepFrames(world, 15);
    EXPECT_EQ(finished, 5);
    EXPECT_EQ(node->LocalPosition(), (Vec3{100, 50, 0}));
    EXPECT_EQ(node->LocalScale(), (Vec3{2, 2, 1}));
    EXPECT_FLOAT_EQ(node->Opacity(), 0.0f);
    EXPECT_EQ(node->Tint(), (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(counted, 300.0f);
    // The tween switches itself off at its end but stays on the node, so the reference from Begin
    // can still be asked.
    EXPECT_FALSE(pos.Enabled());
    EXPECT_FALSE(pos.IsPlaying());
    StepFrames(world, 30);
    EXPECT_EQ(finished, 5);  // once only
}

TEST(Tween, PingPongAndLoopCounts) {
    struct Case {
        Tweener::Style style;
        // For PingPong one loop is the way there and back, 20 frames here; for Loop it is a single
        // pass of 10. With 0 a PingPong tween is still running after 45 frames: two round trips
        // take 40, and 5 frames into the third the opacity is 0.5.
        int loops;
        int frames;
        float expected;  // opacity after that many frames of a 1 -> 0 tween over 10 frames
        bool finished;
    };
    const std::vector<Case> cases = {
        {Tweener::Style::PingPong, 1, 5, 0.5f, false},
        {Tweener::Style::PingPong, 1, 10, 0.0f, false},
        {Tweener::Style::PingPong, 1, 15, 0.5f, false},
        {Tweener::Style::PingPong, 1, 20, 1.0f, true},  // there and back once
        {Tweener::Style::PingPong, 0, 45, 0.5f, false},
        {Tweener::Style::Loop, 2, 15, 0.5f, false},
        {Tweener::Style::Loop, 2, 20, 0.0f, true},
        {Tweener::Style::Once, 0, 20, 0.0f, true},
    };
    for (const auto& c : cases) {
        // A new world for each case gives a node with opacity 1 and no tween left from the case
        // before.
        World world;
        Node* node = world.CreateNode("N");
        auto& tween = TweenAlpha::Begin(*node, 10 * kFrame, 0.0f);
        tween.style = c.style;
        tween.loops = c.loops;
        bool done = false;
        tween.AddOnFinished([&] { done = true; });
        StepFrames(world, c.frames);
        EXPECT_NEAR(node->Opacity(), c.expected, 1e-3f) << static_cast<int>(c.style) << " " << c.frames;
        EXPECT_EQ(done, c.finished) << static_cast<int>(c.style) << " " << c.frames;
    }
}

TEST(Tween, DelayZeroDurationAndReplacement) {
    World world;
    Node* node = world.CreateNode("N");
    auto& first = TweenPosition::Begin(*node, 1.0f, {100, 0, 0});
    bool firstDone = false;
    first.SetOnFinished([&] { firstDone = true; });
    // 30 of 60 frames bring x from 0 to about 50, which is where the second tween has to start.
    StepFrames(world, 30);
    // Starting again on the same node replaces the running tween, from where the node is.
    auto& second = TweenPosition::Begin(*node, 10 * kFrame, {0, 0, 0});
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(node->GetComponents<TweenPosition>().size(), 1u);
    // Both names refer to one component, so the callback of the first run is removed here;
    // otherwise the end of the second run could set firstDone.
    second.ClearOnFinished();
    // The delay comes on top of the duration: x stays near 50 for 5 frames, is near 25 after 10
    // and reaches 0 after 15.
    second.delay = 5 * kFrame;
    const float from = node->LocalPosition().x;
    EXPECT_NEAR(from, 50.0f, 0.5f);
    StepFrames(world, 5);
    EXPECT_FLOAT_EQ(node->LocalPosition().x, from);  // still in the delay
    StepFrames(world, 5);
    EXPECT_NEAR(node->LocalPosition().x, from / 2, 0.5f);
    StepFrames(world, 5);
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 0.0f);
    EXPECT_FALSE(firstDone);

    // Duration 0 sets the value at once and reports completion.
    bool instant = false;
    // The value is written inside Begin, but the callback is attached only after Begin returns.
    // Reporting on the next step is what lets it be heard.
    TweenScale::Begin(*node, 0.0f, {3, 3, 3}).AddOnFinished([&] { instant = true; });
    EXPECT_EQ(node->LocalScale(), (Vec3{3, 3, 3}));
    EXPECT_FALSE(instant);
    world.Step(kFrame);
    EXPECT_TRUE(instant);
    EXPECT_EQ(node->LocalScale(), (Vec3{3, 3, 3}));
}

TEST(Tween, GameTimeUnlessIgnoringTimeScale) {
    World world;
    Node* a = world.CreateNode("A");
    Node* b = world.CreateNode("B");
    TweenAlpha::Begin(*a, 10 * kFrame, 0.0f);
    TweenAlpha::Begin(*b, 10 * kFrame, 0.0f).ignoreTimeScale = true;
    // The scale is set after both tweens have begun, so it must take effect while they run. At 0
    // the first tween stands still, while the second covers 5 of its 10 frames.
    Time::SetTimeScale(0.0f);
    StepFrames(world, 5);
    EXPECT_FLOAT_EQ(a->Opacity(), 1.0f);
    EXPECT_NEAR(b->Opacity(), 0.5f, 1e-3f);
}

TEST(Tween, InactiveOrDisabledTweensHoldAndFinishedOnesReplay) {
    World world;
    Node* node = world.CreateNode("N");
    auto& tween = TweenAlpha::Begin(*node, 10 * kFrame, 0.0f);
    int finished = 0;
    tween.AddOnFinished([&] { ++finished; });
    StepFrames(world, 5);
    // The 20 inactive frames must not count: 5 frames before and 5 after make up the full 10, and
    // only then does the callback run.
    node->SetActive(false);
    StepFrames(world, 20);
    EXPECT_NEAR(node->Opacity(), 0.5f, 1e-3f);
    node->SetActive(true);
    StepFrames(world, 5);
    EXPECT_EQ(finished, 1);

    // A finished tween played again from the beginning runs again, with callbacks.
    tween.ResetToBeginning();
    EXPECT_FLOAT_EQ(node->Opacity(), 1.0f);
    tween.PlayForward();
    StepFrames(world, 10);
    EXPECT_EQ(finished, 2);
    // Reverse goes back to `from`.
    tween.PlayReverse();
    // The way back takes the full 10 frames as well and counts as a completion of its own.
    StepFrames(world, 10);
    EXPECT_FLOAT_EQ(node->Opacity(), 1.0f);
    EXPECT_EQ(finished, 3);
}

// In a world that is never drawn, opacity and tint tweens (and tweens declared as only seen) leave
// their property alone on the way, yet end on the same frame with the end value and callbacks;
// other properties move as always.
TEST(Tween, AnUndrawnWorldSkipsOnlyTheStepsOfDrawnProperties) {
    // Holds what one pass observed, so that the drawn and undrawn passes can be compared field by
    // field. An end of -1 means the callback never ran.
    struct Run {
        std::int64_t alphaEnd = -1, tintEnd = -1, posEnd = -1;
        float opacityHalfway = 0.0f, xHalfway = 0.0f, pulseOpacity = 0.0f, glowX = 0.0f;
        Color tintHalfway{};
    };
    // Both passes run the same scene and differ only in the drawn flag. The callbacks write to the
    // local `run` by reference, so all stepping has to happen before it is returned.
    const auto play = [](bool drawn) {
        World world;
        world.SetDrawn(drawn);
        Node* node = world.CreateNode("N");
        Node* pulse = world.CreateNode("Pulse");
        Run run;
        // The frame counter carries on from one pass to the next, so ends are kept relative to the
        // start of their own pass.
        const std::int64_t start = Time::FrameCount();
        TweenAlpha::Begin(*node, 0.4f, 0.0f).AddOnFinished([&] {
            run.alphaEnd = Time::FrameCount() - start;
        });
        TweenColor::Begin(*node, 0.45f, Color{1, 0, 0, 1}).AddOnFinished([&] {
            run.tintEnd = Time::FrameCount() - start;
        });
        TweenPosition::Begin(*node, 0.5f, {100, 0, 0}).AddOnFinished([&] {
            run.posEnd = Time::FrameCount() - start;
        });
        auto& forever = TweenAlpha::Begin(*pulse, 0.3f, 0.2f);
        forever.style = Tweener::Style::PingPong;
        // Another property, declared as only seen.
        auto& glow = TweenScale::Begin(*pulse, 0.3f, {2, 2, 1});
        glow.style = Tweener::Style::PingPong;
        // Scale normally keeps moving in an undrawn world; this setting puts the tween among those
        // whose steps are skipped.
        glow.readBy = Tweener::ReadBy::DrawingOnly;
        // 12 frames are 0.2 seconds, before any tween on the node ends. The pulse is two thirds
        // through its 18 frames, at an opacity of about 0.47 when drawn.
        StepFrames(world, 12);
        run.opacityHalfway = node->Opacity();
        run.tintHalfway = node->Tint();
        run.xHalfway = node->LocalPosition().x;
        run.pulseOpacity = pulse->Opacity();
        run.glowX = pulse->LocalScale().x;
        // 42 frames in all, or 0.7 seconds, go past the longest tween on the node, which takes
        // 0.5.
        StepFrames(world, 30);
        EXPECT_FLOAT_EQ(node->Opacity(), 0.0f);
        EXPECT_EQ(node->Tint(), (Color{1, 0, 0, 1}));
        EXPECT_EQ(node->LocalPosition(), (Vec3{100, 0, 0}));
        return run;
    };
    const Run drawn = play(true);
    const Run undrawn = play(false);
    // Without this check two callbacks that never ran would compare as equal, -1 with -1.
    EXPECT_GT(drawn.alphaEnd, 0);
    EXPECT_EQ(undrawn.alphaEnd, drawn.alphaEnd);
    EXPECT_EQ(undrawn.tintEnd, drawn.tintEnd);
    EXPECT_EQ(undrawn.posEnd, drawn.posEnd);
    EXPECT_LT(drawn.opacityHalfway, 0.9f);
    EXPECT_FLOAT_EQ(undrawn.opacityHalfway, 1.0f);
    EXPECT_NE(drawn.tintHalfway, (Color::White()));
    EXPECT_EQ(undrawn.tintHalfway, (Color::White()));
    EXPECT_LT(drawn.pulseOpacity, 0.9f);
    EXPECT_FLOAT_EQ(undrawn.pulseOpacity, 1.0f);
    EXPECT_GT(drawn.glowX, 1.1f);
    EXPECT_FLOAT_EQ(undrawn.glowX, 1.0f);
    EXPECT_FLOAT_EQ(undrawn.xHalfway, drawn.xHalfway);
    EXPECT_GT(undrawn.xHalfway, 20.0f);
}
