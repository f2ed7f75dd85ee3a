#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/battle/Card.h"
#include "platform/physics/CollisionListener.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Routine.h"

namespace Platform {
class Node;
class Rigidbody;
class BoxCollider;
class SkeletonAnimation;
class SpriteAnimation;
class Sprite;
}  // namespace Platform

namespace HornRush {
class HR_LaneScript;
}

// One bull on the field: a rigid body driven along its lane by a constant force. It removes itself
// when it reaches the far end (dealing its card's damage) or when it is pushed back behind its own
// start. Its contact flags pick the animation (run, push, impact) and the collider's shape. Its
// lane runs its frame (Step), so the frame's walk over its Update list does not visit every bull.
class HR_BullScript : public Platform::Component, public Platform::CollisionListener {
public:
    // Animation states.
    static constexpr int NONE = -1;
    static constexpr int RUN = 0;
    static constexpr int PUSH1 = 1;
    static constexpr int PUSH2 = 2;
    static constexpr int DEATH = 3;

    // --- assigned by the template ----------------------------------------------------------
    Platform::Node* fx_PowerCardAnim = nullptr;
    Platform::Node* fx_PowerCardAnim1 = nullptr;
    bool isPowerApply = false;
    // The death frames; its sprite height is the bull's extent for the end check and the lanes'
    // start-place test.
    Platform::Node* m_Bull = nullptr;
    Platform::Node* m_ImpactAnim = nullptr;
    std::shared_ptr<HornRush::Card> card;
    Platform::SkeletonAnimation* m_Skeleton = nullptr;
    Platform::Rigidbody* rigidbody = nullptr;
    Platform::BoxCollider* boxCollider = nullptr;
    float fForceFactor = 4.0f;
    float fVelocity = 0.0f;
    bool isBlueTeam = false;
    bool isCollideWithOpp = false;
    Platform::Vec3 v3StartPos;
    Platform::Vec3 v3EndPos;
    Platform::SpriteAnimation* spriteAnimation = nullptr;
    float fForceY = 0.0f;
    bool isFront = false;
    bool isBack = false;
    bool isCollideAniPlayed = false;
    int iLastAnimationId = NONE;
    std::string sRun1 = "run1";
    std::string sRun2 = "run2";
    std::string sPush1 = "push1";
    std::string sPush2 = "push2";
    std::string sImpact = "impact";

    // The card's numbers this bull reads while it lives, taken at spawn: a card-stat edit applies
    // to the bulls played after it, never to a bull already on the field. Nothing invalidates them;
    // a bull is set up once.
    struct CardValues {
        std::string cardId;
        std::int32_t weight = 0;
        std::int32_t size = 0;
    };
    const CardValues& Values() const { return values_; }

    // Set-up, called once by the lane right after it made the bull.
    void SetBull(std::shared_ptr<HornRush::Card> bullCard, bool isBlue, Platform::Vec3 startPos,
                 Platform::Vec3 endPos);

    // Lasting force changes made by the lane (pushes together, power cards).
    void ApllyPushForce(float fSpeedIncFactorBy);
    void ApllyMulPushForce(float fSpeedIncFactorBy);
    void ApllyDivPushForce(float fSpeedIncFactorBy);

    // Shows the death frames after the delay, then hides them.
    void PlayDeathAnim(float fDelay);
    // Takes the bull out of the physics.
    void SetBoxColliderNull();
    // Switches the animation; the looping ones also reshape the collider of the five bull cards.
    void ChangeSkeletonAnim(const std::string& sAnimMane);

    // The sprite height of m_Bull (0 without one).
    float BullHeight() const;
    // Lane-local y of the bull.
    float LaneY() const;
    // The collider shape (length factor, centre) of a bull card's animation; false for other cards
    // or names.
    static bool ColliderShape(const std::string& cardId, const std::string& animation, float& factor,
                              float& centre);

    void OnCollisionEnter(Platform::Node& other) override;

    // The bull's frame, run by its lane right after the lane's weight pass: the end check, the
    // animation after a contact, and holding still while the match holds.
    void Step();

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate(float dt) override;

private:
    bool IsHeld() const;
    void ApplyForce();
    void ShowPowerEffects(bool show);
    void CheckBullReachedEndPoint();
    void UpdateBullAnim();
    Platform::Routine PlayImpactAnim();
    Platform::Routine DeathSequence(float fDelay);
    HornRush::HR_LaneScript* Lane() const;

    // The force went to zero for a hold; it comes back when the hold ends.
    bool isForceHeld_ = false;
    bool isRemoved_ = false;
    // A contact changed the flags since the animation last followed them; set by every contact.
    bool contactsChanged_ = false;
    // The skeleton was stopped by a hold and runs again when it ends.
    bool skeletonStopped_ = false;
    CardValues values_;
    // m_Bull's sprite, found at Awake as spriteAnimation is: the template builds both with the
    // bull and they go with it.
    Platform::Sprite* bullSprite_ = nullptr;
};
