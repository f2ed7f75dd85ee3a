/*
 * Tests the skeleton classes without a scene, from JSON text to posed bones. SkeletonData::Parse
 * turns the text into shared data, AnimationState moves a track over that data, and Apply writes
 * the track's pose into a Skeleton. World placements are then worked out from the local bone
 * values. The tests cover key interpolation, looping, attachments, completion callbacks and
 * refused input, and end with the cache that loads assets by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonCache.h"
#include "platform/skeleton/SkeletonData.h"

namespace Platform {
namespace {

// A root, an arm 10 up with a hand 20 along it; "swing" turns the arm 0 -> 90 -> 0 over 1 s and
// lifts it 4 by 0.5 s, "spin" crosses the 180 line, "blink" swaps the eye's picture at 0.5 s.
const char* kAsset = R"({
  "width": 100, "height": 120,
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 0, "y": 10, "rotation": 0},
    {"name": "hand", "parent": "arm", "x": 20, "y": 0}
  ],
  "slots": [
    {"name": "arm", "bone": "arm", "attachment": "arm_pic", "x": 10, "y": 0, "width": 20, "height": 6},
    {"name": "eye", "bone": "root", "attachment": "eye_open", "x": 0, "y": 50, "width": 8, "height": 8}
  ],
  "animations": {
    "swing": {"duration": 1.0, "bones": {"arm": {
        "rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}, {"time": 1.0, "angle": 0}],
        "translate": [{"time": 0.25, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 4}]}}},
    "spin": {"duration": 1.0, "bones": {"arm": {
        "rotate": [{"time": 0, "angle": 170}, {"time": 1.0, "angle": -170}]}}},
    "blink": {"duration": 1.0, "slots": {"eye": {"attachment": [
        {"time": 0.5, "name": "eye_shut"}, {"time": 0.8, "name": null}]}}}
  }
})";

// EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
// value. A failed parse is reported here with its reason, and the caller receives null.
std::shared_ptr<const SkeletonData> Asset() {
    std::string error;
    auto data = SkeletonData::Parse(kAsset, "test", &error);
    EXPECT_NE(data, nullptr) << error;
    return data;
}

// Both values are local to the arm's parent, so armY is the set-up 10 plus whatever the translate
// keys add.
struct Posed {
    float armRotation;
    float armY;
};

// Plays an animation from its start for the given time on a fresh skeleton and state, so no case
// inherits a pose from another. Update moves the track, and the single Apply at the end writes the
// pose.
Posed PoseAt(const std::shared_ptr<const SkeletonData>& data, const char* animation, bool loop,
             float seconds) {
    Skeleton skeleton(data);
    AnimationState state(data);
    EXPECT_TRUE(state.SetAnimation(animation, loop));
    // Advance in uneven frames, as a real frame loop would.
    float left = seconds;
    for (float dt : {0.016f, 0.034f, 0.05f}) {
        while (left > 1e-6f && left >= dt) {
            state.Update(dt);
            left -= dt;
        }
    }
    // The remainder brings the track to the requested time. For 0 seconds this is the sole update,
    // with a step of 0.
    state.Update(left);
    state.Apply(skeleton);
    const int arm = data->FindBone("arm");
    return {skeleton.Bone(arm).rotation, skeleton.Bone(arm).y};
}

TEST(SkeletonPose, KeysInterpolateWrapWhenLoopingAndHoldWhenPlayedOnce) {
    auto data = Asset();
    ASSERT_NE(data, nullptr);
    struct Case {
        const char* animation;
        bool loop;
        float time;
        float rotation;
        float y;  // set-up 10 plus the translate offset
    };
    // At 0.375 s the rotation is three quarters of the way to 90, so 67.5, and the lift is halfway
    // between its keys, so 10 + 2 = 12. Looping at 3.5 s wraps to 0.5 s. Played once, 1.25 s is
    // held at 1 s, where the rotation is back at 0 but the lift keeps its last key, 14. Spin goes
    // from 170 to -170 through 180, a turn of 20 degrees, so a quarter of it gives 175.
    const std::vector<Case> cases = {
        {"swing", true, 0.0f, 0.0f, 10.0f},    {"swing", true, 0.25f, 45.0f, 10.0f},  // before the first key
        {"swing", true, 0.375f, 67.5f, 12.0f}, {"swing", true, 0.75f, 45.0f, 14.0f},  // after the last key
        {"swing", true, 1.25f, 45.0f, 10.0f},  {"swing", true, 3.5f, 90.0f, 14.0f},   // wrapped
        {"swing", false, 1.25f, 0.0f, 14.0f},  {"swing", false, 7.0f, 0.0f, 14.0f},   // held at the end
        {"swing", false, 0.5f, 90.0f, 14.0f},  {"spin", true, 0.5f, 180.0f, 10.0f},
        {"spin", true, 0.25f, 175.0f, 10.0f},  // the short way round
    };
    for (const Case& c : cases) {
        const Posed p = PoseAt(data, c.animation, c.loop, c.time);
        // The remainder brings the difference into -180 to 180, so equal directions such as 180
        // and -180 compare as the same.
        EXPECT_NEAR(std::remainder(p.armRotation - c.rotation, 360.0f), 0.0f, 1e-3f)
            << c.animation << (c.loop ? " looping" : " once") << " at " << c.time;
        EXPECT_NEAR(p.armY, c.y, 1e-3f) << c.animation << " at " << c.time;
    }
}

TEST(SkeletonPose, BonesComposeDownTheTreeAndSlotsFollowTheirBone) {
    auto data = Asset();
    Skeleton skeleton(data);
    skeleton.Bone(data->FindBone("arm")).rotation = 90.0f;
    // The rotation above is a local value. World placements must be worked out anew before
    // BoneWorld and SlotPlacement are read.
    skeleton.UpdateWorldTransforms();
    // The hand is 20 along the arm: with the arm turned a quarter left it sits 20 above the arm.
    const Vec2 hand = skeleton.BoneWorld(data->FindBone("hand")).Origin();
    EXPECT_NEAR(hand.x, 0.0f, 1e-4f);
    EXPECT_NEAR(hand.y, 30.0f, 1e-4f);
    // The arm picture's centre is 10 along the arm.
    const Vec2 pic = skeleton.SlotPlacement(data->FindSlot("arm")).Origin();
    EXPECT_NEAR(pic.x, 0.0f, 1e-4f);
    EXPECT_NEAR(pic.y, 20.0f, 1e-4f);
    // Switching animations never leaves a bone where the previous one put it.
    AnimationState state(data);
    // Blink has no keys for the arm, so applying it must put the arm back from the 90 set by hand
    // to the set-up 0.
    state.SetAnimation("blink", true);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.Bone(data->FindBone("arm")).rotation, 0.0f);
}

TEST(SkeletonPose, AttachmentsSwapAtTheirKeys) {
    auto data = Asset();
    const int eye = data->FindSlot("eye");
    struct Case {
        float time;
        const char* shown;  // nullptr: hidden
    };
    // The first key is at 0.5 s, yet 0.2 s already shows its picture, because a time before the
    // first key takes that key's value. The null key at 0.8 s hides the slot, which SlotAttachment
    // reports as a null pointer.
    for (const Case& c : {Case{0.2f, "eye_shut"}, Case{0.6f, "eye_shut"}, Case{0.9f, nullptr}}) {
        Skeleton skeleton(data);
        AnimationState state(data);
        state.SetAnimation("blink", false);
        state.Update(c.time);
        state.Apply(skeleton);
        const std::string* shown = skeleton.SlotAttachment(eye);
        if (c.shown == nullptr) {
            EXPECT_EQ(shown, nullptr) << c.time;
        } else {
            ASSERT_NE(shown, nullptr) << c.time;
            EXPECT_EQ(*shown, c.shown) << c.time;
        }
    }
    Skeleton skeleton(data);
    EXPECT_EQ(*skeleton.SlotAttachment(eye), "eye_open");  // the set-up pose
}

TEST(SkeletonPose, CompleteFiresEachLoopAndOnceForAOncePlay) {
    auto data = Asset();
    AnimationState state(data);
    std::vector<std::string> completed;
    state.SetOnComplete([&](const std::string& name) { completed.push_back(name); });
    state.SetAnimation("swing", true);
    // 2.5 s of a 1 s loop passes the end twice, at 1 s and 2 s, and the half loop left over
    // reports nothing.
    for (int i = 0; i < 150; ++i) {
        state.Update(1.0f / 60.0f);  // 2.5 s
    }
    EXPECT_EQ(completed, (std::vector<std::string>{"swing", "swing"}));

    completed.clear();
    // The listener stays in place when the animation changes. The same 2.5 s now give one
    // completion, since a track played once stops at its end.
    state.SetAnimation("spin", false);
    for (int i = 0; i < 150; ++i) {
        state.Update(1.0f / 60.0f);
    }
    EXPECT_EQ(completed, (std::vector<std::string>{"spin"}));
    EXPECT_TRUE(state.IsComplete());

    // Time scale 0 freezes the track; a listener may chain the next animation.
    completed.clear();
    // This listener calls back into the state while Update is still running, so Update has to cope
    // with its animation being replaced from inside the callback.
    state.SetOnComplete([&](const std::string& name) {
        completed.push_back(name);
        state.SetAnimation("swing", true);
    });
    state.SetAnimation("blink", false);
    state.SetTimeScale(0.0f);
    state.Update(5.0f);
    EXPECT_TRUE(completed.empty());
    state.SetTimeScale(2.0f);
    // 0.6 s at double speed is 1.2 s of track time, past blink's 1 s end. The listener then starts
    // swing, which must not complete within the same update.
    state.Update(0.6f);
    EXPECT_EQ(completed, (std::vector<std::string>{"blink"}));
    EXPECT_EQ(state.Current()->name, "swing");
    EXPECT_FALSE(state.SetAnimation("nope", true));
    EXPECT_EQ(state.Current()->name, "swing");
}

TEST(SkeletonData, MalformedAssetsAreRefusedWithAReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Each reason is a piece of text the error must contain, not the whole message. Two rules that
    // are easy to miss: a parent has to be listed before its children, and bone names must be
    // unique.
    const std::vector<Case> cases = {
        {"{\"bones\": [", "not valid JSON"},
        {"[1, 2]", "not an object"},
        {"{\"bones\": []}", "no bones"},
        {"{\"bones\": [{\"x\": 1}]}", "name"},
        {"{\"bones\": [{\"name\": \"a\", \"parent\": \"b\"}, {\"name\": \"b\"}]}", "earlier bone"},
        {"{\"bones\": [{\"name\": \"a\", \"x\": \"far\"}]}", "not a number"},
        {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"zz\"}]}",
         "unknown bone"},
        {"{\"bones\": [{\"name\": \"a\"}], \"animations\": [1]}", "must be an object"},
        {"{\"bones\": [{\"name\": \"a\"}], \"animations\": {\"r\": {\"bones\": {\"a\": {\"rotate\": "
         "[{\"time\": -1}]}}}}}",
         "negative time"},
        {"{\"bones\": [{\"name\": \"a\"}, {\"name\": \"a\"}]}", "second bone"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(SkeletonData::Parse(c.text, "bad", &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
    // An animation naming an unknown bone loses only that timeline.
    Log::StartCapture();
    std::string error;
    auto data = SkeletonData::Parse(R"({"bones": [{"name": "a"}], "animations": {"r": {"bones": {
        "ghost": {"rotate": [{"time": 0, "angle": 5}]}, "a": {"rotate": [{"time": 1, "angle": 5}]}}}}})",
                                    "lenient", &error);
    ASSERT_NE(data, nullptr) << error;
    ASSERT_NE(data->FindAnimation("r"), nullptr);
    // The one timeline left is that of bone a; ghost is dropped and named in the log, while the
    // asset itself still loads.
    EXPECT_EQ(data->FindAnimation("r")->bones.size(), 1u);
    EXPECT_FLOAT_EQ(data->FindAnimation("r")->duration, 1.0f);  // no duration: the last key's time
    EXPECT_TRUE(Log::CapturedContains("ghost"));
}

TEST(SkeletonCache, LoadsTheBullArtOnceAndReportsAMissingAssetOnce) {
    auto& cache = SkeletonCache::Instance();
    for (const char* team : {"blue_", "red_"}) {
        for (int i = 1; i <= 5; ++i) {
            const std::string name =
                std::string("HornRush/Bull_SkeletonData/") + team + "bull" + std::to_string(i);
            auto data = cache.Get(name);
            ASSERT_NE(data, nullptr) << name;
            // Compares the pointers, so a second request must return the very same data object and
            // not an equal copy.
            EXPECT_EQ(cache.Get(name), data);
            for (const char* anim : {"run1", "run2", "push1", "push2", "impact"}) {
                EXPECT_NE(data->FindAnimation(anim), nullptr) << name << " " << anim;
            }
        }
    }
    Log::StartCapture();
    // The second request for the missing name must not log again. The cache is shared by the whole
    // process, so this name should not be asked for elsewhere in the run, or its one report could
    // come before the capture.
    EXPECT_EQ(cache.Get("HornRush/Bull_SkeletonData/no_such_bull"), nullptr);
    EXPECT_EQ(cache.Get("HornRush/Bull_SkeletonData/no_such_bull"), nullptr);
    int reports = 0;
    for (const auto& line : Log::CapturedLines()) {
        reports += line.find("no_such_bull") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace Platform
