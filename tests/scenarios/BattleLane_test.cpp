#include <gtest/gtest.h>

#include <string>

#include "MatchScenario.h"
#include "game/battle/HR_BullScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

using Scenario::Match;
using Scenario::Mode;

namespace {

// A match whose bulls stand where a test puts them: the tutorial's hold keeps every body still
// while the lanes go on weighing them.
struct HeldLane {
    Match m{Mode::VsPlayer};
    HornRush::HR_LaneScript* lane = nullptr;

    HeldLane() {
        EXPECT_TRUE(m.UntilPlaying());
        m.Manager().isWaitingForTap = true;
        lane = &m.Lane(3);
    }
    // Pushing bulls carry their short push boxes, so boxes never overlap where the test puts them.
    HR_BullScript* Put(const char* cardId, bool blue, float y) {
        HR_BullScript* bull = Match::Spawn(*lane, cardId, blue);
        bull->ChangeSkeletonAnim(bull->sPush1);
        bull->GetNode()->SetLocalPosition({0.0f, y, 200.0f});
        return bull;
    }
};

}  // namespace

// Two front bulls are in contact when the blue front lies at most 3 units below the red one.
TEST(BattleLane, FrontsWithinThreeUnitsAreInContact) {
    struct Case {
        float redY;
        bool contact;
    };
    // CDID_1 is 70 long: blue at 0 reaches 35; red at y reaches down to y - 35.
    for (const Case c : {Case{73.0f, true}, Case{73.01f, false}, Case{40.0f, true}, Case{-20.0f, true}}) {
        SCOPED_TRACE(c.redY);
        HeldLane t;
        t.Put("CDID_1", true, 0.0f);
        t.Put("CDID_1", false, c.redY);
        t.lane->UpdateWeight();
        EXPECT_EQ(t.lane->tr_WeightBg->ActiveSelf(), c.contact);
        EXPECT_EQ(t.lane->getBlueTeamTotalWeight(), c.contact ? 20 : 0);
        EXPECT_EQ(t.lane->getRedTeamTotalWeight(), c.contact ? 20 : 0);
        EXPECT_EQ(t.lane->CanPlacePowerCarOnThatLaneForAI(), c.contact);
    }
}

TEST(BattleLane, ALoneTeamHasNoContact) {
    HeldLane t;
    t.Put("CDID_5", true, 0.0f);
    t.Put("CDID_5", true, -150.0f);
    t.lane->UpdateWeight();
    EXPECT_FALSE(t.lane->tr_WeightBg->ActiveSelf());
    EXPECT_EQ(t.lane->getBlueTeamTotalWeight(), 0);
    EXPECT_EQ(t.lane->getRedTeamTotalWeight(), 0);
}

// A bull that is gone (scored, pushed back, destroyed) no longer weighs in its lane's chain.
TEST(BattleLane, AGoneBullLeavesTheChain) {
    HeldLane t;
    t.Put("CDID_1", true, 0.0f);
    HR_BullScript* back = t.Put("CDID_1", true, -70.0f);
    t.Put("CDID_1", false, 40.0f);
    t.lane->UpdateWeight();
    EXPECT_EQ(t.lane->getBlueTeamTotalWeight(), 40);
    back->GetNode()->Destroy();
    t.m.H().Frames(1);
    t.lane->UpdateWeight();
    EXPECT_EQ(t.lane->getBlueTeamTotalWeight(), 20);
    EXPECT_EQ(t.lane->getRedTeamTotalWeight(), 20);
    EXPECT_EQ(t.lane->LiveBullCount(), 2);
}

// The chain is one pass in spawn order: each joining bull moves the reference to its own back.
TEST(BattleLane, ChainSumsWeightsAndTruncatedForces) {
    struct Case {
        float secondY;
        int blueWeight;
    };
    // The front CDID_1 at 100 (70 long) puts the reference at 30: 27 joins, 26 does not.
    for (const Case c : {Case{27.0f, 40}, Case{26.0f, 20}}) {
        SCOPED_TRACE(c.secondY);
        HeldLane t;
        HR_BullScript* front = t.Put("CDID_1", true, 100.0f);
        t.Put("CDID_1", true, c.secondY);
        t.Put("CDID_3", false, 100.0f + 35.0f + 46.0f);
        front->fForceY = 35.5f;  // adds 10 (10.65 truncated)
        t.lane->UpdateWeight();
        EXPECT_EQ(t.lane->getBlueTeamTotalWeight(), c.blueWeight);
        EXPECT_EQ(t.lane->getRedTeamTotalWeight(), 50);
        const int second = c.blueWeight == 40 ? 8 : 0;  // 4 x 7 x 0.3 = 8.4
        EXPECT_EQ(t.lane->lbl_MyWeight->Text(), std::to_string(10 + second));
        EXPECT_EQ(t.lane->lbl_OppWeight->Text(), "15");  // 4 x 13 x 0.3 = 15.6
        // The badge sits where the red front is.
        EXPECT_FLOAT_EQ(t.lane->tr_WeightBg->LocalPosition().y, 100.0f + 35.0f);
    }
}

// The start place is taken while a bull's sprite spans it (strictly).
TEST(BattleLane, StartPlaceTestAndNoMoreSpace) {
    struct Case {
        float y;
        bool free;
    };
    // Blue starts at -260; a CDID_1 spans its y +/- 35.
    for (const Case c :
         {Case{-260.0f, false}, Case{-225.5f, false}, Case{-225.0f, true}, Case{-310.0f, true}}) {
        SCOPED_TRACE(c.y);
        HeldLane t;
        t.Put("CDID_1", true, c.y);
        EXPECT_FLOAT_EQ(t.lane->StartPoint(true), -260.0f);
        EXPECT_EQ(t.lane->IsStartPlaceEmpty(true, false), c.free);
        EXPECT_TRUE(t.lane->IsStartPlaceEmpty(false, false));
        // With feedback: the next smart push comes 1 s later and an occupied place says so.
        EXPECT_EQ(t.lane->IsStartPlaceEmpty(true, true), c.free);
        EXPECT_TRUE(t.lane->IsInvoking(HornRush::HR_LaneScript::kSmartPush));
        t.m.H().Frames(2);
        EXPECT_EQ(t.lane->m_NoMoreSpaceBg->ActiveSelf(), !c.free);
        t.m.H().Seconds(1.1);
        EXPECT_FALSE(t.lane->m_NoMoreSpaceBg->ActiveSelf());
    }
}

// A jammed start place gives the stronger opposing chain of two or more a lasting x2.1 push.
TEST(BattleLane, SmartPushOnAJammedStartPlace) {
    struct Case {
        int redBulls;
        const char* blueCard;
        bool pushed;
    };
    for (const Case c : {Case{2, "CDID_1", true}, Case{1, "CDID_1", false}, Case{2, "CDID_5", false}}) {
        SCOPED_TRACE(std::to_string(c.redBulls) + " " + c.blueCard);
        HeldLane t;
        HR_BullScript* blue = t.Put(c.blueCard, true, -260.0f);
        const float blueHalf = static_cast<float>(blue->card->Size()) / 2.0f;
        std::vector<HR_BullScript*> reds;
        float y = -260.0f + blueHalf + 35.0f;
        for (int i = 0; i < c.redBulls; ++i, y += 70.0f) {
            reds.push_back(t.Put("CDID_1", false, y));
        }
        t.lane->SmartLanePush();
        t.m.H().Frames(3);
        for (HR_BullScript* red : reds) {
            EXPECT_FLOAT_EQ(red->fForceY, c.pushed ? 28.0f * 2.1f : 28.0f);
        }
        EXPECT_FLOAT_EQ(blue->fForceY, 4.0f * static_cast<float>(blue->card->Force()));
        // The next look is 5 s after a push round.
        t.m.H().Seconds(0.2);
        EXPECT_TRUE(t.lane->IsInvoking(HornRush::HR_LaneScript::kSmartPush));
        if (c.pushed) {
            // When the hold ends every bull pushes with its own (pushed) force again.
            t.m.Manager().isWaitingForTap = false;
            t.m.H().Frames(1);
            EXPECT_FLOAT_EQ(reds.front()->rigidbody->ConstantForce().y, -28.0f * 2.1f);
            EXPECT_FLOAT_EQ(blue->rigidbody->ConstantForce().y, 28.0f);
        }
    }
}

// A power card multiplies the force of the side's bulls then in the lane, and divides it out
// when it expires; bulls spawned later are left alone.
TEST(BattleLane, PowerCardMultipliesThenDivides) {
    HeldLane t;
    HR_BullScript* before = t.Put("CDID_3", true, -100.0f);
    HR_BullScript* enemy = t.Put("CDID_3", false, 100.0f);
    t.lane->AddBullInLane(HornRush::CardManager::GetCardById("CDID_6"), true);
    HR_BullScript* after = t.Put("CDID_2", true, -250.0f);
    EXPECT_FLOAT_EQ(before->fForceY, 52.0f * 2.0f);
    EXPECT_TRUE(before->isPowerApply);
    EXPECT_TRUE(before->fx_PowerCardAnim->ActiveSelf());
    EXPECT_FLOAT_EQ(after->fForceY, 44.0f);
    EXPECT_FLOAT_EQ(enemy->fForceY, 52.0f);
    t.m.H().Seconds(4.9);
    EXPECT_TRUE(before->isPowerApply);
    t.m.H().Seconds(0.2);
    EXPECT_FLOAT_EQ(before->fForceY, 52.0f);
    EXPECT_FALSE(before->isPowerApply);
    EXPECT_FALSE(before->fx_PowerCardAnim->ActiveSelf());
    EXPECT_FLOAT_EQ(after->fForceY, 44.0f);
}

// Two overlapping power cards: the first expiry divides one factor out and clears the flag, so
// the second factor stays.
TEST(BattleLane, OverlappingPowerCardsLeaveTheSecondFactor) {
    HeldLane t;
    HR_BullScript* bull = t.Put("CDID_1", true, -100.0f);
    const auto power = HornRush::CardManager::GetCardById("CDID_6");
    t.lane->AddBullInLane(power, true);
    t.m.H().Seconds(1.0);
    t.lane->AddBullInLane(power, true);
    EXPECT_FLOAT_EQ(bull->fForceY, 28.0f * 4.0f);
    t.m.H().Seconds(6.5);
    EXPECT_FLOAT_EQ(bull->fForceY, 28.0f * 2.0f);
    EXPECT_FALSE(bull->isPowerApply);
}

// A side that falls: its lanes' deaths start 0.15 s apart in lane order; each bull of the side in
// a lane starts its death frames 0.1 s after the one before; every bull leaves the physics.
TEST(BattleLane, DeathSequenceDelaysPerLane) {
    Match m(Mode::VsPlayer);
    ASSERT_TRUE(m.UntilPlaying());
    m.Manager().isWaitingForTap = true;
    std::vector<HR_BullScript*> reds;
    for (int lane = 1; lane <= 5; ++lane) {
        reds.push_back(Match::Spawn(m.Lane(lane), "CDID_2", false));
    }
    HR_BullScript* second = Match::Spawn(m.Lane(1), "CDID_1", false);
    second->GetNode()->SetLocalPosition({0.0f, 100.0f, 200.0f});
    HR_BullScript* blue = Match::Spawn(m.Lane(2), "CDID_1", true);

    m.Manager().ReduceHealthBarFor(false, 65.0f);
    std::vector<int> frameOfDeath(5, -1);
    int secondFramesShown = -1;
    int firstFramesShown = -1;
    for (int frame = 0; frame < 90; ++frame) {
        for (std::size_t i = 0; i < reds.size(); ++i) {
            if (frameOfDeath[i] < 0 && reds[i]->iLastAnimationId == HR_BullScript::DEATH) {
                frameOfDeath[i] = frame;
            }
        }
        auto shown = [](HR_BullScript* b) { return b->m_Bull->GetComponent<Platform::Sprite>()->Enabled(); };
        if (firstFramesShown < 0 && shown(reds[0])) {
            firstFramesShown = frame;
        }
        if (secondFramesShown < 0 && shown(second)) {
            secondFramesShown = frame;
        }
        m.H().Frames(1);
    }
    for (std::size_t i = 1; i < frameOfDeath.size(); ++i) {
        EXPECT_NEAR(frameOfDeath[i] - frameOfDeath[0], 9 * static_cast<int>(i), 1) << "lane " << i + 1;
    }
    EXPECT_NEAR(secondFramesShown - firstFramesShown, 6, 1);
    // The blue bull leaves the physics too but keeps its look.
    EXPECT_EQ(blue->iLastAnimationId, HR_BullScript::DEATH);
    EXPECT_FALSE(blue->m_Bull->GetComponent<Platform::Sprite>()->Enabled());
    EXPECT_EQ(reds[0]->boxCollider->Size(), Platform::Vec3::Zero());
    // 5 frames at 5 a second, then 0.1 s: the frames are gone.
    m.H().Seconds(1.2);
    EXPECT_FALSE(reds[4]->m_Bull->ActiveSelf());
}
