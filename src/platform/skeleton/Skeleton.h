#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Affine2D.h"
#include "platform/skeleton/SkeletonData.h"

namespace Platform {

// One posed instance of a skeleton asset: each bone's local pose, the world transforms made from
// it (in skeleton space, which the drawing node then places), and each slot's shown attachment.
// Poses and attachments point into the shared data, so posing allocates nothing.
class Skeleton {
public:
    struct BonePose {
        float x = 0.0f;
        float y = 0.0f;
        float rotation = 0.0f;
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& DataPtr() const { return data_; }

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();

    BonePose& Bone(int index) { return bones_[static_cast<std::size_t>(index)]; }
    const BonePose& Bone(int index) const { return bones_[static_cast<std::size_t>(index)]; }
    // nullptr while the slot shows nothing.
    const std::string* SlotAttachment(int slot) const { return attachments_[static_cast<std::size_t>(slot)]; }
    // The pointer must outlive the skeleton (a name held by the data).
    void SetSlotAttachment(int slot, const std::string* name) {
        attachments_[static_cast<std::size_t>(slot)] = name;
    }

    // Parents first (the data keeps bones in that order): world = parent * T(x, y) * R(rotation).
    void UpdateWorldTransforms();
    const Affine2D& BoneWorld(int index) const { return world_[static_cast<std::size_t>(index)]; }
    // The slot's attachment quad (centred at 0, 0, one unit = one skeleton unit) in skeleton space.
    Affine2D SlotPlacement(int slot) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<BonePose> bones_;
    std::vector<Affine2D> world_;
    std::vector<const std::string*> attachments_;
};

}  // namespace Platform
