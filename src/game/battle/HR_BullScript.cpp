/*
 * Runs one bull along its lane, from the card that equips it to its removal past either end.
 * SetBull has to come first, as it finds the body and collider and sets the force. After that
 * FixedUpdate halts or releases the body, while Step checks the lane's ends and drives the
 * animation. Collisions only set flags, which the next free Step turns into an animation, and a
 * change of animation also resizes the collider. iLastAnimationId is the state they share, and
 * DEATH in it is final for contact animations.
 */
#include "game/battle/HR_BullScript.h"

#include <array>
#include <cmath>

#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_LaneScript.h"
#include "game/battle/HR_Util.h"
#include "game/shell/MyGameManager.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAnimation.h"

using HornRush::HR_InGameManager;
using HornRush::HR_Util;
using HornRush::MyGameManager;

namespace {

// A bull has reached the far end once this share of its length is past the end marker.
constexpr float kPastEndShare = 0.7f;
constexpr float kColliderWidth = 35.0f;
constexpr float kColliderDepth = 50.0f;

// The factor is a share of the card's size, so the collider's length grows with the card. The
// centre is a plain offset along the lane and does not scale with size.
struct Shape {
    float factor;
    float centre;
};
// Per bull card, the collider's length factor and centre for run1, run2, push1, push2.
constexpr std::array<std::array<Shape, 4>, 5> kShapes = {{
    {{{0.8f, 15.0f}, {0.8f, 0.0f}, {0.5f, 3.0f}, {0.49f, 2.0f}}},
    {{{0.85f, 10.0f}, {0.8f, 6.0f}, {0.6f, 0.0f}, {0.56f, 2.0f}}},
    {{{0.85f, 10.0f}, {0.8f, 5.0f}, {0.65f, 0.0f}, {0.6f, 2.0f}}},
    {{{0.86f, 5.0f}, {0.8f, 0.0f}, {0.58f, 0.0f}, {0.63f, -2.0f}}},
    {{{0.86f, 5.0f}, {0.85f, 0.0f}, {0.6f, 0.0f}, {0.6f, 0.0f}}},
}};

}  // namespace

// The positions in ids and names are the row and column of kShapes, so all three tables must keep
// the same order: "CDID_2" with "push1" is row 1, column 2, giving 0.6 and 0. For an unknown card
// or animation it returns false and leaves both outputs untouched.
bool HR_BullScript::ColliderShape(const std::string& cardId, const std::string& animation, float& factor,
                                  float& centre) {
    static const std::array<const char*, 5> ids = {"CDID_1", "CDID_2", "CDID_3", "CDID_4", "CDID_5"};
    static const std::array<const char*, 4> names = {"run1", "run2", "push1", "push2"};
    for (std::size_t c = 0; c < ids.size(); ++c) {
        if (cardId != ids[c]) {
            continue;
        }
        for (std::size_t a = 0; a < names.size(); ++a) {
            if (animation == names[a]) {
                factor = kShapes[c][a].factor;
                centre = kShapes[c][a].centre;
                return true;
            }
        }
    }
    return false;
}

void HR_BullScript::Awake() {
    // OnCollisionEnter ignores nodes without this tag, so bulls would not notice each other if it
    // were missing.
    GetNode()->SetTag("Bull");
    if (m_Bull != nullptr) {
        bullSprite_ = m_Bull->GetComponent<Platform::Sprite>();
        // The sprite is only hidden, not dropped: BullHeight still reads it, and DeathSequence
        // turns it on again.
        if (bullSprite_ != nullptr) {
            bullSprite_->SetEnabled(false);
        }
        spriteAnimation = m_Bull->GetComponent<Platform::SpriteAnimation>();
        if (spriteAnimation != nullptr) {
            spriteAnimation->SetEnabled(false);
        }
    }
    if (m_ImpactAnim != nullptr) {
        m_ImpactAnim->SetActive(false);
    }
    if (m_Skeleton != nullptr) {
        m_Skeleton->GetNode()->SetActive(true);
    }
}

void HR_BullScript::Start() {
    ShowPowerEffects(false);
}

void HR_BullScript::SetBull(std::shared_ptr<HornRush::Card> bullCard, bool isBlue, Platform::Vec3 startPos,
                            Platform::Vec3 endPos) {
    v3StartPos = startPos;
    v3EndPos = endPos;
    iLastAnimationId = NONE;
    rigidbody = GetComponent<Platform::Rigidbody>();
    boxCollider = GetComponent<Platform::BoxCollider>();
    card = std::move(bullCard);
    isBlueTeam = isBlue;
    if (!card) {
        return;
    }

    // Card looks up its weight afresh on every read, so a copy is kept here. An edit made while
    // the bull runs then cannot set its weight apart from the mass given to the body below.
    values_ = {card->CardId().value_or(""), card->Weight(), card->Size()};
    // The force is stored alike for both teams; ApplyForce negates it for red.
    fForceY = fForceFactor * static_cast<float>(card->Force());
    ApplyForce();
    if (!isBlueTeam) {
        // Red runs down the lane: drawn mirrored.
        GetNode()->SetLocalScale({-1.0f, -1.0f, 1.0f});
    }
    const auto weight = static_cast<float>(values_.weight);
    if (rigidbody != nullptr) {
        rigidbody->SetMass(weight);
    }
    // The fraction is cut off: a force of 500 on a weight of 60 gives 8, not 8.33. A weight of 0
    // gives 0 instead of a division by zero.
    fVelocity = weight != 0.0f ? std::trunc(fForceFactor * static_cast<float>(card->Force()) / weight) : 0.0f;

    // The death frames double as the bull's extent: sized to the card's length along the lane.
    if (m_Bull != nullptr) {
        // CheckBullReachedEndPoint measures the bull by this sprite's height, so the sizing here
        // also decides when the bull counts as past an end.
        if (auto* sprite = m_Bull->GetComponent<Platform::Sprite>()) {
            sprite->SetSpriteName(card->DeathPrefix(isBlueTeam).value_or("") + "0");
            HR_Util::SetObjectBySize(values_.size, m_Bull);
        }
    }

    const std::string assetId = (isBlueTeam ? "blue_" : "red_") + card->SkeletonData().value_or("");
    StartRoutine(HR_Util::GetSkeletonDataFromResourceOrAssetBundle(
        assetId, [this](const HR_Util::SkeletonDataPtr& data) {
            if (m_Skeleton == nullptr) {
                return;
            }
            m_Skeleton->SetSkeletonData(data);
            // The data must be in place first, because ChangeSkeletonAnim fits the collider only
            // if the skeleton accepts the animation. iLastAnimationId stays NONE, so the first
            // contact still counts as a change.
            ChangeSkeletonAnim(sRun1);
            m_Skeleton->SetToSetupPose();
            m_Skeleton->ApplyState();
        }));
}

bool HR_BullScript::IsHeld() const {
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    return manager != nullptr && (manager->isWaitingForTap || manager->isGameOver);
}

// During a hold this does nothing, but callers have already changed fForceY. A boost that starts
// in a hold therefore reaches the body when FixedUpdate lets it go.
void HR_BullScript::ApplyForce() {
    if (rigidbody != nullptr && !isForceHeld_) {
        rigidbody->SetConstantForce({0.0f, isBlueTeam ? fForceY : -fForceY, 0.0f});
    }
}

void HR_BullScript::FixedUpdate(float /*dt*/) {
    if (rigidbody == nullptr) {
        return;
    }
    // The body clears its lane-axis velocity before every physics step by itself, so a free bull
    // moves force / mass each step at any frame rate. A hold or the end of the match stops it.
    if (IsHeld()) {
        rigidbody->SetVelocity(Platform::Vec3::Zero());
        rigidbody->SetConstantForce(Platform::Vec3::Zero());
        isForceHeld_ = true;
    } else if (isForceHeld_) {
        // The hold is over: every bull pushes on with its own force again.
        isForceHeld_ = false;
        // The flag has to be cleared before this call, or ApplyForce would return without pushing.
        ApplyForce();
    }
}

// Removal is checked before anything is animated, and isRemoved_ keeps a later call from dealing
// the damage twice. Contacts made during a hold stay flagged in contactsChanged_ and are handled
// on the first free call.
void HR_BullScript::Step() {
    if (isRemoved_) {
        return;
    }
    if (!IsHeld()) {
        CheckBullReachedEndPoint();
        if (isRemoved_) {
            return;
        }
        // The animation follows the contact flags, which change only on a contact.
        if (contactsChanged_) {
            contactsChanged_ = false;
            UpdateBullAnim();
        }
        if (skeletonStopped_ && m_Skeleton != nullptr) {
            m_Skeleton->SetTimeScale(1.0f);
        }
        skeletonStopped_ = false;
    } else {
        // FixedUpdate does the same, so the body stops whichever of the two first sees the hold.
        if (rigidbody != nullptr) {
            rigidbody->SetVelocity(Platform::Vec3::Zero());
            rigidbody->SetConstantForce(Platform::Vec3::Zero());
            isForceHeld_ = true;
        }
        if (m_Skeleton != nullptr) {
            m_Skeleton->SetTimeScale(0.0f);
        }
        skeletonStopped_ = true;
        ShowPowerEffects(false);
    }
}

float HR_BullScript::BullHeight() const {
    // Without a sprite the height is 0, and the end checks then compare the bull's bare position
    // with the markers.
    return bullSprite_ != nullptr ? bullSprite_->Height() : 0.0f;
}

float HR_BullScript::LaneY() const {
    return GetNode()->LocalPosition().y;
}

HornRush::HR_LaneScript* HR_BullScript::Lane() const {
    Platform::Node* parent = GetNode()->Parent();
    return parent != nullptr ? parent->GetComponentInParent<HornRush::HR_LaneScript>() : nullptr;
}

void HR_BullScript::CheckBullReachedEndPoint() {
    if (!card) {
        return;
    }
    const float y = LaneY();
    const float h = BullHeight();
    const bool pushedBack = isBlueTeam ? (y + h < v3StartPos.y) : (y - h > v3StartPos.y);
    const bool reachedEnd =
        isBlueTeam ? (y - kPastEndShare * h > v3EndPos.y) : (y + kPastEndShare * h < v3EndPos.y);
    if (pushedBack) {
        isRemoved_ = true;
        GetNode()->Destroy();
        return;
    }
    if (reachedEnd) {
        isRemoved_ = true;
        if (HornRush::HR_LaneScript* lane = Lane()) {
            // Damage is read from the card at this moment, unlike the weight and size copied in
            // SetBull, so an edit made during the run counts.
            lane->DamageTextAnim(isBlueTeam, card->Damage());
        }
        if (HR_InGameManager* manager = HR_InGameManager::Instance()) {
            manager->ReduceHealthBarFor(!isBlueTeam, static_cast<float>(card->Damage()));
        }
        GetNode()->Destroy();
    }
}

void HR_BullScript::OnCollisionEnter(Platform::Node& other) {
    if (!other.CompareTag("Bull")) {
        return;
    }
    const HR_BullScript* otherBull = other.GetComponent<HR_BullScript>();
    if (otherBull == nullptr) {
        return;
    }
    if (otherBull->isBlueTeam != isBlueTeam) {
        if (!isCollideWithOpp) {
            isFront = true;
            isCollideWithOpp = true;
        }
    } else {
        const float mine = LaneY();
        const float theirs = otherBull->LaneY();
        // Who is behind whom along the team's running direction.
        const bool otherIsBehind = isBlueTeam ? (mine > theirs) : (mine < theirs);
        if (otherIsBehind) {
            isBack = true;
        } else {
            isFront = true;
        }
    }
    contactsChanged_ = true;
    // One bull above 60 is enough for the heavy sound; a weight of exactly 60 is still light.
    const bool heavy = values_.weight > 60 || otherBull->values_.weight > 60;
    MyGameManager::Play(heavy ? &MyGameManager::bull_Collide_Heavy : &MyGameManager::bull_Collide);
}

// Picks the animation from the contact flags: contact on both sides gives push2, front only push1,
// back only run2. iLastAnimationId keeps a loop from restarting when a new contact leaves the
// state the same. The impact plays at most once per bull; later changes go straight to the loop.
void HR_BullScript::UpdateBullAnim() {
    if (iLastAnimationId == DEATH) {
        return;
    }
    if (isFront && isBack) {
        if (iLastAnimationId != PUSH2) {
            if (isCollideWithOpp && !isCollideAniPlayed) {
                isCollideAniPlayed = true;
                // The state is recorded before the impact starts, so another contact that leads to
                // the same state does not cut it short.
                iLastAnimationId = PUSH2;
                StartRoutine(PlayImpactAnim());
            } else {
                ChangeSkeletonAnim(sPush2);
                iLastAnimationId = PUSH2;
            }
        }
    } else if (isFront) {
        if (iLastAnimationId != PUSH1) {
            if (isCollideWithOpp && !isCollideAniPlayed) {
                isCollideAniPlayed = true;
                iLastAnimationId = PUSH1;
                StartRoutine(PlayImpactAnim());
            } else {
                ChangeSkeletonAnim(sPush1);
                iLastAnimationId = PUSH1;
            }
        }
    } else if (isBack) {
        if (iLastAnimationId != RUN) {
            ChangeSkeletonAnim(sRun2);
            iLastAnimationId = RUN;
        }
    }
}

Platform::Routine HR_BullScript::PlayImpactAnim() {
    co_await Platform::NextFrame{};
    ChangeSkeletonAnim(sImpact);
    co_await Platform::WaitForSeconds{0.4f};
    // A bull taken out of the physics keeps its empty collider.
    if (iLastAnimationId == DEATH) {
        co_return;
    }
    // The flags are read again after the wait, because a teammate may have closed up from behind
    // in the meantime, turning push1 into push2.
    if (isFront && isBack) {
        ChangeSkeletonAnim(sPush2);
    } else if (isFront) {
        ChangeSkeletonAnim(sPush1);
    }
    if (m_ImpactAnim != nullptr) {
        m_ImpactAnim->SetActive(false);
    }
}

void HR_BullScript::ChangeSkeletonAnim(const std::string& sAnimMane) {
    if (m_Skeleton == nullptr) {
        return;
    }
    if (sAnimMane == sImpact) {
        // The impact plays once and leaves the collider as it was.
        m_Skeleton->SetAnimation(sAnimMane, false);
        return;
    }
    if (sAnimMane != sRun1 && sAnimMane != sRun2 && sAnimMane != sPush1 && sAnimMane != sPush2) {
        return;
    }
    // Without its skeleton the bull keeps the template's collider.
    if (!m_Skeleton->SetAnimation(sAnimMane, true) || !card || boxCollider == nullptr) {
        return;
    }
    float factor = 0.0f;
    float centre = 0.0f;
    if (ColliderShape(values_.cardId, sAnimMane, factor, centre)) {
        // Only the length differs between animations: "CDID_1" at size 100 is 80 long in run1 and
        // 50 in push1.
        boxCollider->SetSizeAndCenter(
            {kColliderWidth, static_cast<float>(values_.size) * factor, kColliderDepth},
            {0.0f, centre, 0.0f});
    }
}

void HR_BullScript::ShowPowerEffects(bool show) {
    for (Platform::Node* fx : {fx_PowerCardAnim, fx_PowerCardAnim1}) {
        if (fx != nullptr) {
            fx->SetActive(show);
        }
    }
}

void HR_BullScript::ApllyPushForce(float fSpeedIncFactorBy) {
    fForceY *= fSpeedIncFactorBy;
    ApplyForce();
}

void HR_BullScript::ApllyMulPushForce(float fSpeedIncFactorBy) {
    fForceY *= fSpeedIncFactorBy;
    ApplyForce();
    isPowerApply = true;
    ShowPowerEffects(true);
    for (Platform::Node* fx : {fx_PowerCardAnim, fx_PowerCardAnim1}) {
        if (auto* particles = fx != nullptr ? fx->GetComponent<Platform::ParticleSystem>() : nullptr) {
            particles->Play();
        }
    }
    // The first effect trails behind the bull, whichever way it runs.
    if (auto* particles = fx_PowerCardAnim != nullptr
                              ? fx_PowerCardAnim->GetComponent<Platform::ParticleSystem>()
                              : nullptr) {
        // Taking the magnitude first makes the sign depend on the team alone, so a second boost
        // does not flip the trail.
        const float magnitude = std::fabs(particles->GravityModifier());
        particles->SetGravityModifier(isBlueTeam ? magnitude : -magnitude);
    }
}

void HR_BullScript::ApllyDivPushForce(float fSpeedIncFactorBy) {
    // Dividing by 0 would leave an infinite or NaN force, so such a factor changes nothing.
    if (fSpeedIncFactorBy != 0.0f) {
        fForceY /= fSpeedIncFactorBy;
    }
    ApplyForce();
    isPowerApply = false;
    ShowPowerEffects(false);
}

void HR_BullScript::PlayDeathAnim(float fDelay) {
    StartRoutine(DeathSequence(fDelay));
}

Platform::Routine HR_BullScript::DeathSequence(float fDelay) {
    co_await Platform::WaitForSeconds{fDelay};
    const std::string prefix = card ? card->DeathPrefix(isBlueTeam).value_or("") : std::string();
    int frames = 0;
    if (m_Bull != nullptr) {
        if (auto* sprite = m_Bull->GetComponent<Platform::Sprite>()) {
            sprite->SetSpriteName(prefix + "0");
            sprite->SetEnabled(true);
        }
        if (spriteAnimation != nullptr) {
            spriteAnimation->SetNamePrefix(prefix);
            spriteAnimation->SetLoop(false);
            spriteAnimation->SetFramesPerSecond(5.0f);
            spriteAnimation->SetEnabled(true);
            spriteAnimation->ResetToBeginning();
            spriteAnimation->Play();
            // The count is taken after the prefix is set, since it is the death frames that the
            // wait below must cover.
            frames = spriteAnimation->FrameCount();
        }
    }
    // The frames show the whole beast going down, so the skeleton steps aside.
    if (m_Skeleton != nullptr) {
        m_Skeleton->GetNode()->SetActive(false);
    }
    // From here on UpdateBullAnim and a waiting PlayImpactAnim both give up, so neither starts a
    // push loop on a dying bull.
    iLastAnimationId = DEATH;
    if (card) {
        HR_Util::SetObjectBySize(values_.size, GetNode());
    }
    // The 5 has to match the frame rate set above: 10 frames take 2 seconds, so the wait is 2.1.
    // Without a sprite animation it is just 0.1. Afterwards only m_Bull is hidden; the bull's own
    // node stays.
    co_await Platform::WaitForSeconds{static_cast<float>(frames / 5) + 0.1f};
    if (m_Bull != nullptr) {
        m_Bull->SetActive(false);
    }
}

// Takes the bull out of contact by shrinking its collider to nothing. DEATH is set as well,
// because a later push or run animation would give the collider its size back. The body keeps its
// mass and force.
void HR_BullScript::SetBoxColliderNull() {
    if (spriteAnimation != nullptr) {
        spriteAnimation->Pause();
    }
    iLastAnimationId = DEATH;
    if (boxCollider != nullptr) {
        boxCollider->SetSizeAndCenter(Platform::Vec3::Zero(), Platform::Vec3::Zero());
    }
}
