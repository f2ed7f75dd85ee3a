#include <gtest/gtest.h>

#include <array>
#include <string>

#include "MatchScenario.h"
#include "game/battle/CardManager.h"
#include "game/battle/HR_BullScript.h"
#include "game/shell/MyGameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"
#include "platform/skeleton/SkeletonAnimation.h"

using Scenario::Match;
using Scenario::Mode;

namespace {

bool Playing(HornRush::MyGameManager::Clip HornRush::MyGameManager::*clip) {
    const HornRush::MyGameManager* manager = HornRush::MyGameManager::Instance();
    for (const Platform::AudioSource* source : manager->m_AudioSource) {
        if (source->IsPlaying() && source->Clip() == manager->*clip) {
            return true;
        }
    }
    return false;
}

void StopAllSounds() {
    for (Platform::AudioSource* source : HornRush::MyGameManager::Instance()->m_AudioSource) {
        source->Stop();
    }
}

}  // namespace

// A free bull crosses its lane in 6 to 14 s, the light ones faster than the heavy ones, and deals
// its damage when it gets there.
TEST(BullPhysics, FreeBullsCrossTheLaneInSixToFourteenSeconds) {
    Match m(Mode::VsPlayer);
    ASSERT_TRUE(m.UntilPlaying());
    std::array<Platform::Ref<HR_BullScript>, 5> bulls;
    for (int i = 0; i < 5; ++i) {
        bulls[static_cast<std::size_t>(i)] =
            Match::Spawn(m.Lane(i + 1), "CDID_" + std::to_string(i + 1), true);
    }
    std::array<double, 5> crossed{};
    double t = 0.0;
    float expectedHealth = 65.0f;
    while (t < 20.0) {
        m.H().Frames(1);
        t += 1.0 / 60.0;
        for (std::size_t i = 0; i < bulls.size(); ++i) {
            if (crossed[i] == 0.0 && !bulls[i]) {
                crossed[i] = t;
                expectedHealth -= static_cast<float>(
                    HornRush::CardManager::GetCardById("CDID_" + std::to_string(i + 1))->Damage());
                EXPECT_FLOAT_EQ(m.Red().fCurrentHeath, expectedHealth) << "CDID_" << i + 1;
            }
        }
    }
    for (std::size_t i = 0; i < crossed.size(); ++i) {
        EXPECT_GE(crossed[i], 6.0) << "CDID_" << i + 1;
        EXPECT_LE(crossed[i], 14.0) << "CDID_" << i + 1;
        if (i > 0) {
            EXPECT_GT(crossed[i], crossed[i - 1]) << "CDID_" << i + 1;
        }
    }
    EXPECT_FLOAT_EQ(m.Blue().fCurrentHeath, 65.0f);
}

// The lane velocity is cleared every physics step, not every drawn frame: at 30 or 60 frames a
// second a bull covers the same ground.
TEST(BullPhysics, SpeedDoesNotDependOnTheFrameRate) {
    std::array<float, 2> travelled{};
    for (int run = 0; run < 2; ++run) {
        Match m(Mode::VsPlayer);
        ASSERT_TRUE(m.UntilPlaying());
        HR_BullScript* bull = Match::Spawn(m.Lane(3), "CDID_3", true);
        const float start = bull->LaneY();
        const float frame = run == 0 ? 1.0f / 60.0f : 1.0f / 30.0f;
        for (int i = 0; i < static_cast<int>(2.0f / frame + 0.5f); ++i) {
            m.H().Engine().StepFrame(frame);
        }
        travelled[static_cast<std::size_t>(run)] = bull->LaneY() - start;
    }
    // 60 steps of force / mass: 4 x 13 / 50 = 1.04 units a step.
    EXPECT_NEAR(travelled[0], 120 * 1.04f, 2.0f);
    EXPECT_NEAR(travelled[0], travelled[1], 0.01f);
}

// A stronger chain pushes the weaker one back; a bull pushed back a whole length past its start
// disappears without dealing damage; the winner goes on to score.
TEST(BullPhysics, StrongerPushMovesTheOtherBack) {
    Match m(Mode::VsPlayer);
    ASSERT_TRUE(m.UntilPlaying());
    Platform::Ref<HR_BullScript> blue = Match::Spawn(m.Lane(2), "CDID_1", true);
    Platform::Ref<HR_BullScript> red = Match::Spawn(m.Lane(2), "CDID_5", false);
    float deepest = 1e9f;
    bool movedBack = false;
    int frames = 0;
    while (blue && frames < 60 * 20) {
        const float before = blue->LaneY();
        m.H().Frames(1);
        ++frames;
        if (blue && blue->isCollideWithOpp && blue->LaneY() < before - 0.1f) {
            movedBack = true;
        }
        if (blue) {
            deepest = std::min(deepest, blue->LaneY());
        }
    }
    EXPECT_TRUE(movedBack);
    ASSERT_FALSE(blue) << "the small bull should have been pushed out";
    // Gone once it was a whole length (its sprite height) behind its start, no damage dealt.
    EXPECT_LT(deepest, -260.0f - 60.0f);
    EXPECT_FLOAT_EQ(m.Blue().fCurrentHeath, 65.0f);
    EXPECT_FLOAT_EQ(m.Red().fCurrentHeath, 65.0f);
    ASSERT_TRUE(m.H().Until([&] { return !red; }, 20.0));
    EXPECT_FLOAT_EQ(m.Blue().fCurrentHeath, 65.0f - 14.0f);
}

// A hold stops every bull; when it ends each pushes on with its own force.
TEST(BullPhysics, HoldStopsBullsAndTheirForceComesBack) {
    Match m(Mode::VsPlayer);
    ASSERT_TRUE(m.UntilPlaying());
    HR_BullScript* blue = Match::Spawn(m.Lane(1), "CDID_2", true);
    HR_BullScript* red = Match::Spawn(m.Lane(5), "CDID_4", false);
    m.H().Seconds(0.5);
    m.Manager().isWaitingForTap = true;
    m.H().Frames(1);
    const float heldAt = blue->LaneY();
    m.H().Seconds(2.0);
    EXPECT_FLOAT_EQ(blue->LaneY(), heldAt);
    EXPECT_EQ(blue->rigidbody->ConstantForce(), Platform::Vec3::Zero());
    EXPECT_FLOAT_EQ(blue->m_Skeleton->TimeScale(), 0.0f);
    m.Manager().isWaitingForTap = false;
    m.H().Frames(1);
    EXPECT_FLOAT_EQ(blue->rigidbody->ConstantForce().y, 44.0f);
    EXPECT_FLOAT_EQ(red->rigidbody->ConstantForce().y, -60.0f);
    EXPECT_FLOAT_EQ(blue->m_Skeleton->TimeScale(), 1.0f);
    m.H().Seconds(1.0);
    EXPECT_NEAR(blue->LaneY() - heldAt, 60.0f * 44.0f / 35.0f, 3.0f);
}

// Set-up numbers of a bull: force, mirrored red, mass and the whole-number velocity.
TEST(BullPhysics, SetUpFromTheCard) {
    Match m(Mode::VsPlayer);
    ASSERT_TRUE(m.UntilPlaying());
    HornRush::CardManager::GetCardById("CDID_1")->SetWeight(10);  // 4 x 7 / 10 = 2.8
    HR_BullScript* blue = Match::Spawn(m.Lane(1), "CDID_1", true);
    HR_BullScript* red = Match::Spawn(m.Lane(2), "CDID_4", false);
    EXPECT_FLOAT_EQ(blue->fForceY, 28.0f);
    EXPECT_FLOAT_EQ(blue->fVelocity, 2.0f);
    EXPECT_FLOAT_EQ(blue->rigidbody->Mass(), 10.0f);
    EXPECT_FLOAT_EQ(blue->rigidbody->ConstantForce().y, 28.0f);
    EXPECT_EQ(blue->GetNode()->Name(), "Blue0");
    EXPECT_EQ(red->GetNode()->LocalScale(), Platform::Vec3(-1.0f, -1.0f, 1.0f));
    EXPECT_FLOAT_EQ(red->rigidbody->ConstantForce().y, -60.0f);
    EXPECT_EQ(red->GetNode()->Tag(), "Bull");
    EXPECT_EQ(red->m_Skeleton->AnimationName(), "run1");
    EXPECT_FLOAT_EQ(red->BullHeight(), 106.0f);
    // CDID_4 pushing from both ends: box 0.63 of its length, centre -2 in its mirrored space.
    red->ChangeSkeletonAnim(red->sPush2);
    EXPECT_EQ(red->boxCollider->Size(), Platform::Vec3(35.0f, 0.63f * 106.0f, 50.0f));
    EXPECT_EQ(red->boxCollider->Center(), Platform::Vec3(0.0f, -2.0f, 0.0f));
    EXPECT_EQ(red->m_Skeleton->AnimationName(), "push2");
    HornRush::CardManager::GetCardById("CDID_1")->SetWeight(20);
}

// Every contact between bulls sounds once per bull: heavy when either weighs more than 60.
TEST(BullPhysics, CollisionSoundFollowsTheWeights) {
    struct Case {
        int weightA;
        int weightB;
        bool heavy;
    };
    for (const Case c : {Case{60, 60, false}, Case{61, 10, true}}) {
        SCOPED_TRACE(c.weightA);
        Match m(Mode::VsPlayer);
        ASSERT_TRUE(m.UntilPlaying());
        HornRush::CardManager::GetCardById("CDID_2")->SetWeight(c.weightA);
        HornRush::CardManager::GetCardById("CDID_3")->SetWeight(c.weightB);
        HR_BullScript* a = Match::Spawn(m.Lane(3), "CDID_2", true);
        HR_BullScript* b = Match::Spawn(m.Lane(3), "CDID_3", false);
        StopAllSounds();
        a->OnCollisionEnter(*b->GetNode());
        EXPECT_EQ(Playing(&HornRush::MyGameManager::bull_Collide_Heavy), c.heavy);
        EXPECT_EQ(Playing(&HornRush::MyGameManager::bull_Collide), !c.heavy);
        EXPECT_TRUE(a->isFront);
        EXPECT_TRUE(a->isCollideWithOpp);
    }
    // The store outlives a harness within one process: put the catalogue's numbers back.
    HornRush::CardManager::GetCardById("CDID_2")->SetWeight(35);
    HornRush::CardManager::GetCardById("CDID_3")->SetWeight(50);
}

// Touching the other team: impact once, then the push pose; the flags stay after the other bull
// is gone.
TEST(BullPhysics, ContactFlagsDriveTheAnimation) {
    Match m(Mode::VsPlayer);
    ASSERT_TRUE(m.UntilPlaying());
    Platform::Ref<HR_BullScript> blue = Match::Spawn(m.Lane(4), "CDID_3", true);
    Platform::Ref<HR_BullScript> red = Match::Spawn(m.Lane(4), "CDID_3", false);
    ASSERT_TRUE(m.H().Until([&] { return blue->isCollideWithOpp; }, 10.0));
    m.H().Frames(2);
    EXPECT_EQ(blue->m_Skeleton->AnimationName(), "impact");
    EXPECT_EQ(blue->iLastAnimationId, HR_BullScript::PUSH1);
    m.H().Seconds(0.5);
    EXPECT_EQ(blue->m_Skeleton->AnimationName(), "push1");
    EXPECT_NEAR(blue->boxCollider->Size().y, 0.65f * 92.0f, 1e-3f);
    // Equal bulls hold each other; the lane shows their forces.
    EXPECT_TRUE(m.Lane(4).tr_WeightBg->ActiveSelf());
    EXPECT_EQ(m.Lane(4).getBlueTeamTotalWeight(), 50);
    red->GetNode()->Destroy();
    m.H().Seconds(0.5);
    EXPECT_TRUE(blue->isFront);
    EXPECT_EQ(blue->m_Skeleton->AnimationName(), "push1");
    EXPECT_FALSE(m.Lane(4).tr_WeightBg->ActiveSelf());
}
