/*
 * Holds the changing pose of one skeleton over shared, constant data. Local bone poses are written
 * first, by the set-up methods or from outside through Bone, then UpdateWorldTransforms derives
 * the world matrices, and SlotPlacement reads those.
 */
#include "platform/skeleton/Skeleton.h"

namespace Platform {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // The data must not be null. The arrays get their size once, here, and share their indices
    // with the data's bones and slots.
    bones_.resize(data_->Bones().size());
    world_.resize(data_->Bones().size());
    attachments_.resize(data_->Slots().size(), nullptr);
    SetToSetupPose();
    UpdateWorldTransforms();
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    const auto& bones = data_->Bones();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        bones_[i] = BonePose{bones[i].x, bones[i].y, bones[i].rotation};
    }
}

void Skeleton::SetSlotsToSetupPose() {
    const auto& slots = data_->Slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Points at the string inside the shared data, which data_ keeps alive.
        attachments_[i] = slots[i].attachment ? &*slots[i].attachment : nullptr;
    }
}

void Skeleton::UpdateWorldTransforms() {
    const auto& bones = data_->Bones();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const BonePose& p = bones_[i];
        const Affine2D local = Affine2D::TRS({p.x, p.y}, p.rotation, {1.0f, 1.0f});
        const int parent = bones[i].parent;
        // Reads the parent's matrix from this same pass, so a parent stored after its child would
        // contribute a stale one.
        world_[i] = parent >= 0 ? world_[static_cast<std::size_t>(parent)] * local : local;
    }
}

Affine2D Skeleton::SlotPlacement(int slot) const {
    const SlotData& s = data_->Slots()[static_cast<std::size_t>(slot)];
    // Uses the last computed bone matrix, so a pose changed since then does not show until
    // UpdateWorldTransforms runs.
    return BoneWorld(s.bone) * Affine2D::TRS({s.x, s.y}, s.rotation, {1.0f, 1.0f});
}

}  // namespace Platform
