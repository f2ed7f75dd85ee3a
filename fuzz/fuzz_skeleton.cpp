// A skeleton asset (bones, slots, animations): the loader either gives a skeleton or a reason,
// and a loaded skeleton poses and places every slot at any time of every animation, looping or
// not, without reading outside its bones and slots.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto skeleton = Platform::SkeletonData::Parse(FuzzSupport::Text(data, size), "fuzz", &error);
    if (skeleton == nullptr) {
        HR_FUZZ_CHECK(!error.empty());
        return 0;
    }
    const int bones = static_cast<int>(skeleton->Bones().size());
    for (int i = 0; i < bones; ++i) {
        const int parent = skeleton->Bones()[static_cast<std::size_t>(i)].parent;
        HR_FUZZ_CHECK(parent >= -1 && parent < i);
    }
    for (const auto& slot : skeleton->Slots()) {
        HR_FUZZ_CHECK(slot.bone >= 0 && slot.bone < bones);
    }

    Platform::Skeleton pose(skeleton);
    Platform::AnimationState state(skeleton);
    for (const auto& animation : skeleton->Animations()) {
        for (bool loop : {true, false}) {
            HR_FUZZ_CHECK(state.SetAnimation(animation.name, loop));
            for (float dt : {0.0f, 0.016f, 0.25f, 1.0f, 7.5f, -0.5f}) {
                state.Update(dt);
                pose.SetToSetupPose();
                state.Apply(pose);
                pose.UpdateWorldTransforms();
                for (int s = 0; s < static_cast<int>(skeleton->Slots().size()); ++s) {
                    (void)pose.SlotPlacement(s);
                    (void)pose.SlotAttachment(s);
                }
                (void)state.IsComplete();
                (void)state.AnimationTime();
            }
        }
    }
    state.SetAnimation("no such animation", true);
    return 0;
}
