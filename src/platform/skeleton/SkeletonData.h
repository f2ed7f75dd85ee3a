#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

namespace Json {
class Value;
}

// The parts of a skeleton asset (format: bones, slots with SVG attachments, animations of
// keyframed rotation, translation and attachment swaps). Units are UI units at scale 1, y up,
// degrees counter-clockwise.
struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, -1 for a root
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::optional<std::string> attachment;  // sprite name; none: the slot shows nothing
    // The attachment's quad in bone space: centre, counter-clockwise degrees and size.
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct RotateKey {
    float time = 0.0f;
    float angle = 0.0f;
};

struct TranslateKey {
    float time = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
};

struct AttachmentKey {
    float time = 0.0f;
    std::optional<std::string> name;  // none hides the slot
};

// Keys are sorted by time; values are offsets from the bone's set-up pose.
struct BoneTimeline {
    int bone = 0;
    std::vector<RotateKey> rotate;
    std::vector<TranslateKey> translate;
};

struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> attachment;
};

struct AnimationData {
    std::string name;
    float duration = 0.0f;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
};

// One loaded skeleton asset, immutable and shared by every skeleton drawn from it.
class SkeletonData {
public:
    // nullptr for a malformed asset, with the reason in *error: a file that is not JSON, a bone
    // without a name or whose parent comes later, a slot on an unknown bone, a value of the wrong
    // kind. An animation naming an unknown bone or slot only loses that timeline (a warning).
    static std::shared_ptr<const SkeletonData> Parse(std::string_view text, std::string name,
                                                     std::string* error);
    static std::shared_ptr<const SkeletonData> FromJson(const Json::Value& root, std::string name,
                                                        std::string* error);

    const std::string& Name() const { return name_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    const std::vector<BoneData>& Bones() const { return bones_; }
    const std::vector<SlotData>& Slots() const { return slots_; }
    const std::vector<AnimationData>& Animations() const { return animations_; }

    // -1 / nullptr when absent.
    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const AnimationData* FindAnimation(std::string_view name) const;

private:
    std::string name_;
    float width_ = 0.0f;
    float height_ = 0.0f;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<AnimationData> animations_;
};

}  // namespace Platform
